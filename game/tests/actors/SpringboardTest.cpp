/*
 * Ticks a Springboard with Santa placed in or near its zone and reads the result from his
 * velocity, the board's scale and the sounds played. Only the board is ticked, so nothing else in
 * the stage moves Santa between the set-up and the checks.
 */
#include "support/TriggerTest.h"

#include "actors/Santa.h"
#include "actors/Springboard.h"
#include "util/MathUtils.h"

namespace {

using SpringboardTest = TriggerStageTest;

TEST_F(SpringboardTest, ThrowsAlongItsUpDirectionReplacingTheVelocity) {
    // The throw is 1024 * (-sin r, cos r): at r = -pi/4 both parts are 1024 * 0.7071068 =
    // 724.0773. The old velocity, z included, must not show in the result.
    const struct {
        float rotation;
        float vx;
        float vy;
    } cases[] = {{0.0f, 0.0f, 1024.0f}, {kHalfPi, -1024.0f, 0.0f}, {-kPi / 4, 724.0773f, 724.0773f}};
    for (const auto& c : cases) {
        auto* board = place(new Springboard, {500, 0, 0});
        board->rotation.z = c.rotation;
        // The rotation changes after placing, so the board has to be updated before it is ticked.
        board->update();
        putSantaAt({500, 20, 0});
        santa->velocity = {300.0f, -700.0f, 50.0f};
        board->tick(0, DT);
        EXPECT_NEAR(santa->velocity.x, c.vx, 1e-3) << c.rotation;
        EXPECT_NEAR(santa->velocity.y, c.vy, 1e-3) << c.rotation;
        EXPECT_EQ(santa->velocity.z, 0.0f);
        board->destroy();
    }
}

TEST_F(SpringboardTest, SantaKeptOnTheBoardIsThrownEverySecondAndTheBoardSquashes) {
    auto* board = place(new Springboard, {100, 0, 0});
    putSantaAt({100, 20, 0});
    std::vector<int> throwTicks;
    for (int tick = 1; tick <= 160; ++tick) {
        // Cleared before each tick, so a nonzero y afterwards means that this very tick threw him.
        santa->velocity = {};
        board->tick(0, DT);
        if (santa->velocity.y != 0.0f) {
            throwTicks.push_back(tick);
        }
        // The three values fit 1 + (1 - t) * sin(2 pi t) with t = tick / 64: t = 0.25 gives 1.75,
        // t = 0.5 gives 1 and t = 0.75 gives 0.75.
        if (tick == 16) {
            EXPECT_NEAR(board->scale.y, 1.75f, 1e-4);
        } else if (tick == 32) {
            EXPECT_NEAR(board->scale.y, 1.0f, 1e-4);
        } else if (tick == 48) {
            EXPECT_NEAR(board->scale.y, 0.75f, 1e-4);
        }
    }
    EXPECT_EQ(throwTicks, (std::vector<int>{1, 65, 129}));
    EXPECT_EQ(sounds.count(u"springboardSound"), 3);
    EXPECT_NEAR(board->plate.position.y, board->local2world({0, Springboard::PLATE_Y, 0}).y, 1e-4);
}

TEST_F(SpringboardTest, SantaOutsideTheZoneOrTheEditorLeaveItAlone) {
    auto* board = place(new Springboard, {500, 0, 0});
    putSantaAt({500 + 80, 0, 0});
    board->tick(0, DT);
    EXPECT_EQ(santa->velocity.y, 0.0f);
    stage.enterEditMode();
    // The same spot gets Santa thrown in play, so only edit mode can be what prevents it here.
    putSantaAt({500, 20, 0});
    board->tick(0, DT);
    EXPECT_EQ(santa->velocity.y, 0.0f);
    EXPECT_EQ(sounds.count(u"springboardSound"), 0);
}

} // namespace
