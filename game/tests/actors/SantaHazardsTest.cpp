/*
 * Follows Santa through death, respawn and the protections against both. Thorn areas and the
 * bottom of the playing area are the two causes of death; the tests arrange them around him, step
 * the stage and read his state, the sounds and the controller's count of lives lost. A death takes
 * 192 ticks of dying and 64 of waiting before he is alive again. The cheat, the stun and the blink
 * after a respawn hold off thorns, but the cheat and the stun do not help below the bottom.
 */
#include "support/SantaTestSupport.h"

#include "actors/Present.h"
#include "actors/Santa.h"
#include "level/GameController.h"
#include "world/Area.h"

namespace {

constexpr int HAZARD_THORNS = 4;

class SantaHazardsTest : public SantaStageTest {
  protected:
    SantaHazardsTest() { steps(2); }

    Area* thornsAt(V3 position) {
        Area* area = stage.addArea(position, true, HAZARD_THORNS);
        // Enlarged so that Santa stays within it through the ticks of a test.
        area->editorSetScale(4, 4, 1);
        return area;
    }
};

} // namespace

TEST_F(SantaHazardsTest, ADeathPushesAwayCountsOneLifeAndRespawnsAfterFourSeconds) {
    stage.controller()->playingArea.bottom = -500.0f;
    santa->respawnPoint = {-600, 0, 0};
    // The thorns' centre is 30 to Santa's left, so the push away from it must have a positive x.
    thornsAt({santa->position.x - 30, santa->position.y, 0});
    step();
    ASSERT_EQ(santa->state, Santa::STATE_DYING);
    EXPECT_NEAR(santa->velocity.length(), 512.0f, 1e-2);
    EXPECT_GT(santa->velocity.x, 0.0f);
    EXPECT_TRUE(santa->bDead);
    EXPECT_EQ(stage.controller()->runStats.livesLost, 1);
    EXPECT_EQ(sounds.count(u"soundLose"), 1);
    EXPECT_EQ(sounds.count(u"santaDie"), 1);
    // With the step below this makes 192 ticks, or 3 s of dying; 63 + 1 more make the fourth
    // second.
    steps(191);
    EXPECT_EQ(santa->state, Santa::STATE_DYING);
    step();
    EXPECT_EQ(santa->state, Santa::STATE_AWAITING_RESPAWN);
    EXPECT_EQ(sounds.count(u"santaSpawn"), 1);
    steps(63);
    EXPECT_EQ(santa->state, Santa::STATE_AWAITING_RESPAWN);
    step();
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    EXPECT_FALSE(santa->bDead);
    EXPECT_NEAR(santa->physPoint.position.x, -600.0f, 1e-3);
    EXPECT_NEAR(santa->physPoint.position.y, 0.0f, 1e-3);
    EXPECT_EQ(stage.controller()->runStats.livesLost, 1);
    EXPECT_EQ(sounds.count(u"santaHohoho"), 1);
}

TEST_F(SantaHazardsTest, RespawningInThornsIsSafeForTheBlinkThenKills) {
    thornsAt({0, 0, 0});
    stage.controller()->invulnerabilityCheat = true;
    // The cheat lets Santa stand in the thorns alive, so that his current place can become the
    // respawn point.
    steps(3);
    stage.controller()->invulnerabilityCheat = false;
    santa->respawnPoint = santa->physPoint.position;
    // Respawning at the start of the next tick.
    santa->setStateDelayed(Santa::STATE_RESPAWNING, DT);
    step();
    ASSERT_EQ(santa->state, Santa::STATE_ALIVE);
    EXPECT_DOUBLE_EQ(santa->blinkTime, 1.06 - DT);
    // The blink of 1.06 s is 67.84 ticks. One is used up by the respawn tick and 66 here, which
    // leaves 0.84 of a tick, so the next step ends the protection.
    steps(66);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    step();
    EXPECT_EQ(santa->state, Santa::STATE_DYING);
}

TEST_F(SantaHazardsTest, TheCheatAndTheStunProtectButNotFromFallingOut) {
    thornsAt({0, 0, 0});
    stage.controller()->invulnerabilityCheat = true;
    steps(3);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    stage.controller()->invulnerabilityCheat = false;
    // Half a second is 32 ticks, so the stun still lasts when the bottom is raised above Santa
    // four ticks later.
    santa->raiseStunTimer(0.5);
    steps(3);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    EXPECT_FALSE(santa->isVulnerable());
    stage.controller()->invulnerabilityCheat = true;
    stage.controller()->playingArea.bottom = 1000.0f;
    step();
    EXPECT_EQ(santa->state, Santa::STATE_DYING);
}

TEST_F(SantaHazardsTest, BothHazardsInOneTickCostOneLifeAndDropTheCargo) {
    Present* present = actorstage::addPresent(stage, 0, {santa->physPoint.position.x + 10, 0, 0}, 1);
    stage.controller()->useCandidate.link(present);
    step();
    stage.controller()->useCandidate.link(nullptr);
    ASSERT_TRUE(present->isCarried());
    // Added after the pick-up, so that both causes of death first apply in the same tick.
    thornsAt({0, 0, 0});
    stage.controller()->playingArea.bottom = 1000.0f;
    step();
    EXPECT_EQ(santa->state, Santa::STATE_DYING);
    EXPECT_EQ(stage.controller()->runStats.livesLost, 1);
    EXPECT_FALSE(present->isCarried());
    // Santa is still below the bottom while dying, and this must not cost further lives.
    steps(10);
    EXPECT_EQ(stage.controller()->runStats.livesLost, 1);
}
