/*
 * Saves a freshly made level to bytes, plays it through the real game loop and checks that Santa
 * rests, jumps by touch and respawns in it. A test calls start() first, since the accessors for
 * Santa and the sleigh look them up in the running level, and then moves time on with ticks().
 * Sounds and counted child effects serve as evidence of what happened in between.
 */
#include "support/LevelFixture.h"
#include "support/LevelTest.h"
#include "support/SoundLog.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "app/MyGlobal.h"
#include "input/RyxInput.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/HudTouchButton.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "render/SmokeEffect.h"
#include "support/TestClock.h"

namespace {

constexpr float NEW_LEVEL_VIEW_WIDTH = 800;
constexpr float NEW_LEVEL_VIEW_HEIGHT = 480;

// A level as "ryxtool newlevel" writes it, played by the level runner from the first tick of play
// (state 4 at once, a camera following Santa) in ticks of 1/64 s, at the Detail setting given.
class SantaNewLevelTest : public LevelTest {
  protected:
    void start(int detail = 1) {
        // The setting is in place before the level is loaded, so it holds from the first tick.
        game->game->configuration.detail = detail;
        std::vector<uint8_t> bytes;
        {
            LevelFixture fixture;
            bytes = fixture.save();
        }
        // A frame's step is the one measured by the frame before it: the level's first frame takes 1/64 s.
        game->frame(DT);
        play(bytes);
        // The scope lasts to the end of start(), so it covers both the state change and the adding
        // of the camera.
        RoleScope scope(&server(), nullptr);
        controller().gotoState(GameController::STATE_PLAYING, 0.0);
        controller().contextGame->waypointCamera()->addChild(new FollowCamera);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            game->frame(DT);
        }
    }

    // The hero is looked up at each call and the cast is unchecked, so a level holding a Santa
    // must be running.
    Santa& santa() { return *static_cast<Santa*>(controller().findHero()); }
    Sleigh& sleigh() { return *static_cast<Sleigh*>(controller().findSleigh()); }

    // A touch on the jump button, in pointer units (800 by 480 from the bottom left).
    void touchJumpButton(bool bDown) {
        // The button's position counts from the middle of the view. A button at (300, -180) would
        // become (700, 60) from the bottom left, which is then turned into window units and passed
        // on in whole hundredths.
        const HudTouchButton& button = *hud().jumpButton;
        RyxInput& input = game->input();
        const V3 window = input.screenToWindow(V3(button.position.x + NEW_LEVEL_VIEW_WIDTH / 2,
                                                  button.position.y + NEW_LEVEL_VIEW_HEIGHT / 2, 0.0f));
        const int x = static_cast<int>(window.x * 100.0f);
        const int y = static_cast<int>(window.y * 100.0f);
        if (bDown) {
            // Down and up use the same touch number, so the release ends the press made before it.
            input.onTouchDown(x, y, 1);
        } else {
            input.onTouchUp(x, y, 1);
        }
    }

    SoundLog sounds;
};

// Counts direct children only; objects of classes derived from T count too.
template <class T> int childrenOfClass(RyxBase* parent) {
    int n = 0;
    for (ChildIterator it(parent, 0); !it.bDone; it.next()) {
        n += dynamic_cast<T*>(static_cast<RyxBase*>(it.current)) != nullptr;
    }
    return n;
}

TEST_F(SantaNewLevelTest, SantaComesToRestOnTheGround) {
    start();
    ticks(64);
    EXPECT_NEAR(santa().physPoint.position.x, 0, 0.01);
    EXPECT_NEAR(santa().physPoint.position.y, 100.0057, 0.01);
    EXPECT_NE(santa().getStandingOn(), nullptr);
    EXPECT_EQ(controller().runStats.livesLost, 0);
}

TEST_F(SantaNewLevelTest, AFingerHeldOnTheJumpButtonJumpsOnceAndAFreshPressJumpsAgain) {
    start();
    game->input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    ticks(64);
    ASSERT_FALSE(hud().jumpButton->bHidden);
    touchJumpButton(true);
    // Two seconds are enough for the jump and the landing, with the finger still down.
    ticks(128);
    EXPECT_EQ(sounds.count(u"santaJump"), 1) << "held through the landing";
    // Santa must be on the ground before the fresh press, so that the second jump starts from a
    // stand and jumpCount is 1, not 2.
    ASSERT_NE(santa().getStandingOn(), nullptr);
    touchJumpButton(false);
    ticks(4);
    touchJumpButton(true);
    ticks(2);
    EXPECT_EQ(sounds.count(u"santaJump"), 2);
    EXPECT_EQ(santa().jumpCount, 1);
}

class SantaDetailTest : public SantaNewLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(SantaDetailTest, TheRespawnAndThePropellerSmokeOnlyAtHighDetail) {
    const int detail = GetParam();
    start(detail);
    {
        RoleScope scope(&server(), nullptr);
        santa().setStateDelayed(Santa::STATE_DYING, 0.0);
        sleigh().setStateDelayed(Sleigh::STATE_PROPELLER_TURNING, 0.0);
    }
    int respawnSmoke = 0;
    int propellerSmoke = 0;
    // Smoke may be gone again by the end, so the largest number seen in any tick is kept. The 320
    // ticks are five seconds, long enough for Santa to die and come back.
    for (int i = 0; i < 320; ++i) {
        ticks(1);
        respawnSmoke = std::max(respawnSmoke, childrenOfClass<SmokeEffect>(controller().fgEffectsList));
        propellerSmoke = std::max(propellerSmoke, childrenOfClass<SmokeEffect>(&sleigh().propeller));
    }
    // Without this check, a Santa who never respawned would pass as one who respawned without
    // smoke.
    EXPECT_EQ(santa().state, Santa::STATE_ALIVE) << "respawned";
    EXPECT_EQ(respawnSmoke > 0, detail == 1);
    EXPECT_EQ(propellerSmoke > 0, detail == 1);
}

INSTANTIATE_TEST_SUITE_P(Detail, SantaDetailTest, ::testing::Values(0, 1));

} // namespace
