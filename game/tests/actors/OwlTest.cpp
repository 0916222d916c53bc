/*
 * Checks the owl's attack on Santa and on presents, the feathers it sheds, its pause afterwards
 * and its hooting. The attack tests share one setup that seeds the random generator just before
 * the deciding tick, so feather values can be compared with fixed numbers. Most tests tick the owl
 * directly, passing the clock time and the step DT, and then read the state of the owl, its target
 * and the controller's effects list.
 */
#include "actors/Owl.h"
#include "actors/CreatureWatch.h"
#include "actors/Feather.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "app/MyGlobal.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "support/CreatureTest.h"
#include "support/TestTolerances.h"
#include "util/Random.h"

#include <cmath>
#include <vector>

namespace {

class OwlTest : public CreatureTest {
  protected:
    // Also enters the owl in the ticked list, so tickFrames advances it; tests that call tick
    // themselves do not depend on that.
    Owl* addOwl(V3 position) {
        Owl* owl = place(new Owl, position);
        ticked.push_back(owl);
        return owl;
    }

    // Feathers share the background effects list with other objects, so the dynamic_cast picks
    // them out. List order is kept, which lets a test speak of the first and the last feather.
    std::vector<Feather*> feathers() const {
        std::vector<Feather*> list;
        for (ChildIterator it(stage.controller()->bgEffectsList, 0); !it.bDone; it.next()) {
            if (auto* feather = dynamic_cast<Feather*>(static_cast<RyxBase*>(it.current))) {
                list.push_back(feather);
            }
        }
        return list;
    }

    // The owl over Santa, attacking in its first tick with the generator at seed 0.
    Owl* attackWithSeedZero() {
        // Seeding follows placement and nextFrame, so whatever those draw cannot shift the
        // expected numbers. The fixture's time is passed on as time + DT but is not itself
        // advanced.
        Owl* owl = addOwl(santa->position);
        nextFrame();
        seedRandomGenerator(0);
        owl->tick(time + DT, DT);
        return owl;
    }
};

// The numbers depend on the order of the random draws as well as on the seed: an extra draw before
// the feathers, or a changed order within them, alters them. Checking the fifth feather too shows
// that the whole sequence holds.
TEST_F(OwlTest, AttackShedsFiveFeathersDrawnAfterTheSound) {
    Owl* owl = attackWithSeedZero();
    EXPECT_EQ(owl->state, Owl::STATE_ATTACKING);
    EXPECT_EQ(santa->state, Santa::STATE_DYING);
    EXPECT_EQ(sounds.count(u"owlAttack"), 1);
    const std::vector<Feather*> shed = feathers();
    ASSERT_EQ(shed.size(), 5u);
    const Feather& first = *shed[0];
    const V3 flight = first.end - first.start;
    EXPECT_NEAR(std::sqrt(flight.squaredLength()), 67.667389f, 1e-3);
    EXPECT_NEAR(std::atan2(flight.y, flight.x), 2.588880f, TOLERANCE);
    EXPECT_NEAR(first.lifetime, 1.555779, 1e-5);
    EXPECT_NEAR(first.swayRate, 3.270233, 1e-5);
    EXPECT_NEAR(first.swayPhase, 1.131023, 1e-5);
    EXPECT_NEAR(first.size, 1.051056f, 1e-5);
    EXPECT_NEAR(first.spinRate, 2.148636f, 1e-5);
    EXPECT_NEAR(first.spinPhase, 0.467102f, 1e-5);
    const V3 last = shed[4]->end - shed[4]->start;
    EXPECT_NEAR(std::sqrt(last.squaredLength()), 153.878021f, 1e-3);
}

TEST_F(OwlTest, TheWatchHearsOfTheKillAndEachFeather) {
    struct Recorder : CreatureWatch {
        std::vector<ZynObject*> killers;
        std::vector<float> speeds;
        void onKill(ZynObject& creature) override { killers.push_back(&creature); }
        // The reported speed equals the distance from the feather's start to its end, which the
        // expectation checks for each call.
        void onFeather(ZynObject&, float speed, float, const Feather& feather) override {
            const V3 flight = feather.end - feather.start;
            EXPECT_NEAR(std::sqrt(flight.squaredLength()), speed, 1e-3);
            speeds.push_back(speed);
        }
    } recorder;
    setCreatureWatch(&recorder);
    Owl* owl = attackWithSeedZero();
    // The recorder is a local object, so the watch is cleared before it goes out of scope.
    setCreatureWatch(nullptr);
    EXPECT_EQ(recorder.killers, std::vector<ZynObject*>{owl});
    ASSERT_EQ(recorder.speeds.size(), 5u);
    EXPECT_NEAR(recorder.speeds[0], 67.667389f, 1e-3);
}

TEST_F(OwlTest, SitsAgainAfterASecondAndIgnoresEverythingMeanwhile) {
    Owl* owl = attackWithSeedZero();
    // The first attack left Santa dying. He is made alive and vulnerable again, so that his
    // survival below shows the owl ignoring him and not his being protected.
    santa->setStateDelayed(Santa::STATE_ALIVE, 0.0);
    santa->blinkTime = 0.0;
    santa->stunTime = 0.0;
    Present* present = addPresentInPlay(owl->position);
    // 63 ticks are 63/64 s, one tick short of the second for which the owl ignores everything.
    for (int tick = 0; tick < 63; ++tick) {
        nextFrame();
        time += DT;
        owl->tick(time, DT);
    }
    EXPECT_EQ(owl->state, Owl::STATE_ATTACKING);
    EXPECT_EQ(present->state, Present::STATE_IN_PLAY);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
    // Sitting again after one second, it finds the present at once.
    santa->stunTime = 10.0;
    // Santa's stun keeps him out of reach in this tick, so the present alone sets off the second
    // attack. A timeInState of 0.0 shows that the attack state was entered afresh.
    nextFrame();
    time += DT;
    owl->tick(time, DT);
    EXPECT_EQ(present->state, Present::STATE_RUINED);
    EXPECT_EQ(owl->state, Owl::STATE_ATTACKING);
    EXPECT_EQ(owl->timeInState, 0.0);
    EXPECT_EQ(sounds.count(u"owlAttack"), 2);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
}

TEST_F(OwlTest, NeitherAttacksWhenSantaCannotBeHurtNorOffTheView) {
    // Ten ticks are about 0.16 s, far less than the 5 s of stun. Afterwards Santa is vulnerable
    // and a present lies at hand, so being out of view is all that holds the owl back.
    santa->stunTime = 5.0;
    Owl* owl = addOwl(santa->position);
    tickFrames(10);
    EXPECT_EQ(owl->state, Owl::STATE_SITTING);
    santa->stunTime = 0.0;
    owl->bVisible = false;
    Present* present = addPresentInPlay(owl->position);
    nextFrame();
    owl->tick(time + DT, DT);
    EXPECT_EQ(owl->state, Owl::STATE_SITTING);
    EXPECT_EQ(present->state, Present::STATE_IN_PLAY);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
}

TEST_F(OwlTest, NoFeathersAtLowDetail) {
    ScopedDataHome home;
    MyGlobal application;
    // The global pointer refers to a local object and is reset right after the attack, before that
    // object is destroyed.
    global = &application;
    application.configuration.detail = 0;
    Owl* owl = attackWithSeedZero();
    global = nullptr;
    EXPECT_EQ(owl->state, Owl::STATE_ATTACKING);
    EXPECT_TRUE(feathers().empty());
}

TEST_F(OwlTest, HootsEveryFiveToTenSecondsWhereverItIs) {
    Owl* owl = addOwl({-1500, 300, 0});
    owl->bVisible = false;
    std::vector<double> hootTimes;
    // A hoot is recognised by the change of nextHootTime. With gaps of at most 10 s plus one tick,
    // 40 s hold at least four: by about 0, 10, 20 and 30 s.
    double scheduled = owl->nextHootTime;
    for (int tick = 1; tick <= 64 * 40; ++tick) {
        nextFrame();
        time += DT;
        owl->tick(time, DT);
        if (owl->nextHootTime != scheduled) {
            hootTimes.push_back(time);
            scheduled = owl->nextHootTime;
        }
    }
    ASSERT_GE(hootTimes.size(), 4u);
    EXPECT_EQ(hootTimes[0], DT);
    for (size_t i = 1; i < hootTimes.size(); ++i) {
        EXPECT_GT(hootTimes[i] - hootTimes[i - 1], 5.0);
        // A hoot that falls due between two ticks waits for the later one, hence the extra DT.
        EXPECT_LE(hootTimes[i] - hootTimes[i - 1], 10.0 + DT);
    }
}

TEST_F(OwlTest, FeatherFliesOutFallsSwaysAndShrinks) {
    // Seeding comes first because the feather's random values must be fixed before the expected
    // position and scale can hold.
    seedRandomGenerator(0);
    Feather feather({0, 0, 0}, 0.0f, 100.0f);
    feather.tick(1.4, 1.4);
    EXPECT_NEAR(feather.position.x, 93.4603f, 1e-3);
    EXPECT_NEAR(feather.position.y, -89.6f, 1e-3);
    EXPECT_NEAR(feather.scale.x, 0.454715f, 1e-3);
    EXPECT_FALSE(feather.bPendingDelete);
    feather.tick(3.1, 1.7);
    // The feather is only marked for deletion, so a stack object can be ticked to its end and
    // still be read.
    EXPECT_TRUE(feather.bPendingDelete);
}

} // namespace
