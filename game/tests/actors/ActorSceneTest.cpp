#include "support/ActorScene.h"
#include "support/LevelTest.h"

namespace {

// The hash of the trigger and creature scene as this build plays it; the determinism program built at
// -O0 and -O2 prints the same.
constexpr uint32_t kRecordedActorSceneHash = 0xacd16b68u;

class ActorSceneTest : public LevelTest {};

// Santa is thrown by the springboard, starts the platform, finds the secret, collects the row of sweets
// and is killed by the owl; the mole ruined its present.
TEST_F(ActorSceneTest, TheScenePlaysOutAndRepeatsItsRecordedHash) {
    const ActorSceneResult result = runActorScene(*game, folder.file("scene.lev"));
    EXPECT_EQ(result.itemsCollected, 3);
    EXPECT_EQ(result.secretsFound, 1);
    EXPECT_EQ(result.livesLost, 1);
    EXPECT_EQ(result.presentsRuined, 1);
    EXPECT_EQ(result.hash, kRecordedActorSceneHash);
}

} // namespace
