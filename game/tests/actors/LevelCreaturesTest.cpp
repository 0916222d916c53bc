/*
 * Checks the path followers, rotator, mole, owl and reindeer as level data and in the editor. The
 * first test compares the property names each class adds, in order, with fixed lists. The second
 * saves a stage of creatures set to chosen values, loads it and checks the bytes, the links and
 * the state worked out on loading. The third ticks creatures in edit mode and expects position,
 * rotation, state and the random generator to stay as they were.
 */
#include "actors/Firefly.h"
#include "actors/Hedgehog.h"
#include "actors/Mole.h"
#include "actors/Owl.h"
#include "actors/PathPlatform.h"
#include "actors/Reindeer.h"
#include "actors/Rotator.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "object/Property.h"
#include "object/PropertyContainer.h"
#include "support/CreatureTest.h"
#include "util/Random.h"
#include "world/BezierPath.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Lists the names that an object adds beyond those of a plain ZynObject. It counts the plain
// object's properties and skips that many from the front, which works only while a class calls its
// base's addPropertiesTo before adding its own.
std::vector<std::u16string> ownPropertyNames(RyxBase& object) {
    PropertyContainer list(u"", 0);
    object.addPropertiesTo(&list);
    ZynObject plain;
    PropertyContainer baseList(u"", 0);
    plain.addPropertiesTo(&baseList);
    std::vector<std::u16string> names;
    int index = 0;
    const int baseCount = baseList.countChildren();
    for (BasicLink* node = list.firstChild; node; node = node->next) {
        // The index advances on skipped nodes too: with a baseCount of 10, nodes 0 to 9 are
        // dropped and node 10 is the first one kept.
        if (index++ >= baseCount) {
            names.push_back(static_cast<Property*>(node)->getName());
        }
    }
    return names;
}

// Returns the first child that is a T or derived from it, or null. Where a list holds several
// matches, the order of adding decides which one is found.
template <class T> T* findIn(RyxBase* list) {
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        if (auto* found = dynamic_cast<T*>(static_cast<RyxBase*>(it.current))) {
            return found;
        }
    }
    return nullptr;
}

class LevelCreaturesTest : public CreatureTest {};

TEST_F(LevelCreaturesTest, PropertyListsFollowTheLevelFormat) {
    // The vectors are compared element by element, so a property moved to another place fails just
    // like one that is missing or renamed.
    const std::vector<std::u16string> follower = {u"pPath",     u"pTerrain",   u"pathAlpha",
                                                  u"pathSpeed", u"pathDir",    u"bSinusoidal",
                                                  u"bOnceOnly", u"bActivated", u"endpointDelay"};
    // The platform's own three names follow the follower's nine, as its base adds its properties
    // first.
    std::vector<std::u16string> platform = follower;
    platform.insert(platform.end(), {u"bActivatedByTouch", u"orientationEnum", u"maxBankAngle"});
    PathFollower plainFollower;
    PathPlatform pathPlatform;
    Firefly firefly;
    Hedgehog hedgehog;
    Rotator rotator;
    Mole mole;
    Owl owl;
    Reindeer reindeer;
    EXPECT_EQ(ownPropertyNames(plainFollower), follower);
    EXPECT_EQ(ownPropertyNames(pathPlatform), platform);
    // Firefly and Hedgehog add no property beyond the follower's; Owl and Reindeer below add none
    // even to ZynObject's.
    EXPECT_EQ(ownPropertyNames(firefly), follower);
    EXPECT_EQ(ownPropertyNames(hedgehog), follower);
    EXPECT_EQ(ownPropertyNames(rotator),
              (std::vector<std::u16string>{u"angle1", u"angle2", u"rotatorAlpha", u"rotatorSpeed",
                                           u"rotatorDir", u"bSinusoidal", u"bOnceOnly", u"bActivated",
                                           u"endpointDelay", u"bActivatedByTouch"}));
    EXPECT_EQ(ownPropertyNames(mole), (std::vector<std::u16string>{u"inTime", u"outTime", u"initialDelay"}));
    EXPECT_TRUE(ownPropertyNames(owl).empty());
    EXPECT_TRUE(ownPropertyNames(reindeer).empty());
}

TEST_F(LevelCreaturesTest, EveryCreatureLoadsBackUnchanged) {
    // The platform and the hedgehog both link to this one path, so the file has to carry a
    // reference shared by two objects.
    BezierPath* path = addPath({-1000, 100, 0}, {{{0, 0, 0}, {0, 50, 0}}, {{0, 150, 0}, {0, 50, 0}}});
    auto* platform = new PathPlatform;
    platform->pPath.link(path);
    platform->shuttle.alpha = 0.25f;
    platform->shuttle.bOnceOnly = true;
    platform->shuttle.endpointDelay = 1.5;
    platform->orientationEnum = PathPlatform::ORIENTATION_BANKED;
    place(platform, {-1000, 100, 0});
    auto* hedgehog = new Hedgehog;
    hedgehog->pPath.link(path);
    hedgehog->shuttle.dir = -1;
    place(hedgehog, {-900, 0, 0});
    place(new Firefly, {-800, 300, 0});
    auto* rotator = new Rotator;
    rotator->angle1 = 0.5f;
    rotator->bActivatedByTouch = true;
    place(rotator, {-700, 200, 0});
    auto* mole = new Mole;
    // Delays, angles and flags are given chosen values so that the checks after loading have
    // something definite to find.
    mole->initialDelay = 0.75;
    mole->outTime = 3.0;
    place(mole, {-600, 0, 0});
    place(new Owl, {-500, 200, 0});
    place(new Reindeer, {-400, 0, 0});
    const std::vector<uint8_t> bytes = stage.save();

    WorldStage loaded(true);
    loaded.load(bytes);
    EXPECT_EQ(loaded.save(), bytes);
    RyxBase* objects = loaded.controller()->objectList;
    auto* loadedPlatform = findIn<PathPlatform>(objects);
    ASSERT_NE(loadedPlatform, nullptr);
    // The link must lead to the path object in the loaded stage's own list, not merely be set.
    EXPECT_EQ(dynamic_cast<BezierPath*>(loadedPlatform->pPath.target), findIn<BezierPath>(objects));
    EXPECT_EQ(loadedPlatform->shuttle.alpha, 0.25f);
    // endCountdown is not among the saved properties; after loading it must start from the
    // endpointDelay of 1.5.
    EXPECT_EQ(loadedPlatform->shuttle.endCountdown, 1.5);
    EXPECT_EQ(loadedPlatform->orientationEnum, PathPlatform::ORIENTATION_BANKED);
    EXPECT_EQ(findIn<Hedgehog>(objects)->shuttle.dir, -1);
    // The rotation follows from the loaded angles: the rotator stands at its angle1 of 0.5 before
    // any tick.
    EXPECT_EQ(findIn<Rotator>(objects)->rotation.z, 0.5f);
    EXPECT_EQ(findIn<Mole>(objects)->outTime, 3.0);
    // The mole has not ticked yet, so its next state must already have been chosen by loading:
    // down.
    EXPECT_EQ(findIn<Mole>(objects)->stateGoto, Mole::STATE_DOWN);
    EXPECT_EQ(findIn<Owl>(objects)->state, Owl::STATE_SITTING);
    EXPECT_EQ(findIn<Reindeer>(objects)->state, Reindeer::STATE_EYES_OPEN);
}

TEST_F(LevelCreaturesTest, InEditModeNothingMovesOrDraws) {
    // Edit mode is entered before the creatures are made, so they are also placed under it.
    stage.enterEditMode();
    BezierPath* path = addPath({-1000, 100, 0}, {{{0, 0, 0}, {0, 50, 0}}, {{0, 150, 0}, {0, 50, 0}}});
    // Makers rather than finished objects, so each creature is created only when its turn comes,
    // just before it is placed and ticked.
    const std::function<ZynObject*()> makers[] = {[&] {
                                                      auto* platform = new PathPlatform;
                                                      platform->pPath.link(path);
                                                      return platform;
                                                  },
                                                  [&] {
                                                      auto* hedgehog = new Hedgehog;
                                                      hedgehog->pPath.link(path);
                                                      return hedgehog;
                                                  },
                                                  [] { return new Rotator; },
                                                  [] { return new Mole; },
                                                  [] { return new Owl; },
                                                  [] { return new Reindeer; }};
    for (const auto& make : makers) {
        // The place is far from the path at x = -1000, so a follower that took its position from
        // the path would visibly jump.
        ZynObject* object = place(make(), {300, 300, 0});
        // Taken after placing, so whatever placing sets up is part of the starting values and does
        // not count as movement.
        const V3 rotation = object->rotation;
        const int32_t state = object->state;
        // A single random draw changes this state, so comparing it also catches a draw that has no
        // visible effect on the creature.
        const uint32_t random = randomState;
        for (int tick = 0; tick < 64; ++tick) {
            // Frame and time both advance as in play, so a creature standing still cannot be put
            // down to a stopped clock.
            nextFrame();
            time += DT;
            object->tick(time, DT);
        }
        EXPECT_EQ(object->position, V3(300, 300, 0));
        EXPECT_EQ(object->rotation, rotation);
        EXPECT_EQ(object->state, state);
        EXPECT_EQ(randomState, random);
    }
}

} // namespace
