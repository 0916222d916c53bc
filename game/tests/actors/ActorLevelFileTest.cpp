/*
 * Builds the actor level in memory, loads its saved bytes into a second LevelFixture and checks
 * what arrived. The first test asks for the level with its faults, compares the file saved again
 * with the bytes it was loaded from, then counts objects by class in the controller's lists. The
 * second test builds with default options and checks the counts that the faults would raise.
 */
#include "support/ActorLevel.h"
#include "support/LevelFixture.h"
#include "support/LevelTest.h"

#include "actors/Hedgehog.h"
#include "actors/Mole.h"
#include "actors/Owl.h"
#include "actors/PathPlatform.h"
#include "actors/Present.h"
#include "actors/Rotator.h"
#include "actors/Santa.h"
#include "actors/SecretArea.h"
#include "actors/Springboard.h"
#include "actors/Sweet.h"
#include "actors/SweetPath.h"
#include "actors/Switch.h"
#include "actors/Telescope.h"
#include "actors/TriggerHint.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "util/StringUtils.h"
#include "world/BezierPath.h"

#include <vector>

namespace {

// Adds the result of isKindOf for each child, 0 or 1, so an object of a class derived from the
// record counts too.
int countOf(RyxBase* list, const RuntimeClass& record) {
    int n = 0;
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        n += static_cast<RyxBase*>(it.current)->getClass()->isKindOf(const_cast<RuntimeClass*>(&record));
    }
    return n;
}

// The building fixture ends with this call and only the bytes leave it, so a level loaded from
// them shares no object with its builder.
std::vector<uint8_t> actorLevelBytes(const ActorLevelOptions& options) {
    LevelFixture fixture;
    buildActorLevel(fixture, options);
    return fixture.save();
}

class ActorLevelFileTest : public LevelTest {};

// Loaded for editing and saved again, the level (with its faults: every class of the scenes) is the
// same file; the sweet path saved no sweets, the lone sweet only.
TEST_F(ActorLevelFileTest, TheSceneLevelRoundTripsByteForByte) {
    const std::vector<uint8_t> bytes = actorLevelBytes({{-3100, 0, 0}, true});
    LevelFixture loaded(bytes);
    EXPECT_EQ(loaded.save(), bytes);
    GameController& GC = loaded.controller();
    RyxBase* objects = GC.objectList;
    const std::vector<std::pair<const RuntimeClass*, int>> expected = {
        {&Springboard::classRecord, 1},  {&Switch::classRecord, 1},    {&TriggerHint::classRecord, 2},
        {&Telescope::classRecord, 1},    {&SweetPath::classRecord, 1}, {&BezierPath::classRecord, 3},
        {&PathPlatform::classRecord, 2}, {&Owl::classRecord, 1},       {&Mole::classRecord, 2},
        {&Rotator::classRecord, 1},      {&Hedgehog::classRecord, 1}};
    for (const auto& [record, count] : expected) {
        EXPECT_EQ(countOf(objects, *record), count) << wideToUtf8(record->getName());
    }
    EXPECT_EQ(countOf(GC.secretList, SecretArea::classRecord), 1);
    // Stops the test on a wrong count, because the next check casts firstChild to Sweet and reads
    // through it.
    ASSERT_EQ(countOf(GC.sweetList, Sweet::classRecord), 1);
    EXPECT_EQ(static_cast<Sweet*>(GC.sweetList->firstChild)->type, Sweet::kindCount() - 1);
    EXPECT_EQ(countOf(GC.presentList, Present::classRecord), 1);
    EXPECT_NEAR(loaded.santa().physPoint.position.x, -3100, 1e-3);
}

// Without faults, nothing of them; the hero at the origin.
TEST_F(ActorLevelFileTest, ThePlainLevelHasNoFaultyObjects) {
    LevelFixture loaded(actorLevelBytes({}));
    RyxBase* objects = loaded.controller().objectList;
    EXPECT_EQ(countOf(objects, Hedgehog::classRecord), 0);
    // The plain level has one mole and one path platform of its own; the faults bring each count
    // to two.
    EXPECT_EQ(countOf(objects, Mole::classRecord), 1);
    EXPECT_EQ(countOf(objects, PathPlatform::classRecord), 1);
    EXPECT_NEAR(loaded.santa().physPoint.position.x, 0, 1e-6);
}

} // namespace
