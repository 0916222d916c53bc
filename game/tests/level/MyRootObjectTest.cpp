/*
 * Checks how the root of a running level shows, replaces and closes overlays, and which keys and
 * taps open them. While an overlay is shown the level below stands still, and the overlay alone
 * gets time. The fixture starts a level and runs a frame; its helpers then switch to play, inject
 * touches or open and close overlays. Calls made on the level's objects from outside a frame need
 * a role in scope, so these helpers set the server as the current one.
 */
#include "level/MyRootObject.h"
#include "app/ContextManager.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "level/ContextHowToPlay.h"
#include "level/ContextHud.h"
#include "level/ContextLevelManager.h"
#include "level/ContextPause.h"
#include "level/ContextStatistics.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelAccess.h"
#include "level/LevelResult.h"
#include "level/Overlay.h"
#include "net/NetRole.h"
#include "net/RoleScope.h"
#include "render/Renderable.h"
#include "support/LevelTest.h"
#include "support/TestKeys.h"

#include <ryx/platform/DirectInput.h>

#include <string>

namespace {

class MyRootObjectTest : public LevelTest {
  protected:
    MyRootObjectTest() {
        play(newLevel());
        frame();
    }

    // A plain overlay, registered and shown as the level's overlays are.
    Overlay& showTestOverlay() {
        // The overlay is registered while the server is the current role, so the server holds it
        // under an objectUID. Tests look that number up later to see whether the overlay is gone.
        RoleScope scope(&server(), nullptr);
        auto* overlay = new Overlay;
        registerNewObject(overlay, u"MyRootObjectTest");
        root().showOverlay(overlay);
        return *overlay;
    }

    void playing() {
        RoleScope scope(&server(), nullptr);
        controller().gotoState(GameController::STATE_PLAYING, 0.0);
    }

    // A pointer contact pressed at a point in pointer units (800 by 480 from the bottom left).
    void tap(float x, float y) {
        RyxInput& input = game->input();
        // Touch messages carry hundredths of a pixel.
        const V3 window = input.screenToWindow(V3(x, y, 0.0f));
        const int touchX = static_cast<int>(window.x * 100.0f);
        const int touchY = static_cast<int>(window.y * 100.0f);
        // Each tap gets a new id, and its release carries the same one, so a tap can't be taken
        // for the continuation of the one before.
        input.onTouchDown(touchX, touchY, ++touchId);
        frame();
        input.onTouchUp(touchX, touchY, touchId);
        frame();
        frame();
    }

    // Compares the exact class, so another kind of overlay on the screen does not count as the
    // pause menu.
    bool pauseShown() {
        const Overlay* shown = root().contextOverlay;
        return shown && shown->getClass() == &ContextPause::classRecord;
    }

    void closeShownOverlay() {
        RoleScope scope(&server(), nullptr);
        // Closing without an overlay would add a line to the log, so nothing is called then.
        if (root().contextOverlay) {
            root().local_closeOverlay();
        }
    }

    int touchId = 0;
};

TEST_F(MyRootObjectTest, AnOverlayFreezesTheLevelAndClosesInTheTickThatFindsItsRequest) {
    Overlay& overlay = showTestOverlay();
    EXPECT_EQ(root().contextOverlay, &overlay);
    const double controllerTime = controller().time;
    const int32_t state = controller().state;
    frames(5);
    EXPECT_EQ(controller().time, controllerTime);
    EXPECT_EQ(controller().state, state);
    EXPECT_GT(overlay.time, 0.0);

    overlay.bCloseRequested = true;
    // The number is read beforehand, because the overlay is gone after the frame and must not be
    // touched any more.
    const int32_t overlayUID = overlay.objectUID;
    frame();
    EXPECT_EQ(root().contextOverlay, nullptr);
    EXPECT_EQ(server().lookupObject(overlayUID), nullptr);
    // The overlay was closed in the previous frame, and the controller's time is moving again
    // after this one.
    frame();
    EXPECT_GT(controller().time, controllerTime);
}

TEST_F(MyRootObjectTest, EscapeOpensThePauseMenuOnlyWithoutAnOverlay) {
    platform::injectKeyboardKey(KEY_ESCAPE, true);
    frame();
    platform::injectKeyboardKey(KEY_ESCAPE, false);
    frame();
    EXPECT_TRUE(pauseShown());

    // Takes the place of the pause menu just opened. The second press of Escape then finds an
    // overlay and changes nothing.
    Overlay& overlay = showTestOverlay();
    platform::injectKeyboardKey(KEY_ESCAPE, true);
    frame();
    platform::injectKeyboardKey(KEY_ESCAPE, false);
    frame();
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(root().contextOverlay, &overlay);
}

TEST_F(MyRootObjectTest, ATapNearTheVisiblePauseIconPauses) {
    game->input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    playing();
    frame();
    ASSERT_FALSE(hud().pauseIcon->bHidden);
    // 731 lies 34 units to the left of 765 and still pauses, while 730 lies 35 away and doesn't,
    // so the icon answers to taps less than 35 units from that point.
    const struct {
        float x;
        float y;
        bool bPauses;
    } taps[] = {{765, 445, true}, {731, 445, true}, {730, 445, false}};
    for (const auto& t : taps) {
        // The overlay of the tap before would otherwise still be shown and be mistaken for the
        // result of this one.
        closeShownOverlay();
        tap(t.x, t.y);
        EXPECT_EQ(pauseShown(), t.bPauses) << t.x;
    }
    // Outside play the controller hides the icon: a tap on it never pauses.
    closeShownOverlay();
    RoleScope scope(&server(), nullptr);
    controller().gotoState(GameController::STATE_STATISTICS, 0.0);
    tap(765, 445);
    EXPECT_FALSE(pauseShown());
}

TEST_F(MyRootObjectTest, TheHelpAndStatisticsIconsOpenTheirOverlaysBuilt) {
    game->input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    playing();
    frame();
    // The help icon is 70 units to the left of the pause icon, and the statistics icon another 70.
    tap(695, 445);
    const auto* help = dynamic_cast<const ContextHowToPlay*>(root().contextOverlay);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->page, 0);
    // The children show that the overlay's content was built when it opened and is not an empty
    // frame.
    EXPECT_GT(help->pageContainer->countChildren(), 0);
    closeShownOverlay();
    // Lets the level run a frame without an overlay before the next tap.
    frame();
    tap(625, 445);
    const auto* statistics = dynamic_cast<const ContextStatistics*>(root().contextOverlay);
    ASSERT_NE(statistics, nullptr);
    EXPECT_GT(statistics->countChildren(), 3);
}

TEST_F(MyRootObjectTest, OverlayCallsFromPeersAreCheckedAndASecondOverlayReplacesTheFirst) {
    RoleScope scope(&server(), nullptr);
    // Null and an object that is no overlay are both refused without ending the level, and the
    // field stays null. Closing with nothing shown and a system message each leave just a log
    // line.
    root().local_showOverlay(nullptr);
    root().local_showOverlay(&controller());
    EXPECT_EQ(root().contextOverlay, nullptr);
    root().local_closeOverlay();
    root().local_addSystemMessage(u"hello", true);
    EXPECT_NE(log().find("No overlay to close."), std::string::npos);
    EXPECT_NE(log().find("Ignored a system message: hello"), std::string::npos);

    Overlay& first = showTestOverlay();
    const int32_t firstUID = first.objectUID;
    // Showing the second overlay removes the first from the server too, so overlays don't pile up.
    Overlay& second = showTestOverlay();
    EXPECT_EQ(root().contextOverlay, &second);
    EXPECT_EQ(server().lookupObject(firstUID), nullptr);
}

// A client never opens the pause menu: the authority does.
TEST_F(MyRootObjectTest, NoPauseOnAClient) {
    NetRole client(2, false, u"FVL", 1.11, u"Client", 0.05);
    // The client shares the server's root, so the same root can be ticked under either role.
    client.root = server().root;
    platform::injectKeyboardKey(KEY_ESCAPE, true);
    frame();
    // The key works while the server is in charge, which makes the missing overlay below a matter
    // of the role.
    EXPECT_TRUE(pauseShown());
    closeShownOverlay();
    {
        RoleScope scope(&client, nullptr);
        // The key is still held down here, and a tick with the client as the current role opens
        // nothing.
        root().tick(0.0, 0.0);
    }
    platform::injectKeyboardKey(KEY_ESCAPE, false);
    EXPECT_EQ(root().contextOverlay, nullptr);
}

// The role deletes the overlay it registered; the root leaves it to the role.
TEST_F(MyRootObjectTest, ALevelEndsWithAnOverlayShown) {
    showTestOverlay();
    frame();
    server().resultCode = LEVEL_QUIT;
    frame();
    // The first frame finishes the runner with the overlay still up, and the second takes it off
    // the stack.
    frame();
    EXPECT_EQ(game->stack().topScreen() == runner, false);
}

} // namespace
