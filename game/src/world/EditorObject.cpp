#include "world/EditorObject.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Console.h"
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "editor/ContextEditor.h"
#include "editor/ContextEditorView.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "net/NetRole.h"
#include "net/ObjectGraphPacket.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "render/Skin.h"
#include "text/FontQuad.h"
#include "util/MathUtils.h"
#include "util/StringUtils.h"
#include "world/EditorProxy.h"
#include "world/RpcEditorObjectConstruct.h"

#include <cmath>
#include <memory>

namespace {

BasicLink* createEditorObject() {
    return new EditorObject;
}

constexpr float ROTATION_WRAP = 6.2831855f;

RyxInput& editorInput() {
    return *ryx->pRyxInput;
}
EventDispatcher* editorDispatcher() {
    // Null is an expected answer here; callers fall back to direct delivery or go without hover
    // and focus.
    return ryx ? ryx->pEventDispatcher.get() : nullptr;
}

ContextEditor* editorOf(const std::u16string& function) {
    return requireGameController(function)->editor;
}

// The editor's small font; none before the loader made it.
FontQuad* editorFont() {
    return global ? global->fontTiny : nullptr;
}

bool isEditorObject(const RyxBase* object) {
    return object && object->getClass()->isKindOf(&EditorObject::classRecord);
}

// A temporary sprite of the skin, placed and drawn once.
void drawSprite(const std::u16string& skinName, V3 position, V3 rotation, V3 scale, uint32_t colour) {
    Renderable sprite;
    sprite.pSkin = FIND_RESOURCE(Skin, skinName);
    sprite.position = position;
    sprite.rotation = rotation;
    sprite.scale = scale;
    sprite.color = colour;
    sprite.update();
    sprite.render();
    // The skin was looked up and not made here, so the sprite lets go of it before its destructor
    // runs.
    sprite.pSkin = nullptr;
}

} // namespace

RuntimeClass EditorObject::classRecord(0x31f2d51eu, &Renderable::classRecord, createEditorObject);

EditorObject::~EditorObject() {
    // Read before the link is cut below, since getProxy goes through the link's target.
    EditorProxy* ownProxy = getProxy();
    proxy.holder = nullptr;
    proxy.link(nullptr);
    // At the end of a role the registry deletes its objects itself (they are unregistered first).
    if (!ownProxy || !ReplicationRole::current() || !ownProxy->isValidUID()) {
        return;
    }
    // The proxy leaves its list before it is destroyed, so the list is not left holding it.
    if (RyxBase* list = ownProxy->parentObject()) {
        list->rpcRemoveChild(ownProxy);
    }
    ownProxy->destroy();
}

// Keeps the magnitude at or above the minimum without changing the sign, so mirrored objects stay
// mirrored. Zero fails the test for positive and becomes the negative minimum.
float clampEditorScale(float value) {
    if (std::fabs(value) >= EditorObject::MIN_EDITOR_SCALE) {
        return value;
    }
    return value > 0.0f ? EditorObject::MIN_EDITOR_SCALE : -EditorObject::MIN_EDITOR_SCALE;
}

void EditorObject::addPropertiesTo(PropertyContainer* list) {
    Renderable::addPropertiesTo(list);
    list->addChild(new PropertyReference<EditorProxy>(u"proxy", Property::READ_ONLY, &proxy));
    list->addChild(new PropertyBool(u"bUndeletable", 0, &bUndeletable));
    list->addChild(new PropertyBool(u"bUnduplicatable", 0, &bUnduplicatable));
    list->addChild(new PropertyRPC<RpcEditorObjectConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void EditorObject::construct() {
    RpcEditorObjectConstruct call(this);
    call.invoke();
}

void EditorObject::local_construct() {
    const std::u16string function = u"EditorObject::local_construct";
    GameController* GC = requireGameController(function);
    // An object that already has a proxy keeps it, so constructing twice adds no second entry to
    // the list.
    if (getProxy()) {
        return;
    }
    auto* newProxy = new EditorProxy;
    proxy.link(newProxy);
    registerNewObject(newProxy, function);
    // Registration and the owner come before the post-replication calls, and the proxy joins the
    // list last, once it is set up.
    newProxy->setOwner(this);
    newProxy->rpcNetPostReplicate();
    newProxy->rpcNetPostReplicateGlobal();
    RYX_ASSERT_AS(function, GC->proxyList != NULL);
    GC->proxyList->rpcAddChild(newProxy);
}

void EditorObject::netPostReplicate() {
    GameController* GC = requireGameController(u"EditorObject::netPostReplicate");
    EditorProxy* ownProxy = getProxy();
    // A proxy with a parent keeps its place in the order. One without is added by the plain call,
    // not the replicated one.
    if (ownProxy && !ownProxy->parent && GC->proxyList) {
        GC->proxyList->addChild(ownProxy);
    }
    pLevelList = GC->objectList;
}

EditorProxy* EditorObject::getProxy() const {
    return static_cast<EditorProxy*>(proxy.target);
}

// Moves the proxy next to the other object's, or to an end of the whole list when there is no such
// neighbour. Later in the list means above.
void EditorObject::placeProxy(EditorObject* other, bool bAbove) {
    EditorProxy* ownProxy = getProxy();
    if (!ownProxy) {
        return;
    }
    if (RyxBase* parentList = ownProxy->parentObject()) {
        parentList->removeChild(ownProxy);
    }
    EditorProxy* anchor = other ? other->getProxy() : nullptr;
    if (anchor && anchor->parent) {
        if (bAbove) {
            anchor->parent->insertAfter(ownProxy, anchor);
        } else {
            anchor->parent->insertBefore(ownProxy, anchor);
        }
        return;
    }
    RyxBase* proxyList = requireGameController(u"EditorObject::placeProxy")->proxyList;
    if (!proxyList) {
        return;
    }
    // Going below everything means standing before the first child; an empty list has none, so
    // both directions then simply add.
    if (bAbove || !proxyList->firstChild) {
        proxyList->addChild(ownProxy);
    } else {
        proxyList->insertBefore(ownProxy, proxyList->firstChild);
    }
}

void EditorObject::bringAbove(EditorObject* other) {
    placeProxy(other, true);
}

void EditorObject::sendBelow(EditorObject* other) {
    placeProxy(other, false);
}

void EditorObject::renderObject() {
    const bool bEditMode = isEditMode();
    ContextEditor* editor = bEditMode ? editorOf(u"EditorObject::renderObject") : nullptr;
    // An object without a skin would show nothing to edit, so it borrows editorSkin for one
    // drawing. The skin is taken off again because a null pSkin is what marks such an object here
    // and in isMouseInside.
    if (editor && !editor->bCleanView && !pSkin && editorSkin) {
        setSkin(editorSkin);
        Renderable::render();
        setSkin(nullptr);
        drawEditorLabel();
    }
    Renderable::render();
    if (editor && editor->getEditedObject() == this) {
        drawFocusOverlays();
    }
}

void EditorObject::drawEditorLabel() {
    if (FontQuad* font = editorFont()) {
        font->drawTextOn(this, LABEL_TEXT_FLAGS, formatString(u"%s %d", getClass()->getName(), objectUID));
    }
}

void EditorObject::drawFocusOverlays() {
    if (editorInput().isKeyDown(KEY_LEFT_SHIFT)) {
        drawMeasure();
    }
    if (!pNextSelected) {
        return;
    }
    drawEditorCircle(boundsCentre.x, boundsCentre.y, boundsCentre.z, boundsRadius, GROUP_FOCUS_COLOUR);
    // Starts behind the focused object, which has just had its own circle in a different colour.
    for (EditorObject* member = pNextSelected; member; member = member->pNextSelected) {
        drawEditorCircle(member->boundsCentre.x, member->boundsCentre.y, member->boundsCentre.z,
                         member->boundsRadius, GROUP_MEMBER_COLOUR);
    }
}

void EditorObject::drawMeasure() {
    const V3 pointer = findContext()->mousePosition;
    // Drawn before the font is looked up, so the arrow appears even while there is no font for the
    // figures.
    drawEditorArrow(position.x, position.y, position.z, pointer.x, pointer.y, pointer.z, MEASURE_COLOUR);
    FontQuad* font = editorFont();
    if (!font) {
        return;
    }
    const V3 d = pointer - position;
    // A pointer 30 to the right and 40 above reads 50.0, 0.927 rad and 53.1 deg. The length
    // includes z; the angle is in the x-y plane.
    const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    const double angle = std::atan2(double(d.y), double(d.x));
    const double degrees = angle * 360.0 / double(ROTATION_WRAP);
    font->drawText(pointer.x, pointer.y - MEASURE_LENGTH_DROP, pointer.z, UColor(MEASURE_COLOUR),
                   MEASURE_TEXT_FLAGS, formatString(u"%.1lf", length));
    font->drawText(pointer.x, pointer.y - MEASURE_RADIANS_DROP, pointer.z, UColor(MEASURE_COLOUR),
                   MEASURE_TEXT_FLAGS, formatString(u"%.3lf rad", angle));
    font->drawText(pointer.x, pointer.y - MEASURE_DEGREES_DROP, pointer.z, UColor(MEASURE_COLOUR),
                   MEASURE_TEXT_FLAGS, formatString(u"%.1lf deg", degrees));
}

bool EditorObject::isMouseInside() {
    if (isEditMode()) {
        // The hit test below refuses objects without an inverse transform, so editing switches it
        // on and updates at once. The flag stays set, which also brings clampScaleForInverse into
        // effect for this object.
        if (!bHasInvXform) {
            bHasInvXform = true;
            update();
        }
        if (!pSkin) {
            if (!editorSkin) {
                return false;
            }
            // The same borrowed skin as in renderObject, so the image that is drawn is also the
            // one that can be picked.
            setSkin(editorSkin);
            const bool bInside = Renderable::isMouseInside();
            setSkin(nullptr);
            return bInside;
        }
    }
    if (bHidden || !bHasInvXform) {
        return false;
    }
    return Renderable::isMouseInside();
}

void EditorObject::notifyEdited() {
    // Stops notices going round in circles. If A and B are linked both ways, A's notice reaches B,
    // B's comes back to A, and it ends here.
    if (bNotifyingEdit) {
        return;
    }
    bNotifyingEdit = true;
    // The destructor clears the flag on leaving the function, even by an exception; a flag left
    // set would silence later notices.
    struct EndOfNotice {
        bool& bNotifying;
        ~EndOfNotice() { bNotifying = false; }
    } endOfNotice{bNotifyingEdit};
    Event event;
    event.type = EVENT_EDITED_NOTIFICATION;
    event.pSender = this;
    event.pTarget = this;
    event.pDispatcher = editorDispatcher();
    // This object's own editorChanged comes before the links are told, so that linked objects read
    // its updated state.
    deliverEvent(event);
    notifyLinks();
}

void EditorObject::editorChanged() {
    update();
}

// Copies by writing the object graph into a packet, rewinding it and reading it back as new
// objects. The caller has to place the copy in a parent.
EditorObject* EditorObject::clone() {
    TimeKeeper* clock = ryx->pTimeKeeper.get();
    auto now = [clock] { return clock ? clock->getPhysicalTime() : 0.0; };
    auto packet = std::make_unique<ObjectGraphPacket>(CLONE_PACKET_FLAGS, CLONE_PACKET_CAPACITY);
    const double t0 = now();
    RyxBase* original = this;
    packet->doPointer2(original);
    const double t1 = now();
    packet->rewindToRead();
    const double t2 = now();
    // Null going in: after the rewind the same call fills the pointer from the packet instead of
    // writing it.
    RyxBase* copy = nullptr;
    packet->doPointer2(copy);
    copy->netPostReplicate();
    copy->netPostReplicateGlobal();
    const double t3 = now();
    if (Console* console = ryx->pConsole.get()) {
        console->print(u"Saving time=%.9lf", t1 - t0);
        // This interval covers the rewind alone; creating the copy from the packet falls under the
        // loading time, together with the post-replication calls.
        console->print(u"Creation time=%.9lf", t2 - t1);
        console->print(u"Loading time=%.9lf", t3 - t2);
    }
    return static_cast<EditorObject*>(copy);
}

// Like the two setters below, runs the editorChanged hook directly but raises no EVENT_EDITED, so
// linked objects hear of the change when the caller raises it, as onDrag does.
void EditorObject::editorSetPosition(float x, float y, float z) {
    position = {x, y, z};
    update();
    editorChanged();
}

void EditorObject::editorSetRotation(float x, float y, float z) {
    rotation = {x, y, z};
    update();
    editorChanged();
}

void EditorObject::editorSetScale(float x, float y, float z) {
    scale = {x, y, z};
    update();
    editorChanged();
}

Skin** EditorObject::getSkinField(RuntimeClass** outClass) {
    // The class is left unset in this case, so callers must test the result before using it.
    if (bOwnsSkin) {
        return nullptr;
    }
    *outClass = &Skin::classRecord;
    return &pSkin;
}

bool EditorObject::handleEvent(Event& event) {
    switch (event.type) {
    case Event::LINKED_OBJECT_CHANGED:
        // A change in a linked object counts as an edit of this one and travels on to its own
        // links.
        notifyEdited();
        return handleByDelegate(event);
    case EVENT_EDITED:
        // Clamped before the notice, so that editorChanged and the linked objects see the final
        // scale.
        clampScaleForInverse();
        notifyEdited();
        return handleByDelegate(event);
    case EVENT_EDITED_NOTIFICATION:
        editorChanged();
        return handleByDelegate(event);
    case Event::FOCUS_GAINED:
        if (ContextEditor* editor = editorOf(u"EditorObject::handleEvent")) {
            // The position that Ctrl+Z returns to.
            editor->savedPosition = position;
            editor->editObject(this);
        }
        // A newly focused object starts a group of its own. duplicate depends on this order and
        // chains its copies after moving the focus.
        pNextSelected = nullptr;
        return true;
    case Event::FOCUS_LOST:
        // The edited object is cleared when the event names no other; an object gaining the focus
        // enters itself in the case above.
        if (event.pOther) {
            return handleByDelegate(event);
        }
        // editorOf requires a game controller, so it is not asked without a current role.
        if (ReplicationRole::current()) {
            if (ContextEditor* editor = editorOf(u"EditorObject::handleEvent")) {
                editor->editObject(nullptr);
            }
        }
        return true;
    case Event::DRAG:
        onDrag();
        return true;
    case Event::POINTER_MOVED:
        return onSelectionSweep(event);
    case Event::KEY:
        return onKey(event);
    default:
        return handleByDelegate(event);
    }
}

void EditorObject::clampScaleForInverse() {
    // A scale of zero has no inverse, which matters just to objects that keep one.
    if (!bHasInvXform) {
        return;
    }
    scale.x = clampEditorScale(scale.x);
    scale.y = clampEditorScale(scale.y);
    scale.z = clampEditorScale(scale.z);
}

void EditorObject::onDrag() {
    // Rotation wants R without modifiers, whereas S accepts them because scaleByDrag chooses its
    // mode by them.
    if (editorInput().isKeyDownWithModifiers(KEY_R, MODIFIERS_NONE)) {
        rotateByDrag();
    } else if (editorInput().isKeyDown(KEY_S)) {
        scaleByDrag();
    } else {
        moveByDrag();
    }
    raiseEdited();
}

void EditorObject::raiseEdited() {
    if (EventDispatcher* events = editorDispatcher()) {
        // Goes through the dispatcher when there is one; otherwise the same event is delivered
        // directly, so an edit still reaches handleEvent.
        events->dispatchEvent(EVENT_EDITED, this, this);
        return;
    }
    Event event;
    event.type = EVENT_EDITED;
    event.pSender = this;
    event.pTarget = this;
    deliverEvent(event);
}

void EditorObject::rotateByDrag() {
    const Context* context = findContext();
    const V3& current = context->mousePosition;
    const V3& previous = context->previousMousePosition;
    // The angle the pointer swept around the object's position: from directly right to directly
    // above adds 1.5708.
    const float a = std::atan2(current.y - position.y, current.x - position.x) -
                    std::atan2(previous.y - position.y, previous.x - position.x);
    // fmod keeps the sign, so a rotation of 0.1 with a sweep of -0.3 gives -0.2, and one turn more
    // makes it 6.083. It also removes the extra turn that appears when the sweep crosses the seam
    // of atan2.
    float r = std::fmod(rotation.z + a, ROTATION_WRAP);
    if (r < 0.0f) {
        r += ROTATION_WRAP;
    }
    editorSetRotation(0.0f, 0.0f, r);
}

void EditorObject::scaleByDrag() {
    const Context* context = findContext();
    const V3 lp = world2local(context->previousMousePosition);
    const V3 lc = world2local(context->mousePosition);
    // The ratio of local distances from the origin: a pointer going from x = 10 to 15 scales by
    // 1.5. From exactly 0 there is no ratio, so the axis stays as it is.
    float fx = lp.x == 0.0f ? 1.0f : std::fabs(lc.x / lp.x);
    float fy = lp.y == 0.0f ? 1.0f : std::fabs(lc.y / lp.y);
    const int modifiers = editorInput().modifiers;
    // Except with Shift alone, both axes share the mean, so factors of 1.5 and 1.1 become 1.3
    // each.
    if (modifiers != MODIFIERS_SHIFT) {
        fx = fy = (fx + fy) * 0.5f;
    }
    if (modifiers == MODIFIERS_ALT) {
        const V3& delta = context->mouseDelta;
        // Alt keeps the mean factor on the axis the mouse moved along more; a tie goes to y.
        if (std::fabs(delta.x) <= std::fabs(delta.y)) {
            fx = 1.0f;
        } else {
            fy = 1.0f;
        }
    }
    // A scale that reached 0 would stay there, since later drags multiply it.
    float sx = clampEditorScale(scale.x * fx);
    float sy = clampEditorScale(scale.y * fy);
    float sz = scale.z;
    // Ctrl discards the drag and resets the scale, z included.
    if (modifiers == MODIFIERS_CTRL) {
        sx = sy = sz = 1.0f;
    }
    editorSetScale(sx, sy, sz);
}

void EditorObject::moveByDrag() {
    const V3& delta = findContext()->mouseDelta;
    // Whole units, so a movement of 2.7 shifts by 2 and one of -0.6 not at all. The group takes
    // the same offset and keeps its arrangement.
    const float dx = std::trunc(delta.x);
    const float dy = std::trunc(delta.y);
    editorSetPosition(position.x + dx, position.y + dy, position.z);
    for (EditorObject* member = pNextSelected; member; member = member->pNextSelected) {
        member->editorSetPosition(member->position.x + dx, member->position.y + dy, member->position.z);
    }
}

bool EditorObject::onSelectionSweep(Event& event) {
    EventDispatcher* events = editorDispatcher();
    RyxBase* hovered = events ? events->hoverLink.target : nullptr;
    // Sweeping over another editor object with the right button held adds it to the group, or
    // takes it out while Left Shift is down.
    if (!editorInput().isMouseButtonDown(RIGHT_MOUSE_BUTTON) || hovered == this || !isEditorObject(hovered)) {
        return handleByDelegate(event);
    }
    auto* h = static_cast<EditorObject*>(hovered);
    if (editorInput().isKeyDown(KEY_LEFT_SHIFT)) {
        for (EditorObject* member = this; member->pNextSelected; member = member->pNextSelected) {
            if (member->pNextSelected == h) {
                member->pNextSelected = h->pNextSelected;
                return true;
            }
        }
        return handleByDelegate(event);
    }
    // An object already in the chain must not go in again: its link would point back into the
    // chain and the loops over the group would not end.
    for (EditorObject* member = this; member; member = member->pNextSelected) {
        if (member == h) {
            return false;
        }
    }
    // Goes in directly behind the focused object, so adding C to the chain A, B gives A, C, B.
    h->pNextSelected = pNextSelected;
    pNextSelected = h;
    return handleByDelegate(event);
}

bool EditorObject::onKey(Event& event) {
    RyxInput& keys = editorInput();
    if (keys.isKeyHit(KEY_DELETE)) {
        if (!bUndeletable) {
            // Marked and not deleted on the spot, because this object is still handling the event.
            bPendingDelete = true;
        }
        return true;
    }
    if (keys.isKeyHit(KEY_PERIOD) || keys.isKeyHit(KEY_COMMA)) {
        // Period moves above and comma below; if both are hit, period wins.
        restackByPointer(keys.isKeyHit(KEY_PERIOD));
        return handleByDelegate(event);
    }
    if (keys.isKeyHitWithModifiers(KEY_V, MODIFIERS_CTRL)) {
        if (!bUnduplicatable) {
            duplicate();
        }
        return true;
    }
    if (keys.isKeyHitWithModifiers(KEY_F, MODIFIERS_CTRL)) {
        // Mirrors through a negative scale, whose sign the clamp preserves.
        setScale(-scale.x, scale.y, scale.z);
        return true;
    }
    if (keys.isKeyHitWithModifiers(KEY_G, MODIFIERS_CTRL)) {
        setScale(scale.x, -scale.y, scale.z);
        return true;
    }
    if (keys.isKeyHitWithModifiers(KEY_B, MODIFIERS_CTRL)) {
        RuntimeClass* resourceClass = nullptr;
        Skin** field = getSkinField(&resourceClass);
        if (!field) {
            return handleByDelegate(event);
        }
        if (ContextEditor* editor = editorOf(u"EditorObject::handleEvent")) {
            editor->palette->pickResource(this, reinterpret_cast<RyxBase**>(field), resourceClass);
            if (global && global->contextManager) {
                global->contextManager->pushContext(editor->palette.get());
            }
        }
        return true;
    }
    if (keys.isKeyHitWithModifiers(KEY_Z, MODIFIERS_CTRL)) {
        if (ContextEditor* editor = editorOf(u"EditorObject::handleEvent")) {
            // Restores the position from when the focus was gained; rotation and scale are left
            // alone. The event raised afterwards tells the linked objects.
            editorSetPosition(editor->savedPosition.x, editor->savedPosition.y, editor->savedPosition.z);
        }
        raiseEdited();
        return true;
    }
    const bool bKey1 = keys.isKeyHitWithModifiers(KEY_1, MODIFIERS_NONE);
    if (bKey1 || keys.isKeyHitWithModifiers(KEY_2, MODIFIERS_NONE)) {
        // 1 steps back and 2 forward, with 1 winning if both are hit. The delegate gets the key
        // when there is no skin to step.
        return onKeyFrameStep(!bKey1) || handleByDelegate(event);
    }
    const struct {
        int key;
        float dx;
        float dy;
    } nudges[] = {{KEY_UP, 0, 1}, {KEY_DOWN, 0, -1}, {KEY_LEFT, -1, 0}, {KEY_RIGHT, 1, 0}};
    for (const auto& nudge : nudges) {
        if (keys.isKeyHitWithModifiers(nudge.key, MODIFIERS_NONE)) {
            editorSetPosition(position.x + nudge.dx, position.y + nudge.dy, position.z);
            // The first match ends the search, so one key event moves the object by one unit along
            // one axis.
            break;
        }
    }
    return handleByDelegate(event);
}

void EditorObject::restackByPointer(bool bAbove) {
    Renderable* heroObject = requireGameController(u"EditorObject::handleEvent")->findHero();
    // The hero itself is not restacked by these keys, as it serves as the reference for other
    // objects.
    if (heroObject == this) {
        return;
    }
    EditorObject* hero = isEditorObject(heroObject) ? static_cast<EditorObject*>(heroObject) : nullptr;
    if (editorInput().isKeyDown(KEY_RIGHT_SHIFT)) {
        // Null as the neighbour means the top or bottom of the whole list.
        placeProxy(nullptr, bAbove);
        return;
    }
    EventDispatcher* events = editorDispatcher();
    RyxBase* h = events ? events->hoverLink.target : nullptr;
    if (!h) {
        // With nothing under the pointer the hero is the reference; if it is missing or no editor
        // object, this too goes to an end of the list.
        placeProxy(hero, bAbove);
        return;
    }
    if (h == this) {
        // An object cannot be put above itself. For below, another object under the pointer is
        // looked for instead.
        if (bAbove) {
            return;
        }
        // The second object under the pointer in the level's layers.
        int n = 1;
        GameController* layers = findGameController();
        h = layers ? layers->pick(n) : nullptr;
    }
    if (h && h != this && isEditorObject(h)) {
        placeProxy(static_cast<EditorObject*>(h), bAbove);
    }
}

bool EditorObject::onKeyFrameStep(bool bForward) {
    if (!pSkin || bOwnsSkin) {
        return false;
    }
    const std::u16string name = ryx->pResourceManager->getName(pSkin);
    const size_t colon = name.find(u':');
    // A name without a colon has no frames to step through, yet the key counts as handled.
    if (colon == std::u16string::npos) {
        return true;
    }
    const std::u16string base = name.substr(0, colon);
    const int frame = parseInt(name.substr(colon + 1)) + (bForward ? 1 : -1);
    // Stepping forward from "editor_arrow:0" looks for "editor_arrow:1". Where no such frame
    // exists, as past either end, the skin stays.
    if (RyxBase* found = ryx->pResourceManager->find(false, formatString(u"%s:%d", base, frame))) {
        setSkin(static_cast<Skin*>(found));
    }
    return true;
}

EditorObject* EditorObject::cloneBeside(EditorObject* original) {
    EditorObject* copy = original->clone();
    if (original->parent) {
        original->parent->insertAfter(copy, original);
    }
    // The level list and the proxy list are separate orders, so the copy is placed behind its
    // original in one and above it in the other.
    copy->bringAbove(original);
    copy->editorSetPosition(copy->position.x + DUPLICATE_OFFSET_X, copy->position.y + DUPLICATE_OFFSET_Y,
                            copy->position.z);
    return copy;
}

void EditorObject::duplicate() {
    EditorObject* copy = cloneBeside(this);
    if (EventDispatcher* events = editorDispatcher()) {
        // Focus moves before the chain is built, because gaining it clears pNextSelected.
        events->setFocus(copy);
    }
    EditorObject* lastCopy = copy;
    for (EditorObject* member = pNextSelected; member; member = member->pNextSelected) {
        if (member->bUnduplicatable) {
            continue;
        }
        EditorObject* memberCopy = cloneBeside(member);
        // The copy becomes the new tail, so its link has to be null. With members B and C where B
        // is unduplicatable, the new chain is the first copy followed by the copy of C.
        memberCopy->pNextSelected = nullptr;
        lastCopy->pNextSelected = memberCopy;
        lastCopy = memberCopy;
    }
}

void drawEditorArrow(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour) {
    const V3 d{x2 - x1, y2 - y1, z2 - z1};
    const float width = FIND_RESOURCE(Skin, u"editor_arrow:0")->width;
    // The image is centred on the midpoint, turned along the line and stretched in x alone: a
    // distance of 150 with an image 50 wide gives a scale of 3 and the same thickness.
    drawSprite(u"editor_arrow:0", {(x1 + x2) / 2, (y1 + y2) / 2, (z1 + z2) / 2}, {0, 0, std::atan2(d.y, d.x)},
               {d.length() / width, 1, 1}, colour);
}

void drawEditorCircle(float x, float y, float z, float radius, uint32_t colour) {
    const float width = FIND_RESOURCE(Skin, u"editor_circle:0")->width;
    // The image's width is taken as the circle's diameter: a radius of 32 with an image 128 wide
    // gives 0.5.
    const float s = 2 * radius / width;
    drawSprite(u"editor_circle:0", {x, y, z}, {0, 0, 0}, {s, s, 1}, colour);
}
