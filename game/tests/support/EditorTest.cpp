/*
 * Opens a freshly made level in the runner and drives the editor through the input system, as a
 * user would. Pointer helpers convert their own coordinates to pointer units, then to window
 * pixels, and inject a move; the mouse and key helpers inject an event and run a frame so that the
 * editor sees it. Results are read back from the rows of the editor's panel, the box and the
 * camera.
 */
#include "support/EditorTest.h"

#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "editor/EditorWidget.h"
#include "input/RyxInput.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelAccess.h"
#include "net/NetRole.h"
#include "object/ChildIterator.h"
#include "object/EventDispatcher.h"
#include "object/Property.h"
#include "render/Camera.h"
#include "util/StringUtils.h"
#include "world/ZynObject.h"

#include <ryx/platform/DirectInput.h>

#include <functional>

void EditorTest::openLevel(bool bEdit) {
    const std::vector<uint8_t> bytes = newLevel([this](GameController& made) {
        auto* object = new ZynObject;
        registerNewObject(object, u"EditorTest");
        object->construct();
        object->rpcNetPostReplicate();
        object->rpcNetPostReplicateGlobal();
        made.objectList->addChild(object);
        // This object belongs to the level being turned into bytes. The played level is built from
        // those bytes with an object of its own, so only the UID is kept, to find that one below.
        boxUID = object->objectUID;
    });
    play(bytes, bEdit);
    frames(2);
    for (ChildIterator it(controller().objectList, 0); !it.bDone; it.next()) {
        if (static_cast<RyxBase*>(it.current)->objectUID == boxUID) {
            boxObject = static_cast<ZynObject*>(static_cast<RyxBase*>(it.current));
        }
    }
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure.
    ASSERT_NE(boxObject, nullptr);
}

ContextEditor& EditorTest::editor() const {
    return *controller().editor;
}

ZynObject& EditorTest::box() const {
    return *boxObject;
}

void EditorTest::pointAt(float x, float y) {
    RyxInput& in = game->input();
    const V3 window = in.screenToWindow(V3(x, y, 0.0f));
    // The casts drop the fraction, so a window position of 100.7 becomes 100 and the pointer can
    // land slightly off the point asked for.
    in.onMouseMove(static_cast<int>(window.x), static_cast<int>(window.y));
    frame();
}

void EditorTest::pointAtPanel(float x, float y) {
    // The panel's origin lies at the centre of the pointer's range: (0, 0) becomes (400, 240) and
    // (-400, -240) becomes (0, 0).
    pointAt(x + 400.0f, y + 240.0f);
}

void EditorTest::pointAtLevel(float x, float y) {
    const Context& game = *controller().contextGame;
    // Uses the level's camera as it is now, so a point must be aimed at again after the camera has
    // moved.
    const V3 screen = game.worldToScreen(x, y, 0.0f);
    pointAt(screen.x, screen.y);
}

void EditorTest::press(int button) {
    RyxInput& in = game->input();
    const V3 window = in.screenToWindow(in.pointer);
    in.onMouseButtonDown(static_cast<int>(window.x), static_cast<int>(window.y), button);
    frame();
}

void EditorTest::release(int button) {
    RyxInput& in = game->input();
    const V3 window = in.screenToWindow(in.pointer);
    in.onMouseButtonUp(static_cast<int>(window.x), static_cast<int>(window.y), button);
    frame();
}

void EditorTest::click() {
    press();
    release();
}

void EditorTest::wheel(int delta) {
    game->input().onMouseWheel(delta);
    frame();
}

void EditorTest::hit(int code) {
    platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
    frame();
    platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
    frame();
}

void EditorTest::ctrlHit(int code) {
    // Ctrl gets no frame of its own here: it goes down together with the key, stays down while the
    // key is released and comes up in a third frame.
    platform::injectKeyboardKey(KEY_CTRL, true);
    hit(code);
    platform::injectKeyboardKey(KEY_CTRL, false);
    frame();
}

void EditorTest::typeText(const std::u16string& text) {
    for (char16_t c : text) {
        game->input().onCharacterTyped(c);
    }
    // All characters are handed over at once, then one frame runs for each; an empty text runs
    // none.
    frames(static_cast<int>(text.size()));
}

std::vector<EditorWidget*> EditorTest::shownRows() const {
    std::vector<EditorWidget*> rows;
    // Collects a row before its children, so the result runs from top to bottom of the tree. A
    // std::function is used because the lambda has to call itself. A child that is not an
    // EditorWidget is passed over with everything below it.
    std::function<void(EditorWidget*)> walk = [&](EditorWidget* row) {
        rows.push_back(row);
        for (ChildIterator it(row, 0); !it.bDone; it.next()) {
            if (auto* child = dynamic_cast<EditorWidget*>(static_cast<RyxBase*>(it.current))) {
                walk(child);
            }
        }
    };
    if (EditorWidget* top = editor().panel()) {
        walk(top);
    }
    return rows;
}

EditorWidget* EditorTest::row(const std::u16string& name, int n) const {
    for (EditorWidget* shown : shownRows()) {
        // The count goes down only on a matching name, thanks to the short-circuit: n = 1 skips
        // the first match and returns the second.
        if (shown->property->getName() == name && n-- == 0) {
            return shown;
        }
    }
    return nullptr;
}

V3 EditorTest::eye() const {
    return controller().contextGame->pCamera->eye;
}

EventDispatcher& EditorTest::dispatcherOf() const {
    return *ryx->pEventDispatcher;
}
