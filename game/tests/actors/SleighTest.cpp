/*
 * Runs a Sleigh on a stage with Santa and checks its take-off, its propeller, its seat and its
 * link to a back part. The fixture adds one sleigh before each test. The take-off and propeller
 * tests tick that sleigh directly, so they control the exact tick count, while the seat test steps
 * the whole stage to let Santa settle.
 */
#include "support/SantaTestSupport.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "level/GameController.h"
#include "util/MathUtils.h"

namespace {

class SleighTest : public SantaStageTest {
  protected:
    SleighTest() : sleigh(actorstage::addSleigh(stage, {1100, 300, 0})) {}

    Sleigh* sleigh;
};

} // namespace

TEST_F(SleighTest, TakeOffTurnsStartsAndRisesOutOfView) {
    sleigh->setStateDelayed(Sleigh::STATE_PROPELLER_TURNING, 0.0);
    const float startY = sleigh->position.y;
    int tick = 0;
    // The target is an absolute tick since take-off, not a number of further ticks, so the state
    // changes can be checked one tick before and exactly at their time: 128 ticks (2 s) of
    // turning, then 192 (3 s) of starting, which gives 320.
    auto runTo = [&](int until) {
        while (tick < until) {
            sleigh->tick(0, DT);
            ++tick;
        }
    };
    EXPECT_EQ(sounds.names, std::vector<std::u16string>{u"propellerTurn"});
    runTo(127);
    EXPECT_EQ(sleigh->state, Sleigh::STATE_PROPELLER_TURNING);
    runTo(128);
    EXPECT_EQ(sleigh->state, Sleigh::STATE_PROPELLER_STARTING);
    // The propeller must have made whole turns here. Shifting by 0.5 before wrapping keeps a tiny
    // error on either side of zero from reading as almost a full turn.
    EXPECT_NEAR(wrapAngle(sleigh->propeller.rotation.z + 0.5f) - 0.5f, 0.0f, 1e-4);
    EXPECT_EQ(sounds.count(u"propellerStart"), 1);
    runTo(319);
    EXPECT_EQ(sleigh->state, Sleigh::STATE_PROPELLER_STARTING);
    EXPECT_EQ(sleigh->position.y, startY);
    runTo(320);
    EXPECT_EQ(sleigh->state, Sleigh::STATE_FLYING);
    runTo(320 + 127);
    EXPECT_NEAR(sleigh->position.y - startY, 150.0f, 1e-3);
}

TEST_F(SleighTest, ThePropellerPhaseAdvancesPerTick) {
    sleigh->propeller.spinSpeed.setValue(0.4f);
    sleigh->tick(0, DT);
    EXPECT_NEAR(sleigh->propeller.spinPhase, 0.1f, 1e-6);
    // Half the time step still adds the same 0.1, a quarter of the speed: the phase counts ticks,
    // not seconds.
    sleigh->tick(0, DT / 2);
    EXPECT_NEAR(sleigh->propeller.spinPhase, 0.2f, 1e-6);
}

TEST_F(SleighTest, TheSeatHoldsSanta) {
    // Both positions are set so that the move leaves no difference between old and current
    // position.
    santa->physPoint.position = santa->physPoint.oldPosition = sleigh->position + V3(0, 40, 0);
    steps(64);
    ASSERT_NE(santa->getStandingOn(), nullptr);
    EXPECT_NEAR(santa->physPoint.position.y, sleigh->position.y - 30, 1e-3);
}

TEST_F(SleighTest, ASleighNamedAsTheBackPartIsLeftOut) {
    Sleigh* other = actorstage::addSleigh(stage, {1500, 300, 0});
    // A sleigh linked to itself yields no back part, although backIsSleigh still reports that the
    // link names a sleigh.
    sleigh->pSleighBack.link(sleigh);
    sleigh->update();
    EXPECT_EQ(sleigh->getSleighBack(), nullptr);
    EXPECT_TRUE(sleigh->backIsSleigh());
    sleigh->pSleighBack.link(other);
    other->pSleighBack.link(sleigh);
    sleigh->update();
    other->update();
    // Each holds a link to the other: an edit of one reaches the other and stops there.
    sleigh->notifyEdited();
    EXPECT_EQ(sleigh->getSleighBack(), nullptr);
    EXPECT_EQ(other->getSleighBack(), nullptr);
}
