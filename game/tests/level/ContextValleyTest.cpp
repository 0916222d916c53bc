#include "level/ContextValley.h"

#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "audio/RyxAudio.h"
#include "audio/SoundStream.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelResult.h"
#include "level/MyContextMain.h"
#include "level/MyRootObject.h"
#include "level/ValleyBubble.h"
#include "level/WorldMapMarker.h"
#include "menus/ContextMenu.h"
#include "menus/ContextMessageBox.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "menus/RadialFader.h"
#include "net/RoleScope.h"
#include "object/RuntimeClass.h"
#include "render/Skin.h"
#include "support/SoundLog.h"
#include "support/TestKeys.h"
#include "support/WorldMapTest.h"
#include "util/StringUtils.h"

#include <ryx/platform/DirectInput.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <string>

namespace {

// Two frames of 1/32 s, 0.0625 s, since a state change is seen only at the end of a whole frame.
constexpr double FRAME_TOLERANCE = 2 * (1.0 / 32.0);

// Stand-in cut-scene screens the map makes in place of the real ones, counted by scene. Like the real
// ones, the stack deletes each when it finishes.
struct CutSceneProbe {
    // Static because make has no object to work on. The values therefore last from test to test
    // until a new probe is constructed.
    static inline Context* made = nullptr;
    static inline int intros = 0;
    static inline int outros = 0;
    static Context* make(ContextValley::CutScene scene) {
        // Any scene other than INTRO counts as an outro.
        ++(scene == ContextValley::INTRO ? intros : outros);
        made = new Context;
        made->bDeleteWhenFinished = true;
        return made;
    }
    // A test that reads the counts declares a probe first, which sets them back to zero.
    CutSceneProbe() {
        made = nullptr;
        intros = 0;
        outros = 0;
    }
};

LevelStats runOf(double time, int32_t livesLost, int32_t presentsRuined) {
    LevelStats run;
    run.time = time;
    run.livesLost = livesLost;
    run.presentsRuined = presentsRuined;
    return run;
}

class ContextValleyTest : public WorldMapTest {
  protected:
    // From state 4, the selected level started and its runner on top.
    void startSelectedLevel() {
        // Stands for a click on Play; the map acts on it in its next frame.
        map().playButton->bClicked = true;
        ASSERT_TRUE(runUntilState(ContextValley::LEVEL_RUNNING));
        // The runner is made when the state is entered but is on top of the stack only after one
        // more frame.
        frame();
    }
    // Plays the selected level to the end with the code; the map then waits for the result.
    void playAndEnd(int32_t code, const LevelStats& run = runOf(10.0, 1, 2)) {
        startSelectedLevel();
        endLevel(code, run);
    }
    // The map of a player who has seen it, level 0 selected.
    void openIdleMap() {
        // An unlocked level 0 marks a player who has been here before, so the map opens without
        // the welcome captions.
        record(0).bUnlocked = true;
        profile().currentLevel = 0;
        openMap();
    }
    // Frames until the running level has said "GO!"; false after the time-out.
    bool runUntilLevelPlays() {
        // The time-out uses the map's own clock, so the map has to keep ticking under the running
        // level, or this loop would not end.
        const double start = map().time;
        while (map().time - start < 10.0) {
            // Needs a level that has been started: the runner, its server and the root object are
            // used without a check.
            const auto* root = static_cast<MyRootObject*>(map().levelManager()->server->root);
            if (root->gameController->state == GameController::STATE_PLAYING) {
                return true;
            }
            frame();
        }
        return false;
    }
    // The window system reports the cursor where the engine moved it; the headless engine does not.
    void reportCursor() {
        RyxInput& input = game->input();
        const V3 cursor = input.screenToWindow(input.pointer);
        // Rounded to the nearest whole window position, so the pointer can end up slightly off the
        // exact place; tests that use this allow for it.
        input.onMouseMove(static_cast<int>(std::lround(cursor.x)), static_cast<int>(std::lround(cursor.y)));
    }
    void frameReportingCursor() {
        frame();
        reportCursor();
    }
    void pressKeyReportingCursor(int code) {
        // The key is down for one frame and up for the next, and the cursor is reported after
        // both, so that the engine's own pointer moves are not undone by an old mouse position.
        platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
        frameReportingCursor();
        platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
        frameReportingCursor();
    }
    // The map with stand-in cut-scenes.
    ContextValley& openMap() {
        ContextValley& opened = WorldMapTest::openMap();
        opened.makeCutScene = CutSceneProbe::make;
        return opened;
    }
};

TEST_F(ContextValleyTest, ANewPlayerIsWelcomedByThreeCaptionsBeforeLevelZeroUnlocks) {
    openMap();
    EXPECT_EQ(map().state, 0);
    // Entry times of states 1 to 4, so the index is the state minus one. State 0 lasts the first 2
    // s, and level 0 stays locked until the idle state is entered at 16 s.
    const double expected[] = {2.0, 7.0, 10.0, 16.0};
    for (int state = ContextValley::WELCOME1; state <= ContextValley::IDLE; ++state) {
        EXPECT_FALSE(record(0).bUnlocked) << state;
        ASSERT_TRUE(runUntilState(state));
        EXPECT_NEAR(map().time, expected[state - 1], FRAME_TOLERANCE) << state;
        EXPECT_EQ(countInLog("Entering state " + std::to_string(state) + "."), 1);
    }
    EXPECT_TRUE(record(0).bUnlocked);
    EXPECT_EQ(profile().currentLevel, 0);
    EXPECT_EQ(map().mapPictureFront->pSkin, FIND_RESOURCE(Skin, u"world0:0"));
}

TEST_F(ContextValleyTest, APressDuringTheCaptionsSkipsToTheMapButNotBeforeThem) {
    openMap();
    // At 1 s the map is still in state 0, where a press has no effect. At 3 s the first caption is
    // up, and a press jumps straight to the idle state, which also unlocks level 0.
    while (map().time < 1.0) {
        frame();
    }
    tapAt(0, 0);
    EXPECT_EQ(map().state, 0);
    while (map().time < 3.0) {
        frame();
    }
    tapAt(0, 0);
    EXPECT_EQ(map().state, ContextValley::IDLE);
    EXPECT_TRUE(record(0).bUnlocked);
}

TEST_F(ContextValleyTest, AReturningPlayerSeesThePictureOfTheHighestFinishedLevelFadeIn) {
    // Levels 0 to 3 are finished, so the front picture is that of level 3. It fades in over the
    // picture of level 0.
    finishLevels(4);
    openMap();
    EXPECT_EQ(map().state, ContextValley::IDLE);
    EXPECT_EQ(map().mapPictureFront->pSkin, FIND_RESOURCE(Skin, u"world3:0"));
    EXPECT_EQ(map().mapPictureBack->pSkin, FIND_RESOURCE(Skin, u"world0:0"));
    EXPECT_FALSE(map().mapPictureBack->bHidden);
    while (map().time < 2.0) {
        frame();
    }
    const uint32_t halfway = map().mapPictureFront->color >> 24;
    // The fade takes 4 s, so 2 s give 255 / 2 = 127.5. Alpha moves by about 2 per frame, which
    // makes the tolerance two frames.
    EXPECT_NEAR(static_cast<double>(halfway), 127.0, 4.0);
    while (map().time < 4.1) {
        frame();
    }
    EXPECT_EQ(map().mapPictureFront->color >> 24, 255u);
    // Once the front picture is opaque the one behind it is hidden.
    EXPECT_TRUE(map().mapPictureBack->bHidden);
}

TEST_F(ContextValleyTest, TapsSelectOnReleaseAndASecondTapStartsTheLevel) {
    finishLevels(2);
    openMap();
    const V3 locked = ContextValley::markerPosition(5);
    const V3 first = ContextValley::markerPosition(0);
    const V3 second = ContextValley::markerPosition(1);
    // A tap on a locked marker leaves the selection where it was.
    tapAt(locked.x, locked.y);
    EXPECT_EQ(profile().currentLevel, 1);

    // Pressed over level 0, dragged away and released: nothing.
    RyxInput& input = game->input();
    // Adding 400 and 240 turns the map position into a pointer position, which is then converted
    // to window coordinates for the touch calls.
    const V3 from = input.screenToWindow(V3(first.x + 400, first.y + 240, 0));
    input.onTouchDown(static_cast<int>(from.x), static_cast<int>(from.y), 1);
    frame();
    // The finger moves 60 away and returns to the very same point, so the release is over the
    // marker again. The selection must still not change: the drag itself rules the tap out.
    input.onTouchMove(static_cast<int>(from.x) + 60, static_cast<int>(from.y), 1);
    frame();
    input.onTouchMove(static_cast<int>(from.x), static_cast<int>(from.y), 1);
    frame();
    input.onTouchUp(static_cast<int>(from.x), static_cast<int>(from.y), 1);
    frame();
    frame();
    EXPECT_EQ(profile().currentLevel, 1);

    pointAt(first.x, first.y);
    // The press is seen in the first frame and the release in the second, and the selection moves
    // only with the release.
    input.simulateTap();
    frame();
    EXPECT_EQ(profile().currentLevel, 1) << "selected on the press";
    frame();
    EXPECT_EQ(profile().currentLevel, 0);
    EXPECT_EQ(map().state, ContextValley::IDLE);
    // Level 0 is now the selected one, so the same tap starts it instead of selecting it.
    tapAt(first.x, first.y);
    EXPECT_EQ(map().state, ContextValley::FADING_OUT);
    tapAt(second.x, second.y);
    EXPECT_EQ(profile().currentLevel, 0) << "no selection while fading out";
}

// The pointer finds a marker within 25 units with the mouse and within 50 by touch.
TEST_F(ContextValleyTest, TheBubbleShowsOnlyOverAFinishedLevelsMarker) {
    finishLevels(2);
    openMap();
    RyxInput& input = game->input();
    // Level 1 is finished, while level 2 is merely unlocked, so no bubble shows even with the
    // pointer right on its marker.
    const V3 finished = ContextValley::markerPosition(1);
    const V3 unlocked = ContextValley::markerPosition(2);
    const struct {
        int mode;
        V3 at;
        bool bShown;
    } cases[] = {{RyxInput::INPUT_MODE_MOUSE, finished + V3(20, 0, 0), true},
                 {RyxInput::INPUT_MODE_MOUSE, finished + V3(30, 0, 0), false},
                 {RyxInput::INPUT_MODE_MOUSE, unlocked, false},
                 {RyxInput::INPUT_MODE_TOUCH, finished + V3(45, 0, 0), true},
                 {RyxInput::INPUT_MODE_TOUCH, finished + V3(55, 0, 0), false},
                 {RyxInput::INPUT_MODE_TOUCH, V3(0, 0, 0), false}};
    for (const auto& c : cases) {
        // For the mouse the window position is reported as well, so that it agrees with the
        // pointer set below.
        if (c.mode == RyxInput::INPUT_MODE_MOUSE) {
            const V3 window = input.screenToWindow(V3(c.at.x + 400, c.at.y + 240, 0));
            input.onMouseMove(static_cast<int>(window.x), static_cast<int>(window.y));
        }
        // Set after the mouse report, so that the row's mode is the one in force when the frame
        // runs.
        input.setInputMode(c.mode);
        pointAt(c.at.x, c.at.y);
        frame();
        EXPECT_EQ(!map().levelBubble->bHidden, c.bShown) << c.mode << ": " << c.at.x << " " << c.at.y;
        if (c.bShown) {
            EXPECT_EQ(map().levelBubble->marker->level, 1);
        }
    }
}

TEST_F(ContextValleyTest, PlayClosesTheIrisAndLoadsTheLevelAfterItsFade) {
    finishLevels(1);
    profile().currentLevel = 0;
    openMap();
    map().playButton->bClicked = true;
    frame();
    EXPECT_EQ(map().state, ContextValley::FADING_OUT);
    EXPECT_EQ(game->stack().pRadialFader->target, 1.0f);
    const double start = map().time;
    ASSERT_TRUE(runUntilState(ContextValley::LEVEL_RUNNING));
    // The level loads only when the fade of 1.1 s is over; until then the map stays in FADING_OUT.
    EXPECT_NEAR(map().time - start, 1.1, FRAME_TOLERANCE);
    EXPECT_EQ(countInLog("Loading level: ./levels/a0.lev"), 1);
    frame();
    EXPECT_EQ(game->stack().topScreen(), map().levelManager());
}

TEST_F(ContextValleyTest, AQuitIsCountedAndSavedWithoutUnlocking) {
    openIdleMap();
    // Code 4 must be handled just like a quit: the play is counted and saved, and nothing is
    // unlocked.
    for (int32_t code : {int32_t{LEVEL_QUIT}, int32_t{4}}) {
        // Log and records keep growing over both rounds, so each round is compared with its own
        // starting values.
        const int savesBefore = countInLog("Saving.");
        const int32_t playsBefore = record(0).plays;
        playAndEnd(code, runOf(65.5, 2, 3));
        frame();
        ASSERT_EQ(map().state, ContextValley::LEVEL_RUNNING) << code;
        const double back = map().time;
        ASSERT_TRUE(runUntilState(ContextValley::IDLE));
        // The map keeps its LEVEL_RUNNING state for one second after the level is gone before it
        // turns idle.
        EXPECT_NEAR(map().time - back, 1.0, FRAME_TOLERANCE) << code;
        EXPECT_EQ(record(0).plays, playsBefore + 1) << code;
        EXPECT_EQ(countInLog("Saving."), savesBefore + 1) << code;
        EXPECT_FALSE(record(0).bCompleted) << code;
        EXPECT_FALSE(record(1).bUnlocked) << code;
        EXPECT_EQ(map().levelManager(), nullptr) << code;
    }
    // Two runs of 65.5 s, 2 lives and 3 presents add up to 131 s, 4 and 6.
    EXPECT_DOUBLE_EQ(record(0).totalTime, 131.0);
    EXPECT_EQ(record(0).totalLivesLost, 4);
    EXPECT_EQ(record(0).totalPresentsRuined, 6);
}

TEST_F(ContextValleyTest, ARestartIsCountedAndLoadsTheLevelAgainAtOnce) {
    openIdleMap();
    playAndEnd(LEVEL_RESTART);
    // Taken before the map has handled the result, so a save caused by the restart would show as a
    // difference.
    const int saves = countInLog("Saving.");
    frame();
    frame();
    EXPECT_EQ(map().state, ContextValley::LEVEL_RUNNING);
    EXPECT_NE(map().levelManager(), nullptr);
    // The unqualified LEVEL_RUNNING is a result code, not the map state of that name above. It
    // shows that this is a fresh server without a result and not the one that was just ended.
    EXPECT_EQ(map().levelManager()->server->resultCode, LEVEL_RUNNING);
    EXPECT_EQ(record(0).plays, 1);
    EXPECT_EQ(countInLog("Saving."), saves);
    EXPECT_EQ(countInLog("Loading level: ./levels/a0.lev"), 2);
    // The iris is told to open again for the new run.
    EXPECT_EQ(game->stack().pRadialFader->target, 0.0f);
}

TEST_F(ContextValleyTest, TheFirstFinishOfLevelZeroUnlocksTheNextAndPlaysTheIntro) {
    CutSceneProbe probe;
    SoundLog sounds;
    openIdleMap();
    playAndEnd(LEVEL_FINISHED);
    ASSERT_TRUE(runUntilState(ContextValley::LEVEL_RETURNED));
    EXPECT_TRUE(record(0).bCompleted);
    // The level is marked as finished on return, but its successor waits for the progress state 3
    // s later.
    EXPECT_FALSE(record(1).bUnlocked);
    EXPECT_EQ(map().mapPictureFront->pSkin, FIND_RESOURCE(Skin, u"world0:0"));
    EXPECT_LE(map().mapPictureFront->color >> 24, 2u) << "the cross-fade has just begun";
    const double returned = map().time;
    // The progress state unlocks the next level and goes on to the idle state in the same frame.
    while (!record(1).bUnlocked && map().time - returned < 5.0) {
        frame();
    }
    EXPECT_NEAR(map().time - returned, 3.0, FRAME_TOLERANCE);
    EXPECT_EQ(countInLog("Entering state 9."), 1);
    EXPECT_EQ(sounds.count(u"saveProgress"), 1);
    EXPECT_EQ(profile().currentLevel, 1);
    // One save more than the single one that follows a quit.
    EXPECT_EQ(countInLog("Saving."), 2);
    EXPECT_EQ(CutSceneProbe::intros, 1);
    // The scene is made while the map becomes idle and is on top after one more frame; the map
    // stays idle below it.
    frame();
    EXPECT_EQ(game->stack().topScreen(), CutSceneProbe::made);
    EXPECT_EQ(map().state, ContextValley::IDLE);
}

TEST_F(ContextValleyTest, FinishingLevelsOneAndTwoShowsTheirHintsOnlyWithHelpOn) {
    const struct {
        int level;
        bool bHelp;
        bool bTouch;
        // Text number of the expected hint, with 0 for no message box. After level 2 the number
        // depends on the input mode: 690 for the mouse, 840 for touch.
        int question;
    } cases[] = {{1, true, false, 688},
                 {1, false, false, 0},
                 {2, true, false, 690},
                 {2, true, true, 840},
                 {2, false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        profile().reset();
        // Finishes the levels before the one under test. The next two lines make sure that this
        // one is unfinished and its successor locked, so that the end of the level counts as a
        // first finish.
        finishLevels(c.level);
        record(c.level).bCompleted = false;
        record(c.level + 1).bUnlocked = false;
        profile().currentLevel = c.level;
        game->game->configuration.bInGameHelp = c.bHelp;
        openMap();
        playAndEnd(LEVEL_FINISHED);
        // Chosen after the level has ended and before the map is idle, so it is the mode in force
        // when the hint is made.
        game->input().setInputMode(c.bTouch ? RyxInput::INPUT_MODE_TOUCH : RyxInput::INPUT_MODE_MOUSE);
        ASSERT_TRUE(runUntilState(ContextValley::IDLE));
        frame();
        auto* box = dynamic_cast<ContextMessageBox*>(game->stack().topScreen());
        EXPECT_EQ(box != nullptr, c.question != 0);
        if (box) {
            EXPECT_EQ(box->question, std::u16string(ryx->pLanguage->getText(c.question)));
            box->bFinished = true;
        }
        // The box and the map are closed before the next row resets the profile and opens a new
        // map.
        map().bFinished = true;
        frame();
        frame();
    }
}

TEST_F(ContextValleyTest, ReplaysAndTheLastLevelsDecideTheClosingScene) {
    CutSceneProbe probe;
    // Replaying level 0 brings no progress and keeps the selection. Level 8 unlocks 9 without a
    // closing scene. Level 9 has no successor, so the selection stays there and the outro plays,
    // on a first finish and on a replay with all ten levels done.
    const struct {
        int finished;
        int played;
        bool bProgress;
        int outros;
        int selected;
    } cases[] = {{1, 0, false, 0, 0}, {8, 8, true, 0, 9}, {9, 9, true, 1, 9}, {10, 9, true, 1, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        profile().reset();
        finishLevels(c.finished);
        profile().currentLevel = c.played;
        // Cleared per row, as the probe's constructor runs just once for the whole test.
        CutSceneProbe::outros = 0;
        openMap();
        playAndEnd(LEVEL_FINISHED);
        bool bProgress = false;
        for (double t = 0; t < 6.0 && map().state != ContextValley::IDLE; t += 1.0 / 32.0) {
            frame();
            bProgress = bProgress || map().state == ContextValley::PROGRESS;
        }
        frame();
        // The progress state can be entered and left within one frame, which the loop above cannot
        // see, so the log is asked too. The log also holds the earlier rows, so the row that
        // expects no progress has to come first.
        bProgress = bProgress || countInLog("Entering state 9.") > 0;
        EXPECT_EQ(bProgress, c.bProgress);
        EXPECT_EQ(CutSceneProbe::outros, c.outros);
        EXPECT_EQ(profile().currentLevel, c.selected);
        EXPECT_TRUE(record(9).bUnlocked || c.finished < 8);
        // Closes the outro, or the map itself in a row without one; the next line then closes the
        // map.
        game->stack().topScreen()->bFinished = true;
        map().bFinished = true;
        frame();
        frame();
        frame();
    }
}

TEST_F(ContextValleyTest, EscapeClosesTheMapOnlyWhenIdle) {
    openMap();
    ASSERT_TRUE(runUntilState(ContextValley::WELCOME1));
    // During the captions Escape neither closes the map nor skips to the idle state, and Back and
    // Play are hidden.
    pressKey(KEY_ESCAPE);
    EXPECT_FALSE(map().bEscapeFinishes);
    EXPECT_EQ(game->stack().topScreen(), valley);
    EXPECT_TRUE(map().backButton->bHidden);
    EXPECT_TRUE(map().playButton->bHidden);
    tapAt(0, 0);
    ASSERT_EQ(map().state, ContextValley::IDLE);
    EXPECT_TRUE(map().bEscapeFinishes);
    EXPECT_FALSE(map().backButton->bHidden);
    EXPECT_FALSE(map().playButton->bHidden);
    pressKey(KEY_ESCAPE);
    EXPECT_NE(game->stack().topScreen(), valley);
    // The map has left the stack, so the fixture's pointer to it is dropped.
    valley = nullptr;
}

// The first arrow key already moves: no layer of the map takes the change of navigation mode first.
TEST_F(ContextValleyTest, TheRightArrowFromTheCentreReachesPlay) {
    openIdleMap();
    RyxInput& input = game->input();
    input.setInputMode(RyxInput::INPUT_MODE_MOUSE);
    const V3 centre = input.screenToWindow(V3(400, 240, 0));
    // Resting the mouse in the middle for a few frames makes sure that pointer navigation is in
    // force, so the single key press below has both to change the mode and to move.
    input.onMouseMove(static_cast<int>(centre.x), static_cast<int>(centre.y));
    frames(3);
    ASSERT_EQ(ContextMenu::navigationMode, ContextMenu::NAVIGATION_POINTER);
    platform::injectKeyboardKey(KEY_RIGHT, true);
    frame();
    platform::injectKeyboardKey(KEY_RIGHT, false);
    EXPECT_EQ(ContextMenu::navigationMode, ContextMenu::NAVIGATION_KEYS);
    // Play reports its own anchor, so the test does not depend on where the button is placed.
    V3 play;
    map().playButton->getNavigationAnchor(play, 0);
    EXPECT_NEAR(input.pointer.x, play.x, 0.5f);
    EXPECT_NEAR(input.pointer.y, play.y, 0.5f);
}

// A keyboard player lands on the selected level's marker once the map is idle, so Return plays it
// rather than leaving by Back, which was the item nearest to the top when the map opened.
TEST_F(ContextValleyTest, KeyNavigationStartsOnTheSelectedLevelAndReturnPlaysIt) {
    const struct {
        const char* name;
        int finished;
    } cases[] = {{"first visit, welcome skipped with Up and Return", 0}, {"returning player", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.finished > 0) {
            finishLevels(c.finished);
        }
        // The mode is static and outlives each map, so it is set for every row before the map
        // opens.
        ContextMenu::navigationMode = ContextMenu::NAVIGATION_KEYS;
        game->input().setInputMode(RyxInput::INPUT_MODE_MOUSE);
        openMap();
        reportCursor();
        if (c.finished == 0) {
            ASSERT_TRUE(runUntilState(ContextValley::WELCOME1));
            // Up and Return are pressed during the first caption, and the Return ends the welcome.
            // The selection check that follows shows that the pointer was not left where Up had
            // put it.
            pressKeyReportingCursor(KEY_UP);
            pressKeyReportingCursor(KEY_RETURN);
            frameReportingCursor();
            ASSERT_EQ(map().state, ContextValley::IDLE);
        }
        frameReportingCursor();
        frameReportingCursor();
        // Compared in pointer coordinates, with a tolerance of 1 because the reported cursor is
        // rounded to whole window positions.
        const V3 selected = ContextValley::markerPosition(profile().currentLevel);
        EXPECT_NEAR(game->input().pointer.x, selected.x + 400.0f, 1.0f);
        EXPECT_NEAR(game->input().pointer.y, selected.y + 240.0f, 1.0f);
        pressKeyReportingCursor(KEY_RETURN);
        // Return may take a few frames to reach the map, so up to ten are allowed.
        for (int n = 0; n < 10 && map().state == ContextValley::IDLE; ++n) {
            frameReportingCursor();
        }
        // Had Return pressed Back, another screen would be on top.
        ASSERT_EQ(game->stack().topScreen(), valley);
        EXPECT_EQ(map().state, ContextValley::FADING_OUT);
        map().bFinished = true;
        frames(2);
        valley = nullptr;
    }
}

TEST_F(ContextValleyTest, ASelectionThatCannotBePlayedFallsBackToTheHighestUnlockedLevel) {
    // With levels 0 and 1 finished, level 2 is the highest unlocked one. -1 and 10 lie outside the
    // levels 0 to 9 and 7 is locked, so these fall back to 2, while 1 can be played and stays.
    const struct {
        int32_t selected;
        int expected;
    } cases[] = {{-1, 2}, {10, 2}, {7, 2}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        profile().reset();
        finishLevels(2);
        profile().currentLevel = c.selected;
        openMap();
        EXPECT_EQ(profile().currentLevel, c.expected);
        // Sets the selection again behind the open map's back: Play has to check it as well, and
        // it starts nothing unless the level can be played.
        profile().currentLevel = c.selected;
        map().playButton->bClicked = true;
        frame();
        EXPECT_EQ(map().state, c.selected == 1 ? ContextValley::FADING_OUT : ContextValley::IDLE);
        map().bFinished = true;
        frame();
        frame();
    }
}

TEST_F(ContextValleyTest, AFinishedLevelWithoutItsSuccessorUnlocksItWhenTheMapOpens) {
    record(0).bUnlocked = true;
    record(0).bCompleted = true;
    // Level 3 is finished although level 2 is not, so each finished level is looked at by itself.
    // Level 9 has no successor and must not lead past the last record.
    record(3).bCompleted = true;
    record(9).bCompleted = true;
    openMap();
    EXPECT_TRUE(record(1).bUnlocked);
    EXPECT_TRUE(record(4).bUnlocked);
    EXPECT_FALSE(record(2).bUnlocked);
    EXPECT_EQ(countInLog("Level 0 was finished: unlocking level 1."), 1);
    EXPECT_EQ(countInLog("Level 3 was finished: unlocking level 4."), 1);
}

TEST_F(ContextValleyTest, PlayCountersStopAtTheirLargestValue) {
    finishLevels(1);
    profile().currentLevel = 0;
    record(0).plays = INT32_MAX;
    // Adding 5 to INT32_MAX - 1 would overflow; the total stops at INT32_MAX instead.
    record(0).totalLivesLost = INT32_MAX - 1;
    record(0).totalPresentsRuined = INT32_MAX;
    openMap();
    playAndEnd(LEVEL_QUIT, runOf(1.0, 5, 5));
    ASSERT_TRUE(runUntilState(ContextValley::IDLE));
    EXPECT_EQ(record(0).plays, INT32_MAX);
    EXPECT_EQ(record(0).totalLivesLost, INT32_MAX);
    EXPECT_EQ(record(0).totalPresentsRuined, INT32_MAX);
}

// A level file that does not load ends its runner at once; nothing is counted and the map carries on.
TEST_F(ContextValleyTest, ALevelThatFailsToLoadCountsNothingAndIsAQuit) {
    finishLevels(1);
    profile().currentLevel = 0;
    {
        // The block closes the file, and so writes it out, before the map tries to load it.
        std::ofstream damaged(folder.path + "/levels/a0.lev", std::ios::binary | std::ios::trunc);
        damaged << "not a level";
    }
    openMap();
    map().playButton->bClicked = true;
    ASSERT_TRUE(runUntilState(ContextValley::LEVEL_RUNNING));
    ASSERT_TRUE(runUntilState(ContextValley::IDLE));
    EXPECT_EQ(record(0).plays, 0);
    EXPECT_EQ(map().levelManager(), nullptr);
    // The map saves on the way back even though no play was counted.
    EXPECT_EQ(countInLog("Saving."), 1);
}

// The stack deletes the runner on top first when the program closes during a level.
TEST_F(ContextValleyTest, ClosingTheProgramDuringALevelDeletesTheRunnerOnce) {
    finishLevels(1);
    profile().currentLevel = 0;
    openMap();
    startSelectedLevel();
    ASSERT_NE(map().levelManager(), nullptr);
    // Deletes the stack with the map and its runner still on it. Both the stack and the map know
    // the runner, so this checks that it is not deleted a second time.
    game->game->contextManager.reset();
    valley = nullptr;
}

// The map's tune plays again when a level returns, however it ended; level 0 plays that same tune, which
// the level's end leaves stopped or faded out.
TEST_F(ContextValleyTest, TheMenuMusicPlaysOnTheMapAfterALevel) {
    SoundStream* menuMusic = FIND_RESOURCE(SoundStream, u"musicMenu");
    // The silent device plays the streams for real, so a stop shows.
    ryx->pRyxAudio->bNoAudio = false;
    openIdleMap();
    // The quit comes first because it leaves level 0 selected, whereas a finish moves the
    // selection on to level 1.
    for (int32_t code : {int32_t{LEVEL_QUIT}, int32_t{LEVEL_FINISHED}}) {
        startSelectedLevel();
        ASSERT_TRUE(runUntilLevelPlays()) << code;
        endLevel(code, runOf(10.0, 0, 0));
        frame();
        ASSERT_TRUE(runUntilState(ContextValley::IDLE)) << code;
        frame();
        // The current music alone would not show that its stream had stopped, so the channel is
        // checked as well.
        EXPECT_EQ(ryx->pRyxAudio->pMusic, menuMusic) << code;
        EXPECT_EQ(platform::audioChannelIsActive(menuMusic->pStream), platform::AUDIO_ACTIVE_PLAYING) << code;
    }
}

// From the closing curtain the level's end takes its second and the map shows for one more before its tune.
TEST_F(ContextValleyTest, TheMapsTuneComesBackTwoSecondsAfterTheCurtainStartsToClose) {
    SoundStream* menuMusic = FIND_RESOURCE(SoundStream, u"musicMenu");
    ryx->pRyxAudio->bNoAudio = false;
    openIdleMap();
    startSelectedLevel();
    ASSERT_TRUE(runUntilLevelPlays());
    {
        // The block ends the role scope before any frame runs.
        GameServer* server = map().levelManager()->server.get();
        RoleScope scope(server, nullptr);
        static_cast<MyRootObject*>(server->root)->gameController->gotoState(GameController::STATE_CURTAIN, 0.0);
    }
    // Level 0's tune is the map's: it fades out with the curtain and starts again on the map.
    const auto playing = [menuMusic] {
        return platform::audioChannelIsActive(menuMusic->pStream) == platform::AUDIO_ACTIVE_PLAYING;
    };
    double elapsed = 0;
    bool bStopped = false;
    // The tune is still playing at the start, so the loop waits for it to stop first and then for
    // its return; without bStopped it would end at once.
    while (!(bStopped && playing()) && elapsed < 10.0) {
        frame();
        elapsed += STEP;
        bStopped = bStopped || !playing();
    }
    EXPECT_TRUE(bStopped);
    // Two seconds within four frames, 0.125 s.
    EXPECT_NEAR(elapsed, 2.0, 2 * FRAME_TOLERANCE);
    EXPECT_EQ(ryx->pRyxAudio->pMusic, menuMusic);
}

TEST_F(ContextValleyTest, MyContextMainOpensTheMap) {
    MyContextMain* main = nullptr;
    // Walks down from the top of the stack, as other screens may lie above the main one.
    for (Context* screen = game->stack().topScreen(); screen && !main;
         screen = static_cast<Context*>(screen->prev)) {
        main = dynamic_cast<MyContextMain*>(screen);
    }
    ASSERT_NE(main, nullptr);
    main->startGame();
    EXPECT_NE(dynamic_cast<ContextValley*>(game->stack().topScreen()), nullptr);
}

} // namespace
