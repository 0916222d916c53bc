/*
 * Runs the level editor inside the game: shows an object's properties as a panel of rows, steers
 * the camera and draws the grid. editObject builds a property list under dataRoot and rows for it
 * under panelRoot; events from those trees then move the panel or tell the object that a value
 * changed. Replaced trees move to retiredRoot, which the next tick empties. These three nodes are
 * children of the editor but are taken out while it is serialized. When the edited object goes
 * away, its cut link clears the panel.
 */
#include "editor/ContextEditor.h"

#include "app/Global.h"
#include "core/Console.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "editor/ContextEditorView.h"
#include "editor/EditorClassRow.h"
#include "editor/EditorContainerRow.h"
#include "editor/EditorPointerRow.h"
#include "editor/EditorRpcRow.h"
#include "editor/EditorSubObjectRow.h"
#include "editor/EditorSwitchRow.h"
#include "editor/EditorValueRow.h"
#include "editor/EditorViewSteering.h"
#include "editor/EditorWidget.h"
#include "editor/RpcContextEditorShowClassConstructors.h"
#include "input/RyxInput.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/WaypointCamera.h"
#include "menus/GUIthemeMinimal.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyBool.h"
#include "object/PropertyClass.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnumBase.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReferenceBase.h"
#include "object/PropertySubObject.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "object/RuntimeClassManager.h"
#include "render/RectF.h"
#include "render/RyxGraphics.h"
#include "world/EditorObject.h"

#include <array>

namespace {

BasicLink* createContextEditor() {
    return new ContextEditor;
}

constexpr float EDITOR_VIEW_WIDTH = RyxGraphics::FOV_WIDTH;
constexpr float EDITOR_VIEW_HEIGHT = RyxGraphics::FOV_HEIGHT;

// A node of the editor's own that never reaches a level file.
RyxBase* makeNode(ContextEditor& editor) {
    auto* node = new RyxBase;
    node->bTransient = true;
    editor.addChild(node);
    return node;
}

double milliseconds() {
    return ryx->pTimeKeeper ? ryx->pTimeKeeper->getPhysicalTime() * 1000.0 : 0.0;
}

template <class... Args> void printToConsole(std::u16string_view format, const Args&... values) {
    if (ryx->pConsole) {
        ryx->pConsole->print(format, values...);
    }
}

// Compares records by identity, so a property whose getClass reports a subclass of these is not
// taken for a value.
bool isValueClass(const RuntimeClass* propertyClass) {
    static const std::array<const RuntimeClass*, 7> valueClasses = {
        &PropertyInt::classRecord,     &PropertyFloat::classRecord, &PropertyDouble::classRecord,
        &PropertyUString::classRecord, &PropertyDWORD::classRecord, &PropertyUColor::classRecord,
        &PropertyEnumBase::classRecord};
    for (const RuntimeClass* valueClass : valueClasses) {
        if (propertyClass == valueClass) {
            return true;
        }
    }
    return false;
}

// The row for the property's exact class.
EditorWidget* makeRow(Property* property) {
    const RuntimeClass* kind = property->getClass();
    if (kind == &PropertyContainer::classRecord) {
        return new EditorContainerRow(property, EditorContainerRow::SYMBOL, EditorContainerRow::COLOUR, true);
    }
    if (kind == &PropertyRPCBase::classRecord) {
        return new EditorRpcRow(property);
    }
    if (kind == &PropertyClass::classRecord) {
        return new EditorClassRow(property);
    }
    if (kind == &PropertyBool::classRecord) {
        return new EditorSwitchRow(property);
    }
    if (kind == &PropertySubObject::classRecord) {
        return new EditorSubObjectRow(property);
    }
    if (kind == &PropertyPointer::classRecord || kind == &PropertyReferenceBase::classRecord) {
        return new EditorPointerRow(property);
    }
    if (isValueClass(kind)) {
        return new EditorValueRow(property);
    }
    return new EditorWidget(property);
}

bool isGroupRow(const EditorWidget* row) {
    return dynamic_cast<const EditorContainerRow*>(row) != nullptr;
}

} // namespace

RuntimeClass ContextEditor::classRecord(0xa84115c7u, &Context::classRecord, createContextEditor);

ContextEditor::ContextEditor()
    : palette(std::make_unique<ContextEditorView>()), dataRoot(makeNode(*this)), panelRoot(makeNode(*this)),
      retiredRoot(makeNode(*this)) {
    retiredRoot->bSkip = true;
    // Only watches the palette: the target turns null when something else destroys it, which the
    // destructor relies on.
    paletteLink.link(palette.get());
}

ContextEditor::~ContextEditor() {
    editedObject.link(nullptr);
    // A null target means the palette is already gone, so the unique_ptr gives up its pointer
    // instead of deleting it again.
    if (!paletteLink.target) {
        // The screen stack destroyed it while it was on top.
        static_cast<void>(palette.release());
        return;
    }
    paletteLink.link(nullptr);
    // Taken from its parent before the unique_ptr deletes it, so that the parent keeps no dangling
    // child.
    if (palette->parent) {
        palette->parentObject()->removeChild(palette.get());
    }
}

void ContextEditor::addPropertiesTo(PropertyContainer* list) {
    Context::addPropertiesTo(list);
    list->addChild(new PropertyBool(u"bShowHulls", 0, &bShowHulls));
    list->addChild(new PropertyBool(u"bShowBezierPaths", 0, &bShowBezierPaths));
    list->addChild(new PropertyBool(u"bShowTriggerAreas", 0, &bShowTriggerAreas));
    list->addVector(u"editorCamera", 0, &editorCamera);
    list->addChild(new PropertyUString(u"levelName", 0, &levelName));
    list->addChild(new PropertyRPC<RpcContextEditorShowClassConstructors>(u"showClassConstructors", 0, this));
}

// Once the fields have arrived, edit mode applies the camera position through setCamera, which
// also clamps its depth. Outside edit mode a locked debug setting turns the three display switches
// off, whatever values came in.
void ContextEditor::netPostReplicate() {
    Context::netPostReplicate();
    if (isEditMode()) {
        setCamera(editorCamera.x, editorCamera.y, editorCamera.z);
        return;
    }
    if (ryx->bDebugLocked) {
        bShowHulls = false;
        bShowBezierPaths = false;
        bShowTriggerAreas = false;
    }
}

// The clamped position is kept even while there is no game to show it. The cast requires the
// game's camera to be a WaypointCamera.
void ContextEditor::setCamera(float x, float y, float z) {
    editorCamera = V3(x, y, EditorViewSteering::clampDepth(z));
    GameController* controller = findGameController();
    if (controller && controller->contextGame) {
        static_cast<WaypointCamera*>(controller->contextGame->pCamera.get())
            ->jumpTo(editorCamera.x, editorCamera.y, editorCamera.z);
    }
}

// Moves the children, not the node itself; firstChild is read afresh each pass because removal
// changes it. The trees live until the next tickContents, so a row whose event led here is not
// deleted while its code may still run.
void ContextEditor::retire(RyxBase* tree) {
    while (BasicLink* child = tree->firstChild) {
        tree->removeChild(static_cast<RyxBase*>(child));
        retiredRoot->addChild(static_cast<RyxBase*>(child));
    }
}

void ContextEditor::editObject(RyxBase* object) {
    // Null passes even when nothing is linked, because rows may still be there to clear: the class
    // list shows rows without an edited object.
    if (object && object == editedObject.target) {
        return;
    }
    retire(dataRoot);
    retire(panelRoot);
    editedObject.link(object);
    if (!object) {
        return;
    }
    const double start = milliseconds();
    std::unique_ptr<PropertyContainer> list = object->buildPropertyList();
    const double listed = milliseconds();
    list->destroyChildrenWithFlags(PANEL_EXCLUDED_FLAGS);
    const double filtered = milliseconds();
    // dataRoot takes the list over from the unique_ptr. The rows refer to its properties, which is
    // why both trees are retired together.
    PropertyContainer* properties = list.release();
    dataRoot->addChild(properties);
    if (hasTheme()) {
        panelRoot->addChild(makeGUI(properties));
    }
    const double built = milliseconds();
    panelPosition = panelHome;
    relayout();
    const double laidOut = milliseconds();
    printToConsole(u"getProperties(): %.1lf ms", listed - start);
    printToConsole(u"removeFlaggedProperties(): %.1lf ms", filtered - listed);
    printToConsole(u"makeGUI(): %.1lf ms", built - filtered);
    printToConsole(u"refresheditedprops(): %.1lf ms", laidOut - built);
    printToConsole(u"Now editing %s (%s)", Property::formatAddress(object), object->getClass()->getName());
}

// Lists the classes of the EditorObject kind, with no object linked.
void ContextEditor::showClassConstructors() {
    editObject(nullptr);
    auto* classes = new PropertyContainer(u"CLASSES", 0);
    dataRoot->addChild(classes);
    for (RuntimeClass* record : RuntimeClassManager::getInstance().classArray) {
        if (!record->isKindOf(&EditorObject::classRecord)) {
            continue;
        }
        printToConsole(u"%d: %s", record->index, record->getName());
        auto* entry = new PropertyClass(0, record, record->getName());
        BasicLink* before = classes->firstChild;
        // Insertion sort by name: the walk stops at the first entry that is not smaller, so with A
        // and C listed, B goes before C. If it runs off the end, before is null and the entry is
        // appended.
        while (before && static_cast<Property*>(before)->getName() < entry->getName()) {
            before = before->next;
        }
        if (before) {
            classes->insertBefore(entry, before);
        } else {
            classes->addChild(entry);
        }
    }
    if (hasTheme()) {
        panelRoot->addChild(makeGUI(classes));
    }
    relayout();
}

// The panel's rows need the minimal theme, which the application makes once its fonts are loaded.
bool ContextEditor::hasTheme() {
    return global && global->themeMinimal;
}

// Goes down the property tree only below group rows; children of any other property get no rows
// from here.
EditorWidget* ContextEditor::makeGUI(Property* property) {
    EditorWidget* row = makeRow(property);
    if (isGroupRow(row)) {
        for (ChildIterator it(property, 0); !it.bDone; it.next()) {
            row->attachChild(makeGUI(static_cast<Property*>(it.current)));
        }
    }
    return row;
}

// The top row, or null while the panel is empty; panelRoot never holds more than one.
EditorWidget* ContextEditor::panel() const {
    return static_cast<EditorWidget*>(static_cast<RyxBase*>(panelRoot->firstChild));
}

void ContextEditor::relayout() {
    if (EditorWidget* top = panel()) {
        // A copy, so that layout can advance the cursor while panelPosition stays where it is.
        V3 cursor = panelPosition;
        top->layout(cursor, PANEL_WIDTH);
    }
}

// Also when the step ends in a fatal error that a tool or test catches.
template <class Step> void ContextEditor::withoutOwnNodes(Step step) {
    // A scope guard: made before the first node is removed, it adds all three back in the
    // constructor's order when the function is left.
    struct Detached {
        ContextEditor& editor;
        std::array<RyxBase*, 3> nodes;
        ~Detached() {
            for (RyxBase* node : nodes) {
                editor.addChild(node);
            }
        }
    } detached{*this, {dataRoot, panelRoot, retiredRoot}};
    for (RyxBase* node : detached.nodes) {
        removeChild(node);
    }
    step();
}

void ContextEditor::netSerialize(Packet& packet) {
    withoutOwnNodes([&] { Context::netSerialize(packet); });
}

void ContextEditor::netSerializeCompact(Packet& packet) {
    withoutOwnNodes([&] { Context::netSerializeCompact(packet); });
}

void ContextEditor::tickContents(double time, double dt) {
    retiredRoot->deleteChildren();
    Context::tickContents(time, dt);
    if (!isEditMode()) {
        return;
    }
    steerView();
    readFunctionKeys();
}

void ContextEditor::steerView() {
    const ContextBlender* game = findGameController()->contextGame;
    const V3 eye = EditorViewSteering::steer(game->pCamera->eye, game->mousePosition, *ryx->pRyxInput);
    if (eye != game->pCamera->eye) {
        setCamera(eye.x, eye.y, eye.z);
    }
}

void ContextEditor::readFunctionKeys() {
    const RyxInput& input = *ryx->pRyxInput;
    if (input.isKeyHit(KEY_F1)) {
        // showClassConstructors does not reset the position itself: its editObject(nullptr)
        // returns before reaching that line.
        panelPosition = panelHome;
        showClassConstructors();
    }
    if (input.isKeyHit(KEY_F2)) {
        editObject(findGameController());
    }
    if (input.isKeyHit(KEY_F3)) {
        editObject(this);
    }
}

void ContextEditor::renderContents() {
    Context::renderContents();
    // Needs no game, so it comes before the check for one. The camera is then rendered in and out
    // of edit mode, but the grid only in it.
    drawPanelLine();
    GameController* controller = findGameController();
    if (!controller || !controller->contextGame) {
        return;
    }
    controller->contextGame->pCamera->render();
    if (!isEditMode()) {
        return;
    }
    drawGrid();
    if (ryx->pRyxInput->isKeyDown(KEY_LEFT_SHIFT)) {
        const V3& pointer = controller->contextGame->mousePosition;
        drawEditorCircle(pointer.x, pointer.y, pointer.z, SHIFT_CIRCLE_RADIUS, SHIFT_CIRCLE_COLOUR);
    }
}

void ContextEditor::drawPanelLine() {
    auto* object = dynamic_cast<Renderable*>(editedObject.target);
    Context* objectContext = object ? object->findContextOrNull() : nullptr;
    // Only a Renderable that sits in a context has a place to draw from; for no object or any
    // other kind, object is null and nothing is drawn.
    if (!objectContext) {
        return;
    }
    V3 from;
    convertFromContext(from, *objectContext, object->position.x, object->position.y, object->position.z);
    const float panelLeft = panelPosition.x - PANEL_WIDTH / 2.0f;
    RectF{from.x, from.y, panelLeft, panelPosition.y}.drawLine(PANEL_LINE_COLOUR, PANEL_LINE_END_COLOUR);
}

// Screen-sized cells: five bands across the level and five columns up it.
void ContextEditor::drawGrid() const {
    // Every other band is enough, since each outline has two horizontal edges: bands at 0, 2, 4, 6
    // and 8 draw lines at 0 to 9 view heights.
    for (int i = 0; i <= 8; i += 2) {
        const auto y = static_cast<float>(i);
        RectF{-5.0f * EDITOR_VIEW_WIDTH, (y + 1.0f) * EDITOR_VIEW_HEIGHT, 5.0f * EDITOR_VIEW_WIDTH,
              y * EDITOR_VIEW_HEIGHT}
            .drawRectOutline(GRID_COLOUR);
    }
    // Columns at -5, -3, -1, 1 and 3 likewise give vertical lines at -5 to 4 view widths, each 10
    // view heights tall.
    for (int i = -5; i <= 3; i += 2) {
        const auto x = static_cast<float>(i);
        RectF{x * EDITOR_VIEW_WIDTH, 10.0f * EDITOR_VIEW_HEIGHT, (x + 1.0f) * EDITOR_VIEW_WIDTH, 0.0f}
            .drawRectOutline(GRID_COLOUR);
    }
}

// Follows the parent links upward, so a row or property at any depth counts, as do the two roots;
// null gives false.
bool ContextEditor::isInsidePanel(const RyxBase* object) const {
    for (const BasicLink* node = object; node; node = node->parent) {
        if (node == panelRoot || node == dataRoot) {
            return true;
        }
    }
    return false;
}

bool ContextEditor::handleEvent(Event& event) {
    if (event.type == Event::LINK_CUT && event.pLink == &editedObject) {
        // The list and rows refer to the object that has gone, so they are cleared before the base
        // class sees the event.
        editObject(nullptr);
    }
    return Context::handleEvent(event);
}

bool ContextEditor::handlePostEvent(Event& event) {
    if (event.type == Event::DRAG && isInsidePanel(event.pTarget)) {
        panelPosition = panelPosition + mouseDelta;
        relayout();
    } else if (event.type == EditorWidget::EVENT_VALUE_CHANGED && isInsidePanel(event.pSender)) {
        if (RyxBase* object = editedObject.target) {
            // Passed on with the editor as sender. The editor is not inside its own panel, so the
            // new event does not come back into this branch, even when F3 made it edit itself.
            ryx->pEventDispatcher->dispatchEvent(EditorWidget::EVENT_VALUE_CHANGED, this, object);
        }
        relayout();
    }
    return Context::handlePostEvent(event);
}
