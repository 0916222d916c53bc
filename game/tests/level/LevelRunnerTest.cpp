#include "app/ContextManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelResult.h"
#include "level/MyRootObject.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "support/LevelTest.h"
#include "util/StringUtils.h"

#include <algorithm>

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
    for (int32_t code : {int32_t{LEVEL_QUIT}, int32_t{LEVEL_FINISHED}, int32_t{LEVEL_RESTART}, int32_t{7}}) {
        ContextLevelManager& level = play(newLevel());
        frame();
        server().resultCode = code;
        const double before = controller().time;
        frame();
        EXPECT_TRUE(level.bFinished) << code;
        EXPECT_GT(controller().time, before) << code;
        frame();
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
    const auto at = std::search(unknownClass.begin(), unknownClass.end(), rootId.begin(), rootId.end());
    ASSERT_NE(at, unknownClass.end());
    *at ^= 0x5a;
    std::vector<uint8_t> heroless = newLevel([](GameController& made) {
        made.santaList->removeChild(static_cast<RyxBase*>(made.santaList->firstChild));
    });
    const std::vector<const std::vector<uint8_t>*> levels{&cut, &unknownClass, &heroless};
    for (const std::vector<uint8_t>* bytes : levels) {
        ContextLevelManager& level = play(*bytes);
        EXPECT_EQ(server().resultCode, LEVEL_LOAD_FAILED);
        EXPECT_FALSE(level.loadFailure.empty());
        EXPECT_TRUE(server().objectMap.empty());
        EXPECT_EQ(server().root, nullptr);
        EXPECT_NE(
            log().find("Level " + levelFile() + " could not be loaded: " + wideToUtf8(level.loadFailure)),
            std::string::npos);
        frame();
        EXPECT_TRUE(level.bFinished);
    }
    ContextLevelManager missing(u"./levels/none.lev");
    EXPECT_EQ(missing.server->resultCode, LEVEL_LOAD_FAILED);
    EXPECT_NE(log().find("Level ./levels/none.lev could not be loaded: no such file"), std::string::npos);
}

TEST_F(LevelRunnerTest, LevelsOutsideTheTenPlayTheFirst) {
    EXPECT_EQ(ContextLevelManager::levelFileFor(-1), u"./levels/a0.lev");
    EXPECT_EQ(ContextLevelManager::levelFileFor(10), u"./levels/a0.lev");
    EXPECT_EQ(ContextLevelManager::levelFileFor(9), u"./levels/a9.lev");
    EXPECT_NE(log().find("No level -1: playing level 0."), std::string::npos);
}

} // namespace
