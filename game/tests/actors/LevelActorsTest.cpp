/*
 * Checks Santa, the trigger and the sleigh in a small stage built by the actorstage helpers. The
 * first test saves a stage, loads the bytes into another and looks at both the saved bytes and the
 * state that the objects have after loading. The second moves Santa around a trigger that counts
 * its callbacks and compares them with the changes of bHeroInside.
 */
#include "support/ActorTest.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "actors/Trigger.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"

#include <algorithm>

namespace {

class LevelActorsTest : public ActorTest {};

RyxBase* firstChild(RyxBase* list) {
    return static_cast<RyxBase*>(list->firstChild);
}

// Returns the place of the uid in the draw order, or -1 when it is not there.
int indexIn(const std::vector<int32_t>& order, int32_t uid) {
    const auto found = std::find(order.begin(), order.end(), uid);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

} // namespace

TEST_F(LevelActorsTest, SantaTriggerAndSleighLoadBackUnchangedAndAlive) {
    std::vector<uint8_t> bytes;
    {
        // The inner scope destroys the first stage before the second is made, so nothing but the
        // bytes passes between them.
        WorldStage stage;
        actorstage::addSanta(stage, {0, 200, 0});
        actorstage::addTrigger(stage, {-300, 0, 0})->triggerRadius = 75.0f;
        actorstage::addSleigh(stage, {200, 200, 0});
        bytes = stage.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    EXPECT_EQ(loaded.save(), bytes);
    GameController* GC = loaded.controller();

    auto* santa = dynamic_cast<Santa*>(firstChild(GC->santaList));
    ASSERT_NE(santa, nullptr);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    EXPECT_EQ(santa->respawnPoint, V3(0, 200, 0));
    EXPECT_EQ(santa->physPointOffset, V3(0, 40, 0));
    EXPECT_FLOAT_EQ(santa->collisionSensitivity, 0.6f);
    EXPECT_TRUE(santa->bUndeletable && santa->bUnduplicatable);

    auto* sleigh = dynamic_cast<Sleigh*>(firstChild(GC->sleighList));
    ASSERT_NE(sleigh, nullptr);
    EXPECT_EQ(sleigh->material, Sleigh::MATERIAL_WOOD);
    ASSERT_NE(sleigh->pHull, nullptr);
    // The outline is an open chain: six vertices joined by five segments, one fewer than a closed
    // outline would have.
    EXPECT_EQ(sleigh->pHull->vertices.countChildren(), 6);
    EXPECT_EQ(sleigh->pHull->segments.countChildren(), 5);
    ZynObject* back = sleigh->getSleighBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pLevelList, GC->objectList);
    const std::vector<int32_t> order = loaded.drawOrder();
    // The sleigh's back must come directly before Santa in the draw order, with no object between
    // them.
    EXPECT_EQ(indexIn(order, back->objectUID) + 1, indexIn(order, santa->objectUID));

    Trigger* trigger = nullptr;
    for (ChildIterator it(GC->objectList, 0); !it.bDone; it.next()) {
        auto* object = static_cast<RyxBase*>(it.current);
        // Compares the class record itself, so an object of a class derived from Trigger is passed
        // over.
        if (object->getClass() == &Trigger::classRecord) {
            trigger = static_cast<Trigger*>(object);
        }
    }
    ASSERT_NE(trigger, nullptr);
    EXPECT_FLOAT_EQ(trigger->triggerRadius, 75.0f);
}

TEST_F(LevelActorsTest, TriggerZoneIsStrictOverXYZAndCallsOncePerChange) {
    // Replaces both callbacks with counters; it declares no class record of its own, so the engine
    // sees it as a Trigger.
    struct CountingTrigger : Trigger {
        int enters = 0;
        int leaves = 0;
        void onTriggerEnter() override { ++enters; }
        void onTriggerLeave() override { ++leaves; }
    };
    WorldStage stage;
    Santa* santa = actorstage::addSanta(stage, {0, 0, 0});
    auto* trigger = new CountingTrigger;
    stage.server->registerObject(trigger, 0);
    trigger->construct();
    trigger->rpcNetPostReplicate();
    stage.controller()->objectList->rpcAddChild(trigger);

    // The zone's radius here is 90 and the border is outside. (54, 72) lies exactly on it, as 54^2
    // + 72^2 = 8100 = 90^2, while (54, 71.99) is just inside. The last two cases show that z
    // counts as well.
    const struct {
        V3 offset;
        bool bInside;
    } cases[] = {{{89.99f, 0, 0}, true}, {{90, 0, 0}, false},  {{54, 71.99f, 0}, true},
                 {{54, 72, 0}, false},   {{0, 0, -90}, false}, {{0, 0, -89.9f}, true}};
    int expectedEnters = 0;
    int expectedLeaves = 0;
    for (const auto& c : cases) {
        // Read before the ticks, since they overwrite the flag that the expected counts are worked
        // out from.
        const bool bWasInside = trigger->bHeroInside;
        santa->position = trigger->position + c.offset;
        trigger->tick(0, 1.0 / 64);
        // The second tick at the same place must not call anything again; a callback on every tick
        // inside would make the counts too high.
        trigger->tick(0, 1.0 / 64);
        EXPECT_EQ(trigger->bHeroInside, c.bInside) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
        expectedEnters += c.bInside && !bWasInside;
        expectedLeaves += !c.bInside && bWasInside;
    }
    EXPECT_EQ(trigger->enters, expectedEnters);
    EXPECT_EQ(trigger->leaves, expectedLeaves);
}
