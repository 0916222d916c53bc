/*
 * Follows presents from being in play to their end: ruined by a zone, delivered to a house, or
 * flown as a sack onto the sleigh. Tests place a present, set its state with a delay of 0.0, which
 * takes effect at once, and mostly call its tick directly so that one tick can be judged alone.
 * Results are read from the present, from the controller's run statistics and object list, and
 * from the recorded sounds. Timings are in ticks of 1/64 s.
 */
#include "support/SantaTestSupport.h"

#include "actors/Home.h"
#include "actors/Present.h"
#include "actors/PresentRuin.h"
#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "actors/SleighHome.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "world/Area.h"

namespace {

constexpr int KIND = 0;
constexpr int ADDRESS = 1;

class PresentTest : public SantaStageTest {
  protected:
    PresentTest() { steps(2); }

    // Also registers the present in tickedAfter, the fixture's list of objects to advance in a
    // step; tests that call tick directly do not rely on it.
    Present* place(V3 physPoint, int address = ADDRESS) {
        Present* present = actorstage::addPresent(stage, KIND, physPoint, address);
        tickedAfter.push_back(present);
        return present;
    }

    // Offers the present as the controller's use candidate for a single step and then withdraws
    // it, so that a later step does not act on the same offer again.
    void pickUp(Present* present) {
        GameController* GC = stage.controller();
        GC->useCandidate.link(present);
        GC->useCandidatePriority = 3;
        step();
        GC->useCandidate.link(nullptr);
        GC->useCandidatePriority = 0;
    }

    // A free present in play resting on the ground at the point.
    Present* restingInPlay(V3 physPoint) {
        Present* present = place(physPoint);
        present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
        return present;
    }

    // Picks the debris out of the controller's object list, which holds other kinds of objects
    // too.
    std::vector<PresentRuin*> debris() const {
        std::vector<PresentRuin*> found;
        for (ChildIterator it(stage.controller()->objectList, 0); !it.bDone; it.next()) {
            if (auto* ruin = dynamic_cast<PresentRuin*>(static_cast<RyxBase*>(it.current))) {
                found.push_back(ruin);
            }
        }
        return found;
    }
};

} // namespace

// The three ways a present can meet a zone; the zone table below has one row for each way in each
// zone.
enum class Held { CARRIED, FALLING, RESTING };

struct ZoneCase {
    // -1: no area; 6: below the playing area's bottom instead.
    int zone;
    Held held;
    bool bRuined;
};

class PresentZoneTest : public PresentTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PresentZoneTest, RuinsByZoneAndHowItIsHeld) {
    const ZoneCase& c = GetParam();
    GameController* GC = stage.controller();
    GC->invulnerabilityCheat = true;
    Present* present = nullptr;
    if (c.held == Held::CARRIED) {
        present = place({santa->physPoint.position.x + 10, 0, 0});
        // Off the list, the present is not ticked by the step inside pickUp, so the tick under
        // test remains its first.
        tickedAfter.clear();
        pickUp(present);
        ASSERT_TRUE(present->isCarried());
    } else {
        // From 300 the present is still in the air when tested. From 0.25 it is just above the
        // ground and lands within the few ticks allowed below.
        const float height = c.held == Held::FALLING ? 300.0f : 0.25f;
        present = place({300, height, 0});
        present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
        if (c.held == Held::RESTING) {
            for (int i = 0; i < 8 && !present->getStandingOn(); ++i) {
                present->tick(0, DT);
            }
            // Without this check a present that failed to land would be tested as a falling one,
            // and the row would mean something else.
            ASSERT_NE(present->getStandingOn(), nullptr);
        }
    }
    ASSERT_EQ(present->state, Present::STATE_IN_PLAY);
    if (c.zone == 6) {
        // The bottom is raised above both starting heights, 300 and 0.25, so the present counts as
        // below the area without being moved. A zone of -1 changes nothing.
        GC->playingArea.bottom = 1000.0f;
    } else if (c.zone >= 0) {
        coverWithArea(c.zone);
    }
    // The verdict must come within one tick, and a ruined present must be counted exactly once.
    present->tick(0, DT);
    EXPECT_EQ(present->state == Present::STATE_RUINED, c.bRuined);
    EXPECT_EQ(GC->runStats.presentsRuined, c.bRuined ? 1 : 0);
}

// Seven zones times three ways of being held make 21 cases. Areas 2, 3 and 4 ruin a present
// however it is held. Area 5 and the space below the bottom ruin it only at rest, so a carried or
// falling one survives there. Area 1 and no area leave it whole.
INSTANTIATE_TEST_SUITE_P(
    Zones, PresentZoneTest,
    ::testing::Values(ZoneCase{-1, Held::CARRIED, false}, ZoneCase{-1, Held::FALLING, false},
                      ZoneCase{-1, Held::RESTING, false}, ZoneCase{1, Held::CARRIED, false},
                      ZoneCase{1, Held::FALLING, false}, ZoneCase{1, Held::RESTING, false},
                      ZoneCase{2, Held::CARRIED, true}, ZoneCase{2, Held::FALLING, true},
                      ZoneCase{2, Held::RESTING, true}, ZoneCase{3, Held::CARRIED, true},
                      ZoneCase{3, Held::FALLING, true}, ZoneCase{3, Held::RESTING, true},
                      ZoneCase{4, Held::CARRIED, true}, ZoneCase{4, Held::FALLING, true},
                      ZoneCase{4, Held::RESTING, true}, ZoneCase{5, Held::CARRIED, false},
                      ZoneCase{5, Held::FALLING, false}, ZoneCase{5, Held::RESTING, true},
                      ZoneCase{6, Held::CARRIED, false}, ZoneCase{6, Held::FALLING, false},
                      ZoneCase{6, Held::RESTING, true}));

TEST_F(PresentTest, DeliveryGoesToTheFirstMatchingHouseItTouchesAndCountsNeededThenExtras) {
    GameController* GC = stage.controller();
    GC->runStats.presentsNeeded = 1;
    GC->runStats.extraPresents = 2;
    // All three houses stand at the same spot. The first has another address and is passed over;
    // of the two that match, the one added earlier receives the presents.
    Home* other = actorstage::addHome(stage, 0, {600, 60, 0}, 2);
    Home* first = actorstage::addHome(stage, 1, {600, 60, 0}, ADDRESS);
    actorstage::addHome(stage, 2, {600, 60, 0}, ADDRESS);
    (void)other;
    // Needed and extra deliveries after each present. The first fills the single needed place, the
    // next two the extra ones, and the fourth raises neither count.
    const std::pair<int, int> counts[] = {{1, 0}, {1, 1}, {1, 2}, {1, 2}};
    for (const auto& expected : counts) {
        Present* present = place({600, 0.25f, 0});
        present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
        present->tick(0, DT);
        ASSERT_EQ(present->state, Present::STATE_FLYING);
        EXPECT_EQ(GC->runStats.presentsDelivered, expected.first);
        EXPECT_EQ(GC->runStats.extraPresentsDelivered, expected.second);
        const V3 door = first->local2world(first->deliveryPoint);
        EXPECT_EQ(present->flightPath.target, door);
    }
    // All four earn 10000 points each, so the uncounted fourth present still scores and still
    // flies to the door.
    EXPECT_EQ(GC->runStats.points, 40000);
    EXPECT_EQ(sounds.count(u"stardust"), 4);
}

TEST_F(PresentTest, AnotherNumberIsNotDeliveredAndARuinedPresentNeverIs) {
    actorstage::addHome(stage, 0, {600, 60, 0}, ADDRESS + 1);
    Present* wrong = place({600, 0.25f, 0});
    wrong->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    wrong->tick(0, DT);
    EXPECT_EQ(wrong->state, Present::STATE_IN_PLAY);

    actorstage::addHome(stage, 0, {-600, 60, 0}, ADDRESS);
    stage.controller()->invulnerabilityCheat = true;
    // The water covers a spot where a matching house would accept the present. Ruin must win over
    // delivery within the same tick.
    Area* water = stage.addArea({-600, 0, 0}, true, 2);
    water->editorSetScale(5, 5, 1);
    Present* wet = place({-600, 0.25f, 0});
    wet->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    wet->tick(0, DT);
    EXPECT_EQ(wet->state, Present::STATE_RUINED);
    EXPECT_EQ(stage.controller()->runStats.presentsDelivered, 0);
}

TEST_F(PresentTest, RestingOnThornsIsRuinedOnceInATick) {
    stage.controller()->invulnerabilityCheat = true;
    Present* present = restingInPlay({300, 0.25f, 0});
    // The present must be lying on the ground before the thorns appear, so that it does not meet
    // them while falling.
    for (int i = 0; i < 8 && !present->getStandingOn(); ++i) {
        present->tick(0, DT);
    }
    ASSERT_NE(present->getStandingOn(), nullptr);
    Area* thorns = stage.addArea({300, 0, 0}, true, 4);
    thorns->editorSetScale(5, 5, 1);
    present->tick(0, DT);
    EXPECT_EQ(present->state, Present::STATE_RUINED);
    EXPECT_EQ(present->stateGoto, Present::STATE_RESETTING);
    // The countdown still holds its full value, so the tick that ruined the present has taken
    // nothing from it. Together with one count and one sound, this shows that the ruin was entered
    // a single time.
    EXPECT_DOUBLE_EQ(present->stateLeft, Present::RUIN_TIME);
    EXPECT_EQ(stage.controller()->runStats.presentsRuined, 1);
    EXPECT_EQ(sounds.count(u"presentRuin"), 1);
}

TEST_F(PresentTest, AFlightArcsIntoTheDoorAndShrinks) {
    Home* home = actorstage::addHome(stage, 0, {600, 60, 0}, ADDRESS);
    Present* present = place({600, 0.25f, 0});
    present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    // This tick launches the flight, which then takes 64 ticks, or one second.
    present->tick(0, DT);
    ASSERT_EQ(present->state, Present::STATE_FLYING);
    const V3 p0 = present->flightPath.start;
    const V3 target = home->local2world(home->deliveryPoint);
    for (int i = 0; i < 32; ++i) {
        present->tick(0, DT);
    }
    // Halfway through its time the present has covered three quarters of the straight line, with
    // the arc lifting it by 100, and has shrunk to 0.75.
    const V3 expected = p0 + (target - p0) * 0.75f + V3(0, 100, 0);
    EXPECT_NEAR(present->position.x, expected.x, 1e-3);
    EXPECT_NEAR(present->position.y, expected.y, 1e-3);
    EXPECT_NEAR(present->scale.x, 0.75f, 1e-4);
    EXPECT_NEAR(present->scale.y, 0.75f, 1e-4);
    for (int i = 0; i < 32; ++i) {
        present->tick(0, DT);
    }
    EXPECT_EQ(present->state, Present::STATE_DELIVERED);
    // The present is marked and not yet freed, so it can still be read here.
    EXPECT_TRUE(present->bPendingDelete);
}

TEST_F(PresentTest, TheSackFliesOntoTheSleighAndBoardsWhenItsFlightEnds) {
    Sleigh* sleigh = actorstage::addSleigh(stage, {1100, -20, 0});
    actorstage::addSleighHome(stage, {1100, -20, 0}, 7);
    Present* sack = actorstage::addSack(stage, {1100, 0.25f, 0}, 7);
    sack->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    sack->tick(0, DT);
    ASSERT_EQ(sack->state, Present::STATE_FLYING);
    // The sack aims at a point on the sleigh itself, offset from its position, although the sleigh
    // house with the same number 7 is what accepts it.
    EXPECT_EQ(sack->flightPath.target, sleigh->position + V3(-90, 175, 0));
    // After 63 of the 64 flight ticks the sack is not yet aboard; the last one puts it there.
    for (int i = 0; i < 63; ++i) {
        sack->tick(0, DT);
    }
    EXPECT_FALSE(sleigh->bHasSack);
    sack->tick(0, DT);
    EXPECT_TRUE(sleigh->bHasSack);
}

TEST_F(PresentTest, ARuinedPresentLeavesFadingDebrisAndWaitsAtItsStart) {
    stage.controller()->invulnerabilityCheat = true;
    Present* present = place({300, 200, 0});
    present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    present->setStateDelayed(Present::STATE_RUINED, 0.0);
    // In these 3 s the present passes through ruin and reset and is back at its starting point.
    // The debris is not ticked here, so its own time starts with the next loop.
    for (int i = 0; i < 192; ++i) {
        present->tick(0, DT);
    }
    EXPECT_EQ(present->state, Present::STATE_WAITING);
    EXPECT_EQ(present->physPoint.position, V3(300, 200, 0));
    const std::vector<PresentRuin*> ruins = debris();
    ASSERT_EQ(ruins.size(), 1u);
    PresentRuin* ruin = ruins[0];
    for (int i = 0; i < 192 + 32; ++i) {
        ruin->tick(0, DT);
    }
    EXPECT_EQ(ruin->state, PresentRuin::STATE_FADING);
    // The top byte of the colour is the alpha. Fading begins after 192 ticks and lasts 64, so 32
    // ticks into it the alpha is half of 255, cut down to 127.
    EXPECT_EQ(ruin->color >> 24, 127u);
    for (int i = 0; i < 32; ++i) {
        ruin->tick(0, DT);
    }
    EXPECT_TRUE(ruin->bPendingDelete);
}

TEST_F(PresentTest, AnAddressWithoutATagFrameShowsNoTag) {
    // Numbers below and above the available frames give a null skin, while the address itself is
    // kept as set and not limited to a valid frame.
    for (int address : {-1, 1000}) {
        Present* present = place({300, 0, 0}, address);
        EXPECT_EQ(present->tag.pSkin, nullptr);
        EXPECT_EQ(present->deliveryAddress, address);
    }
    EXPECT_NE(place({300, 0, 0}, 3)->tag.pSkin, nullptr);
}
