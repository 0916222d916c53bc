/*
 * Exercises how Santa picks up, holds and drops presents in his left, right and large pockets.
 * Most tests place a present near him, offer it as the controller's use candidate for one tick
 * through use(), and then look at the pockets, the arms or the present itself. A large present
 * needs both hands, so choosing one empties them first, while small ones go to a hand picked by
 * side and facing. The stage and Santa persist within a test, so table cases begin with dropAll.
 */
#include "support/SantaTestSupport.h"

#include "actors/Pocket.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "actors/SantaPocketTable.h"
#include "level/GameController.h"
#include "util/MathUtils.h"

namespace {

constexpr int SMALL_KIND = 0;
constexpr int LARGE_KIND = 10;

class SantaCarryingTest : public SantaStageTest {
  protected:
    // Two ticks run before each test so that Santa has been through the stage's normal tick before
    // anything is offered to him.
    SantaCarryingTest() { steps(2); }

    Present* place(int kind, float x) { return actorstage::addPresent(stage, kind, {x, 0, 0}, 1); }

    // The present chosen as this frame's use candidate, then one tick.
    void use(RyxBase* candidate, int priority = 3) {
        // The candidate and its priority are set by hand for one step and cleared afterwards; left
        // in place, they would make a later step use the same object again. A null candidate gets
        // priority 0.
        GameController* GC = stage.controller();
        GC->useCandidate.link(candidate);
        GC->useCandidatePriority = candidate ? priority : 0;
        step();
        GC->useCandidate.link(nullptr);
        GC->useCandidatePriority = 0;
    }

    // The cast is unchecked, so this may be asked only of pockets that hold presents or nothing.
    Present* carried(int pocket) const { return static_cast<Present*>(santa->getPocket(pocket)->getCargo()); }
};

} // namespace

TEST_F(SantaCarryingTest, ChoosingACargoDropsWhatDoesNotFitFirst) {
    const struct {
        const char* name;
        std::vector<int> carriedKinds;
        int chosenKind;
        int droppedCount;
    } cases[] = {
        {"two small, then a large", {SMALL_KIND, SMALL_KIND}, LARGE_KIND, 2},
        {"a large, then a small", {LARGE_KIND}, SMALL_KIND, 1},
        {"one small, then a second", {SMALL_KIND}, SMALL_KIND, 0},
        {"nothing, then a large", {}, LARGE_KIND, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        santa->dropAll();
        std::vector<Present*> before;
        for (int kind : c.carriedKinds) {
            // All presents are put at the same x, so two small ones prefer the same hand; the
            // second is still carried because it goes to the free one.
            before.push_back(place(kind, 10));
            use(before.back());
        }
        // Confirms the starting state, since a present that was never picked up would otherwise be
        // counted as dropped.
        for (Present* present : before) {
            ASSERT_TRUE(present->isCarried());
        }
        Present* chosen = place(c.chosenKind, 10);
        use(chosen);
        EXPECT_EQ(chosen->carriedBy, santa);
        int dropped = 0;
        for (Present* present : before) {
            dropped += present->isCarried() ? 0 : 1;
        }
        EXPECT_EQ(dropped, c.droppedCount);
        EXPECT_EQ(santa->bCarryingLarge, c.chosenKind == LARGE_KIND);
        if (c.chosenKind == LARGE_KIND) {
            EXPECT_EQ(carried(kSantaLargePocket), chosen);
            EXPECT_EQ(santa->leftArmLift.target, 1.0f);
            EXPECT_EQ(santa->rightArmLift.target, 1.0f);
        }
    }
}

TEST_F(SantaCarryingTest, ASmallCargoGoesIntoTheHandBySideAndFacing) {
    // The sign of x * facing decides the hand: -30 * 1 and 30 * -1 are negative and give the left
    // pocket, -30 * -1 and 30 * 1 are positive and give the right one.
    const struct {
        float x;
        int facing;
        int pocket;
    } cases[] = {{-30, 1, kSantaLeftPocket},
                 {-30, -1, kSantaRightPocket},
                 {30, 1, kSantaRightPocket},
                 {30, -1, kSantaLeftPocket}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * c.facing);
        santa->dropAll();
        santa->facing = c.facing;
        Present* present = place(SMALL_KIND, santa->physPoint.position.x + c.x);
        use(present);
        EXPECT_EQ(carried(c.pocket), present);
        EXPECT_EQ(present->pocket, santa->getPocket(c.pocket));
    }
}

TEST_F(SantaCarryingTest, ArmsRiseForTheirPocketAndDropWhenNothingIsLeftToHold) {
    Present* large = place(LARGE_KIND, 0);
    use(large);
    steps(20);
    // Both sides go through wrapAngle, so an arm that reached the same pose a full turn away still
    // compares equal.
    EXPECT_NEAR(wrapAngle(santa->leftArm.rotation.z), wrapAngle(-0.6f * kPi), 1e-4);
    EXPECT_NEAR(wrapAngle(santa->rightArm.rotation.z), wrapAngle(0.7f * kPi), 1e-4);

    santa->dropAll();
    santa->facing = 1;
    // 30 to the left while facing right gives -30, hence the left pocket. The left arm then rises
    // slightly, and the right one has to return from its large-cargo pose to 0.
    Present* small = place(SMALL_KIND, santa->physPoint.position.x - 30);
    use(small);
    steps(20);
    EXPECT_EQ(carried(kSantaLeftPocket), small);
    EXPECT_NEAR(wrapAngle(santa->leftArm.rotation.z), wrapAngle(-kPi / 16), 1e-4);
    EXPECT_NEAR(wrapAngle(santa->rightArm.rotation.z), 0.0f, 1e-4);

    Present* second = place(SMALL_KIND, santa->physPoint.position.x + 30);
    use(second);
    // No tick follows the drop, so the targets are compared and not the arm angles, which would
    // still be on their way.
    santa->dropCargo(small);
    EXPECT_EQ(santa->leftArmLift.target, 0.0f);
    EXPECT_EQ(santa->rightArmLift.target, 1.0f);
}

TEST_F(SantaCarryingTest, UsingSantaHimselfDropsEverythingAndWithNothingCarriedHeIsNoChoice) {
    int priority = 0;
    // Starts at a value the query would not report, so the later check for 0 proves that it was
    // written.
    float distance = -1;
    EXPECT_FALSE(santa->queryUsable(0, 0, 0, &priority, &distance));
    Present* present = place(SMALL_KIND, 10);
    use(present);
    EXPECT_TRUE(santa->queryUsable(0, 0, 0, &priority, &distance));
    EXPECT_EQ(priority, 1);
    EXPECT_EQ(distance, 0.0f);
    use(santa, 1);
    EXPECT_FALSE(present->isCarried());
    EXPECT_EQ(present->state, Present::STATE_IN_PLAY);
}

TEST_F(SantaCarryingTest, ACargoDroppedInsideAWallStaysOnSantasSide) {
    santa->facing = 1;
    Present* present = place(SMALL_KIND, santa->physPoint.position.x + 10);
    use(present);
    ASSERT_EQ(carried(kSantaRightPocket), present);
    // Ticking the present by itself moves it to its place in the hand, beyond the x where the
    // wall's near face will stand.
    present->tick(time, DT);
    ASSERT_GT(present->physPoint.position.x, santa->physPoint.position.x + 20);
    const float wallX = santa->physPoint.position.x + 20;
    // The wall is built around the present while it is held. It reaches from 20 to 220 right of
    // Santa, so the drop has to bring the present back to the near face at 20.
    ZynObject* wall = actorstage::addBox(stage, wallX, -50, wallX + 200, 300, 2);
    wall->update();
    santa->dropAll();
    EXPECT_NEAR(present->physPoint.position.x, wallX, 1e-3);
    // Equal old and new positions and zero velocity leave no motion that could carry the present
    // into the wall on its next tick.
    EXPECT_EQ(present->physPoint.oldPosition, present->physPoint.position);
    EXPECT_EQ(present->velocity, V3());
}

TEST_F(SantaCarryingTest, PlacedByTheEditorSantaKeepsHisPhysicsPointUnderHisFigure) {
    santa->editorSetPosition(100, 240, 0);
    // The physics point lies 40 below the edited position, 240 - 40 = 200, and the old point moves
    // along so that the jump does not count as travel.
    EXPECT_EQ(santa->physPoint.position, V3(100, 200, 0));
    EXPECT_EQ(santa->physPoint.oldPosition, V3(100, 200, 0));
}
