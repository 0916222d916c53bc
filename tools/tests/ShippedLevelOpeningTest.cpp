#include "LevelToolSession.h"
#include "ScratchDataHome.h"

#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "audio/RyxAudio.h"
#include "audio/SoundStream.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "records/ProfileData.h"

#include <ryx/platform/Audio.h>

#include <gtest/gtest.h>

namespace {

constexpr double STEP = 1.0 / 32.0;
constexpr double WATCHED_SECONDS = 8.0;

// The shipped levels on the headless game over the build's archives, with a player, music and help on.
class ShippedLevelOpeningTest : public ::testing::Test {
  protected:
    ShippedLevelOpeningTest() : session("") {
        EXPECT_TRUE(session.bLoaded);
        game().game->profiles.addProfile(u"Player");
        game().game->configuration.bInGameMusic = true;
        game().game->configuration.bInGameHelp = true;
        // The silent device plays streams for real, so whether a tune is heard shows.
        ryx->pRyxAudio->bNoAudio = false;
    }
    ~ShippedLevelOpeningTest() override { ryx->pRyxAudio->setMusic(nullptr); }

    HeadlessGame& game() { return *session.game; }

    // The level started as the map starts it, after fading its own tune out.
    ContextLevelManager& start(int level) {
        game().game->profiles.slots[static_cast<size_t>(game().game->profiles.currentProfile)].currentLevel =
            level;
        ryx->pRyxAudio->fadeMusic(0.0f, 0.0);
        auto* runner = new ContextLevelManager(level);
        runner->bDeleteWhenFinished = true;
        game().stack().pushContext(runner);
        return *runner;
    }

    ScratchDataHome home;
    LevelToolSession session;
};

// A hint panel holds the level still; one that opened before "GO!" would hold back the level's tune, and
// nothing would play for as long as the player reads it.
TEST_F(ShippedLevelOpeningTest, everyHintPanelOpensWithTheLevelsTunePlaying) {
    int panels = 0;
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        ContextLevelManager& runner = start(level);
        ASSERT_TRUE(runner.loadFailure.empty());
        auto* tune = FIND_RESOURCE(SoundStream, ProfileData::levelNumberToMusic(level));
        const auto& root = *static_cast<MyRootObject*>(runner.server->root);
        bool bPanel = false;
        for (double t = 0.0; t < WATCHED_SECONDS && !bPanel; t += STEP) {
            game().frame(STEP);
            bPanel = root.contextOverlay != nullptr;
        }
        if (bPanel) {
            ++panels;
            EXPECT_GE(root.gameController->state, GameController::STATE_PLAYING);
            EXPECT_EQ(ryx->pRyxAudio->pMusic, tune);
            EXPECT_EQ(platform::audioChannelIsActive(tune->pStream), platform::AUDIO_ACTIVE_PLAYING);
        }
        runner.bFinished = true;
        game().frame(STEP);
    }
    // The tutorial levels tell their story in a panel at the start.
    EXPECT_GE(panels, 2);
}

} // namespace
