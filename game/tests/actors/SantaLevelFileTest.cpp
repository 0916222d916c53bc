/*
 * Saves the scenario level, loads it and saves it again, expecting identical bytes, then checks
 * the loaded content. Equal bytes alone would not show that the level holds the right objects,
 * hence the counts and positions.
 */
#include "support/LevelFixture.h"
#include "support/LevelTest.h"
#include "support/SantaLevel.h"

#include "actors/Present.h"
#include "actors/Santa.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

namespace {

class SantaLevelFileTest : public LevelTest {
  protected:
    static int count(RyxBase* list, const RuntimeClass& record) {
        int n = 0;
        for (ChildIterator it(list, 0); !it.bDone; it.next()) {
            // isKindOf also accepts derived classes, and its result is added as 0 or 1. It takes a
            // non-const record, which is why the const is cast away.
            n += static_cast<RyxBase*>(it.current)->getClass()->isKindOf(const_cast<RuntimeClass*>(&record));
        }
        return n;
    }
};

TEST_F(SantaLevelFileTest, TheScenarioLevelRoundTripsByteForByte) {
    std::vector<uint8_t> bytes;
    {
        // The inner scope ends the building fixture first, so nothing but the bytes reaches the
        // loaded one.
        LevelFixture fixture;
        buildSantaLevel(fixture);
        bytes = fixture.save();
    }
    LevelFixture loaded(bytes);
    EXPECT_EQ(loaded.save(), bytes);
    GameController& GC = loaded.controller();
    EXPECT_EQ(count(GC.objectList, Terrain::classRecord), 0);
    EXPECT_EQ(count(GC.objectList, TerrainDeco::classRecord), 0);
    EXPECT_EQ(count(GC.presentList, Present::classRecord), 3);
    EXPECT_NEAR(loaded.santa().physPoint.position.x, 0, 1e-6);
    EXPECT_NEAR(loaded.santa().physPoint.position.y, 0, 1e-6);
    EXPECT_EQ(GC.presentsNeeded, 1);
    EXPECT_FLOAT_EQ(GC.playingArea.bottom, -500);
}

} // namespace
