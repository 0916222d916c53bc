#include "FuzzSupport.h"
#include "app/MyGlobal.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "editor/EditorValueRow.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnumBase.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReferenceBase.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "object/RuntimeClassManager.h"
#include "render/Quad.h"
#include "util/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Any UTF-16 text committed into every editable row of a new level's panels (the level controller, the
// editor, and every object of the level), as the panel's value and pointer rows commit it: nothing
// crashes, and every pointer is left null or pointing at an object or resource of its class.

namespace {

constexpr int FRAMES_PER_IMAGE = 16;
const char16_t* const STAND_IN_IMAGES[] = {
    u"hud-touchscreen", u"gui-game-hud", u"sky",           u"santa",        u"santaHead", u"santaEyes",
    u"sleigh",          u"propeller",    u"propellerFast", u"terrain-dirt", u"arctic",    u"hills",
    u"editor_icons",    u"editor_areas", u"woodsign",      u"glint",        u"smoke",     u"snowFlake"};

// The vector owns the quads and the resource manager is handed plain pointers, so the vector has
// to live as long as the manager uses them. Holding them by unique_ptr keeps their addresses fixed
// while the vector grows.
void addStandIns(std::vector<std::unique_ptr<Quad>>& quads) {
    ResourceManager& resources = *ryx->pResourceManager;
    for (const char16_t* image : STAND_IN_IMAGES) {
        for (int frame = 0; frame < FRAMES_PER_IMAGE; ++frame) {
            quads.push_back(std::make_unique<Quad>());
            // Frames are registered under image name and number, such as "sky:3"; 18 images with
            // 16 frames each make 288 entries.
            resources.addResource(quads.back().get(), formatString(u"%s:%d", image, frame));
        }
    }
}

bool isTextRow(const RuntimeClass* kind) {
    for (const RuntimeClass* text :
         {&PropertyInt::classRecord, &PropertyFloat::classRecord, &PropertyDouble::classRecord,
          &PropertyUString::classRecord, &PropertyDWORD::classRecord, &PropertyUColor::classRecord,
          &PropertyEnumBase::classRecord, &PropertyPointer::classRecord,
          &PropertyReferenceBase::classRecord}) {
        // Compares for the exact class, so a class derived from a listed one does not count unless
        // it is listed itself.
        if (kind == text) {
            return true;
        }
    }
    return false;
}

void commitInto(Property& property, const std::u16string& text) {
    // Goes depth first and before the checks below, so that rows under a read-only or purely
    // grouping row are still reached.
    for (ChildIterator it(&property, 0); !it.bDone; it.next()) {
        commitInto(*static_cast<Property*>(it.current), text);
    }
    if ((property.flags & Property::READ_ONLY) || !isTextRow(property.getClass())) {
        return;
    }
    EditorValueRow::commitText(property, text);
    if (property.getClass()->isKindOf(&PropertyPointer::classRecord)) {
        const auto& pointer = static_cast<PropertyPointer&>(property);
        // Null is an accepted outcome of any text. A pointer that is set must satisfy the row's
        // own filter, or the commit has let in an object of the wrong kind.
        if (*pointer.pMember && !pointer.fitsFilter(*pointer.pMember)) {
            std::abort();
        }
    }
}

void commitIntoPanel(RyxBase& object, const std::u16string& text) {
    std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    // Has to come before the commit: rows the panel leaves out would otherwise receive text that a
    // user could not enter there.
    list->destroyChildrenWithFlags(ContextEditor::PANEL_EXCLUDED_FLAGS);
    commitInto(*list, text);
}

struct Level {
    Level()
        : server(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                 ContextLevelManager::GAME_ID, 1.11, u"Fuzz") {
        NetAddress address;
        address.setBoth(0, ContextLevelManager::HOST_NAME);
        server.connection = new NetConnection(address);
        // Hands the connection allocated above to the server, as nothing here deletes it.
        server.bOwnsConnection = true;
        server.bEditing = true;
        // Comes last, once the connection and the editing flag are in place, because starting
        // works from them. The target then expects a root with a game controller and its editor.
        server.start(nullptr);
    }
    GameServer server;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<std::unique_ptr<Quad>> standIns;
    // The initialiser of a static runs once, so this setup happens on the first input only.
    static HeadlessRyx* engine = [] {
        installThrowingFatalErrorSink();
        // A writable array, since mkdtemp replaces the X characters in place.
        char folder[] = "/tmp/editor-fuzz-XXXXXX";
        if (mkdtemp(folder)) {
            // Set before the engine is constructed, so that a data folder looked up from then on
            // is the temporary one. If no folder could be made, the variable keeps its value.
            setenv("XDG_DATA_HOME", folder, 1);
        }
        auto* headless = new HeadlessRyx;
        RuntimeClassManager::getInstance().sortClasses();
        global = new MyGlobal;
        // Reaches the resource manager through ryx, so it can only run once the engine object
        // exists.
        addStandIns(standIns);
        return headless;
    }();
    (void)engine;
    std::u16string text;
    // Joins byte pairs with the low byte first: 41 00 becomes "A". An odd last byte is dropped,
    // and writing the bound as i + 1 < size avoids an underflow on empty input. Zeros and unpaired
    // surrogates are passed on as they are.
    for (size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    try {
        Level level;
        // Declared after the level and therefore destroyed before it, so the scope never outlasts
        // the server it points to.
        RoleScope scope(&level.server, nullptr);
        GameController& controller = *static_cast<MyRootObject*>(level.server.root)->gameController;
        commitIntoPanel(controller, text);
        commitIntoPanel(*controller.editor, text);
        // These objects come after the controller and the editor, so they are edited in the state
        // that the earlier commits left behind.
        for (RyxBase* list : {controller.objectList, controller.santaList, controller.sleighList}) {
            for (ChildIterator it(list, 0); !it.bDone; it.next()) {
                commitIntoPanel(*static_cast<RyxBase*>(it.current), text);
            }
        }
    } catch (const FatalError&) {
    }
    return 0;
}
