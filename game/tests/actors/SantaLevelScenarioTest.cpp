/*
 * Plays whole stretches of a level with scripted keys and checks where Santa, the presents and the
 * score end up. The fixture's constructor builds the level, and frame() then advances it by one
 * tick: it sets the keys, picks the use candidate if UP was just hit, and ticks the lists. The
 * tests share the counter tick, which holds the frames already played, so they choose keys by tick
 * + 1 and check results by tick. States that pass during play are caught by noting the first frame
 * that shows them, with -1 meaning not seen.
 */
#include "support/ActorTest.h"
#include "support/SoundLog.h"

#include "actors/Checkpoint.h"
#include "actors/Pocket.h"
#include "actors/Present.h"
#include "actors/PresentRuin.h"
#include "actors/Santa.h"
#include "actors/SantaPocketTable.h"
#include "actors/Sleigh.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "support/TestClock.h"
#include "support/TestKeys.h"
#include "world/Area.h"
#include "world/HullSegment.h"

#include <set>

namespace {

constexpr int SCENARIO_KEY_UP = 45;
constexpr int SCENARIO_KEY_FIRE = 57;
constexpr int SCENARIO_SNOW = 5;
constexpr int SCENARIO_WOOD = 3;

// The level of the actor scenarios on the world's stage, the controller playing: snow on both sides of
// the sleigh's gap, a wooden block, presents #1 and #2, house #1, water, a save point, thorns, the
// sleigh with its house #7 and the sack. Each frame the UP key picks the use candidate as the level
// controller does, then the lists tick in the game layer's order.
class SantaLevelScenarioTest : public ActorTest {
  protected:
    SantaLevelScenarioTest() {
        GameController* GC = stage.controller();
        actorstage::addBox(stage, -1600, -100, 1010, 0, SCENARIO_SNOW);
        actorstage::addBox(stage, 1190, -100, 1600, 0, SCENARIO_SNOW);
        actorstage::addBox(stage, 450, 0, 650, 100, SCENARIO_WOOD);
        santa = actorstage::addSanta(stage, {0, 0, 0});
        // The presents lie at equal distances on either side of Santa's start, so the same UP hit
        // at frame 18 takes the first on the way right and the second on the way left.
        first = actorstage::addPresent(stage, 0, {100, 0, 0}, 1);
        actorstage::addHome(stage, 0, {300, 60, 0}, 1);
        second = actorstage::addPresent(stage, 1, {-100, 0, 0}, 2);
        addArea(2, -450, -250, -50, 250);
        checkpoint = addSavePoint({-650, 40, 0});
        addArea(4, -1250, -850, -50, 150);
        sleigh = actorstage::addSleigh(stage, {1100, -20, 0});
        actorstage::addSleighHome(stage, {1100, -20, 0}, 7);
        sack = actorstage::addSack(stage, {1400, 0, 0}, 7);
        GC->playingArea = {-1600, 1600, 1600, -500};
        GC->runStats.presentsNeeded = 1;
        GC->state = GameController::STATE_PLAYING;
        releaseKeys();
    }

    void addArea(int kind, float left, float right, float bottom, float top) {
        Area* area = stage.addArea({(left + right) / 2, (bottom + top) / 2, 0}, true, kind);
        // Scale is the wanted size over the skin's own size. The water's edges -450, -250, -50 and
        // 250 give a centre of (-350, 100) and a size of 200 by 300 to divide by the skin's.
        area->editorSetScale((right - left) / area->pSkin->width, (top - bottom) / area->pSkin->height, 1);
    }

    Checkpoint* addSavePoint(V3 boundsCentre) {
        auto* plant = new Checkpoint;
        stage.server->registerObject(plant, 0);
        plant->construct(FIND_RESOURCE(Quad, u"homes:4"));
        plant->bSaveSnapshot = true;
        plant->rpcNetPostReplicate();
        plant->rpcNetPostReplicateGlobal();
        stage.controller()->objectList->rpcAddChild(plant);
        // The bounds' centre need not be the object's position, so the object is placed once to
        // measure the offset and then again to cancel it. If the centre came out at (-650, 50) for
        // a wanted (-650, 40), the shift would be (0, -10) and the final position (-650, 30).
        plant->editorSetPosition(boundsCentre.x, boundsCentre.y, 0);
        const V3 shift = boundsCentre - plant->boundsCentre;
        plant->editorSetPosition(boundsCentre.x + shift.x, boundsCentre.y + shift.y, 0);
        return plant;
    }

    // The keys down in the frame (1-based); the UP key's hit chooses the use candidate.
    void frame(const std::set<int>& keysDown) {
        nextFrame();
        ++tick;
        RyxInput& keys = input();
        // The old keys must be copied before the array is cleared, since a hit is told from a held
        // key by comparing the two frames.
        keys.previousKeys = keys.keys;
        keys.keys.fill(0);
        for (int code : keysDown) {
            keys.keys[static_cast<size_t>(code)] = 0x80;
        }
        GameController* GC = stage.controller();
        // A candidate lasts for one frame only, and chooseCandidate() relies on the priority
        // starting at zero.
        GC->useCandidate.link(nullptr);
        GC->useCandidatePriority = 0;
        if (keys.isKeyHit(SCENARIO_KEY_UP)) {
            chooseCandidate();
        }
        // Time moves on before the lists tick, so the first frame runs at DT and not at zero.
        time += DT;
        for (ChildIterator it(GC->contextGame, 0); !it.bDone; it.next()) {
            static_cast<RyxBase*>(it.current)->tick(time, DT);
        }
    }

    // The highest priority wins and the smaller distance breaks a tie; on equal distance the
    // object met first stays. With priority 2 at distance 50 held, priority 2 at 30 replaces it,
    // but priority 1 at 5 does not. An object must have a priority above zero to be chosen first,
    // because best also starts at zero.
    void chooseCandidate() {
        GameController* GC = stage.controller();
        float best = 0;
        for (RyxBase* list : {GC->objectList, GC->presentList, GC->santaList}) {
            for (ChildIterator it(list, 0); !it.bDone; it.next()) {
                auto* object = dynamic_cast<ZynObject*>(static_cast<RyxBase*>(it.current));
                int priority = 0;
                float distance = 0;
                if (!object ||
                    !object->queryUsable(santa->position.x, santa->position.y, 0, &priority, &distance)) {
                    continue;
                }
                if (priority > GC->useCandidatePriority ||
                    (priority == GC->useCandidatePriority && distance < best)) {
                    GC->useCandidate.link(object);
                    GC->useCandidatePriority = priority;
                    best = distance;
                }
            }
        }
    }

    bool inPresentList(Present* present) {
        for (ChildIterator it(stage.controller()->presentList, 0); !it.bDone; it.next()) {
            if (it.current == present) {
                return true;
            }
        }
        return false;
    }

    WorldStage stage;
    SoundLog sounds;
    Santa* santa = nullptr;
    Present* first = nullptr;
    Present* second = nullptr;
    Present* sack = nullptr;
    Checkpoint* checkpoint = nullptr;
    Sleigh* sleigh = nullptr;
    double time = 0;
    // Frames played so far; frame() raises it before anything ticks.
    int tick = 0;
};

} // namespace

// FIRE stays down from frame 56 to 110, through the landing on the block. A second jump from the
// block's top at 100 would go well above 150, so the highest point also shows that a held key
// jumps once.
TEST_F(SantaLevelScenarioTest, AJumpOntoTheWoodenBlockAndDownAgain) {
    float highest = 0;
    int onBlock = -1;
    while (tick < 150) {
        std::set<int> keys = {KEY_RIGHT};
        if (tick + 1 >= 56 && tick + 1 <= 110) {
            keys.insert(SCENARIO_KEY_FIRE);
        }
        frame(keys);
        highest = std::max(highest, santa->physPoint.position.y);
        // Standing alone is also true on the snow at height 0, so the height tells the block from
        // the ground.
        if (onBlock < 0 && santa->getStandingOn() && santa->physPoint.position.y > 99) {
            onBlock = tick;
            EXPECT_NEAR(santa->physPoint.position.y, 100, 1e-3);
        }
    }
    EXPECT_NEAR(highest, 150, 1e-3);
    EXPECT_GT(onBlock, 56);
    EXPECT_EQ(santa->jumpCount, 0);
    EXPECT_NEAR(santa->physPoint.position.y, 0, 1e-3);
}

TEST_F(SantaLevelScenarioTest, APresentCarriedToItsHouseIsDeliveredAndSantaReachesTheSeat) {
    int delivered = -1;
    while (tick < 188) {
        std::set<int> keys;
        if (tick + 1 <= 178) {
            keys.insert(KEY_RIGHT);
        }
        // UP is down for a single frame, and the present must be in the pocket by the end of that
        // same frame.
        if (tick + 1 == 18) {
            keys.insert(SCENARIO_KEY_UP);
        }
        if (tick + 1 == 56) {
            keys.insert(SCENARIO_KEY_FIRE);
        }
        frame(keys);
        if (tick == 18) {
            EXPECT_EQ(santa->getPocket(kSantaRightPocket)->getCargo(), first);
        }
        if (delivered < 0 && first->state == Present::STATE_FLYING) {
            delivered = tick;
        }
    }
    // The delivery has to come after the pick-up at 18 and before the jump at 56; a present that
    // never flew leaves -1 and stops the test here.
    ASSERT_GT(delivered, 18);
    EXPECT_LE(delivered, 54);
    EXPECT_EQ(stage.controller()->runStats.presentsDelivered, 1);
    EXPECT_EQ(stage.controller()->runStats.points, 10000);
    EXPECT_EQ(sounds.count(u"stardust"), 1);
    EXPECT_FALSE(inPresentList(first));
    // Falling into the seat at 188; landed a few ticks later.
    for (int i = 0; i < 4 && !santa->getStandingOn(); ++i) {
        frame({});
    }
    ASSERT_NE(santa->getStandingOn(), nullptr);
    EXPECT_EQ(santa->getStandingOn()->pHull, sleigh->pHull);
}

TEST_F(SantaLevelScenarioTest, APresentCarriedIntoWaterIsRuinedAndWaitsAtItsPlaceAgain) {
    int ruined = -1;
    while (tick < 240) {
        std::set<int> keys;
        if (tick + 1 <= 60) {
            keys.insert(KEY_LEFT);
        }
        if (tick + 1 == 18) {
            keys.insert(SCENARIO_KEY_UP);
        }
        frame(keys);
        if (tick == 18) {
            EXPECT_EQ(santa->getPocket(kSantaRightPocket)->getCargo(), second);
        }
        // The ruin has to be caught while it lasts, because by frame 240 the present is waiting at
        // (-100, 0) again.
        if (ruined < 0 && second->state == Present::STATE_RUINED) {
            ruined = tick;
        }
    }
    EXPECT_GT(ruined, 18);
    EXPECT_LE(ruined, 45);
    EXPECT_EQ(second->state, Present::STATE_WAITING);
    EXPECT_NEAR(second->physPoint.position.x, -100, 1e-3);
    EXPECT_NEAR(second->physPoint.position.y, 0, 1e-3);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    EXPECT_EQ(stage.controller()->runStats.presentsRuined, 1);
    EXPECT_EQ(stage.controller()->runStats.livesLost, 0);
}

// LEFT is held for all 600 frames, so after returning to the save point Santa walks into the
// thorns a second time. The progress sound must still be heard only once.
TEST_F(SantaLevelScenarioTest, ThornsKillAndSantaReturnsToTheSavePoint) {
    int death = -1;
    int secondDeath = -1;
    while (tick < 600) {
        frame({KEY_LEFT});
        if (death < 0 && santa->state == Santa::STATE_DYING) {
            // Only deaths more than 256 frames after the first count as the second, which keeps
            // the first dying spell from being counted twice.
            death = tick;
        } else if (death > 0 && secondDeath < 0 && tick > death + 256 && santa->state == Santa::STATE_DYING) {
            secondDeath = tick;
        }
        if (death > 0 && tick == death + 256) {
            EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
            EXPECT_NEAR(santa->physPoint.position.x, -650, 1.0);
        }
    }
    ASSERT_GT(death, 0);
    EXPECT_EQ(sounds.count(u"saveProgress"), 1);
    EXPECT_GE(secondDeath, death + 256);
    EXPECT_EQ(stage.controller()->runStats.livesLost, 2);
}
