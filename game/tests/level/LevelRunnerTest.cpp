/*
 * Loads levels into the level runner and checks how it starts, ends and fails. A level runs until
 * its server holds a result code; the runner then finishes in that frame and is off the screen
 * stack after the next. A level that can't load gets its code while the runner is being made,
 * together with a reason and a log line. One test plays the same bytes over both kinds of
 * connection and compares fingerprints, which takes equal random seeds, and the last maps level
 * numbers to file names.
 */
#include "app/ContextManager.h"
#include "core/Ryx.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelFingerprint.h"
#include "level/LevelResult.h"
#include "level/MyRootObject.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "net/RyxNetwork.h"
#include "support/LevelTest.h"
#include "support/TestSupport.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <filesystem>

namespace {

class LevelRunnerTest : public LevelTest {};

TEST_F(LevelRunnerTest, ALevelLoadsWithItsLogLinesAndRunsUntilItsResultCode) {
    ContextLevelManager& level = play(newLevel());
    EXPECT_NE(log().find("Loading level: " + levelFile()), std::string::npos);
    EXPECT_NE(log().find("Level loaded in "), std::string::npos);
    EXPECT_FALSE(level.bEscapeFinishes);
    EXPECT_FALSE(level.bShowPointer);
    EXPECT_EQ(server().resultCode, LEVEL_RUNNING);
    frames(3);
    EXPECT_FALSE(level.bFinished);
    EXPECT_GT(controller().time, 0.0);
}

// Whatever code the level sets, the runner ends after that frame's tick.
TEST_F(LevelRunnerTest, AnyResultCodeEndsTheRunnerAfterThatFrame) {
    // The bare 7 stands beside the named codes to show that the runner doesn't pick out particular
    // values.
    for (int32_t code : {int32_t{LEVEL_QUIT}, int32_t{LEVEL_FINISHED}, int32_t{LEVEL_RESTART}, int32_t{7}}) {
        ContextLevelManager& level = play(newLevel());
        frame();
        server().resultCode = code;
        const double before = controller().time;
        frame();
        EXPECT_TRUE(level.bFinished) << code;
        // The controller's time has moved on, so the level was still ticked in the frame that
        // ended it.
        EXPECT_GT(controller().time, before) << code;
        frame();
        // The runner is off the stack by now, so its address is compared and no longer read
        // through.
        EXPECT_NE(game->stack().topScreen(), &level) << code;
    }
}

// A damaged or incomplete level is refused: nothing stays registered and the runner ends with code 3.
TEST_F(LevelRunnerTest, ALevelThatCannotLoadEndsTheRunnerWithItsReason) {
    const std::vector<uint8_t> whole = newLevel();
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    // The root's class id (little-endian) made one that no class has.
    std::vector<uint8_t> unknownClass = whole;
    const std::vector<uint8_t> rootId{0x01, 0xd9, 0xbb, 0xa0};
    // Finds the first place where the four bytes occur, and the check keeps the write below inside
    // the vector. The XOR turns the byte 0x01 into 0x5b.
    const auto at = std::search(unknownClass.begin(), unknownClass.end(), rootId.begin(), rootId.end());
    ASSERT_NE(at, unknownClass.end());
    *at ^= 0x5a;
    // This level is whole as a file and is refused for its content: the first entry of its list of
    // Santas is taken out before saving.
    std::vector<uint8_t> heroless = newLevel([](GameController& made) {
        made.santaList->removeChild(static_cast<RyxBase*>(made.santaList->firstChild));
    });
    const std::vector<const std::vector<uint8_t>*> levels{&cut, &unknownClass, &heroless};
    for (const std::vector<uint8_t>* bytes : levels) {
        ContextLevelManager& level = play(*bytes);
        EXPECT_EQ(server().resultCode, LEVEL_LOAD_FAILED);
        EXPECT_FALSE(level.loadFailure.empty());
        // Loading may have registered objects before it failed, so the empty map and the null root
        // show that they were taken back.
        EXPECT_TRUE(server().objectMap.empty());
        EXPECT_EQ(server().root, nullptr);
        EXPECT_NE(
            log().find("Level " + levelFile() + " could not be loaded: " + wideToUtf8(level.loadFailure)),
            std::string::npos);
        // The code is there right after loading, but it takes a frame for the runner to act on it.
        frame();
        EXPECT_TRUE(level.bFinished);
    }
    // Made directly and not put on the screen stack: the failure can be read as soon as the
    // constructor returns.
    ContextLevelManager missing(u"./levels/none.lev");
    EXPECT_EQ(missing.server->resultCode, LEVEL_LOAD_FAILED);
    EXPECT_NE(log().find("Level ./levels/none.lev could not be loaded: no such file"), std::string::npos);
    // A folder in the level's place is no level file either.
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("a0.lev"));
    ContextLevelManager notAFile(folder.wideFile("a0.lev"));
    EXPECT_EQ(notAFile.server->resultCode, LEVEL_LOAD_FAILED);
    EXPECT_EQ(notAFile.loadFailure, u"no such file");
}

// No datagram ever arrives: the level runs alike on the in-memory connection and on a real socket.
TEST_F(LevelRunnerTest, EmulatedAndRealSocketsRunTheSameLevel) {
    constexpr uint32_t SEED = 99;
    const std::vector<uint8_t> bytes = newLevel();
    std::string fingerprints[2];
    for (int i = 0; i < 2; ++i) {
        (*game->engine)->pRyxNetwork->bEmulateLocalhost = i == 0;
        // Has to come before each level is played, or the two runs would draw different random
        // numbers and their fingerprints would differ.
        seedRandomGenerator(SEED);
        play(bytes);
        EXPECT_EQ(server().connection->bEmulated, i == 0);
        frames(40);
        fingerprints[i] = levelFingerprint(server());
        // One frame finishes the runner and the next takes it off the stack, so the second run
        // starts from the same place as the first.
        server().resultCode = LEVEL_QUIT;
        frames(2);
    }
    // Two empty fingerprints would be equal as well and prove nothing.
    EXPECT_FALSE(fingerprints[0].empty());
    EXPECT_EQ(fingerprints[0], fingerprints[1]);
}

TEST_F(LevelRunnerTest, LevelsOutsideTheTenPlayTheFirst) {
    // Valid numbers are 0 to 9. The values just outside, -1 and 10, fall back to level 0, while 9
    // still has its own file.
    EXPECT_EQ(ContextLevelManager::levelFileFor(-1), u"./levels/a0.lev");
    EXPECT_EQ(ContextLevelManager::levelFileFor(10), u"./levels/a0.lev");
    EXPECT_EQ(ContextLevelManager::levelFileFor(9), u"./levels/a9.lev");
    EXPECT_NE(log().find("No level -1: playing level 0."), std::string::npos);
}

} // namespace
