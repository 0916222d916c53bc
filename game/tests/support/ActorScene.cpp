/*
 * Plays a scripted, seeded level on the headless game and folds what it observes into one 32-bit
 * hash. The level is written to disk, opened by a runner pushed on the context stack and switched
 * to play. Each tick then sets the key states, runs one frame and hashes the level's lists and run
 * statistics. The hash depends on the order of the values as much as on the values, so reordering
 * the walk, moving the seeding or changing the step gives another result.
 */
#include "support/ActorScene.h"

#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "render/Renderable.h"
#include "support/ActorLevel.h"
#include "support/LevelFixture.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <ryx/platform/DirectInput.h>

#include <cstring>
#include <fstream>
#include <type_traits>
#include <vector>

namespace {

// A power of two is exact in binary, so adding up steps brings in no rounding at this scale: 1280
// ticks make exactly 20 s.
constexpr double kActorSceneStep = 1.0 / 64.0;
constexpr int kActorSceneTicks = 1280;
constexpr uint32_t kActorSceneSeed = 1;
constexpr int kActorSceneWalkFrom = 320;
constexpr int kActorSceneFireTicks[] = {400, 700};
constexpr int kActorSceneUpTicks[] = {500, 900};
constexpr float kActorSceneHeroX = -3100.0f;
constexpr uint32_t kActorSceneFnvOffset = 2166136261u;
constexpr uint32_t kActorSceneFnvPrime = 16777619u;

class ActorSceneHash {
  public:
    // Feeds the value's bytes in memory order, so the type's width and the machine's byte order
    // count too, and 0.0f and -0.0f hash differently. The assert keeps out structs, whose padding
    // bytes could vary between runs.
    template <class T> void add(T value) {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * kActorSceneFnvPrime;
        }
    }
    // For a V3 this overload wins over the template, whose assert would reject the struct.
    void add(const V3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    uint32_t value() const { return hash; }

  private:
    uint32_t hash = kActorSceneFnvOffset;
};

bool isPressedAt(int tick, const int (&ticks)[2]) {
    return tick == ticks[0] || tick == ticks[1];
}

// Goes through the configured primary key, so the script names actions and not key codes.
void setBindingDown(HeadlessGame& game, GameConfiguration::KeyBindingIndex binding, bool bDown) {
    const int code = game.game->configuration.keyBindings[static_cast<size_t>(binding)].primary;
    platform::injectKeyboardKey(static_cast<uint8_t>(code), bDown);
}

// Walks two levels: the children of the game context are the lists, and their children are the
// objects. Anything deeper is not hashed, and an object that is not a Renderable adds only its UID
// and state.
void hashObjects(GameController& controller, ActorSceneHash& hash) {
    for (ChildIterator lists(controller.contextGame, 0); !lists.bDone; lists.next()) {
        for (ChildIterator it(static_cast<RyxBase*>(lists.current), 0); !it.bDone; it.next()) {
            auto* object = static_cast<RyxBase*>(it.current);
            hash.add(object->objectUID);
            hash.add(object->state);
            if (auto* shown = dynamic_cast<Renderable*>(object)) {
                hash.add(shown->position);
                hash.add(shown->rotation);
                hash.add(shown->scale);
            }
        }
    }
}

void hashRun(const GameController& controller, ActorSceneHash& hash) {
    const LevelStats& run = controller.runStats;
    hash.add(controller.state);
    for (int32_t field : {run.points, run.livesLost, run.presentsDelivered, run.presentsRuined,
                          run.itemsCollected, run.secretsFound}) {
        hash.add(field);
    }
    hash.add(run.time);
}

void startPlaying(GameServer& server, GameController& controller) {
    RoleScope scope(&server, nullptr);
    if (controller.state != GameController::STATE_PLAYING) {
        controller.gotoState(GameController::STATE_PLAYING, 0.0);
    }
    if (WaypointCamera* camera = controller.contextGame->waypointCamera()) {
        camera->addChild(new FollowCamera);
    }
}

bool writeSceneLevel(const std::string& path) {
    LevelFixture fixture;
    buildActorLevel(fixture, {{kActorSceneHeroX, 0, 0}, false});
    return fixture.save(path);
}

} // namespace

ActorSceneResult runActorScene(HeadlessGame& game, const std::string& levelPath) {
    if (!writeSceneLevel(levelPath)) {
        return {};
    }
    // A frame's step is the one measured by the frame before it: the level's first frame takes 1/64 s.
    game.frame(kActorSceneStep);
    auto* runner = new ContextLevelManager(utf8ToWide(levelPath));
    runner->bDeleteWhenFinished = true;
    game.stack().pushContext(runner);
    // The outcome of the load is read straight after the push, with no frame in between.
    if (!runner->loadFailure.empty() || !runner->server) {
        return {};
    }
    GameServer& server = *runner->server;
    GameController& controller = *static_cast<MyRootObject*>(server.root)->gameController;
    startPlaying(server, controller);
    // Seeded after the load and the switch to play, so random numbers drawn by those steps do not
    // shift the sequence that the ticks use.
    seedRandomGenerator(kActorSceneSeed);
    ActorSceneHash hash;
    for (int tick = 1; tick <= kActorSceneTicks && !runner->bFinished; ++tick) {
        // Set before the frame that is to see them. Each binding is written on every tick, so FIRE
        // goes down at 400 and up again at 401.
        setBindingDown(game, GameConfiguration::RIGHT, tick >= kActorSceneWalkFrom);
        setBindingDown(game, GameConfiguration::FIRE, isPressedAt(tick, kActorSceneFireTicks));
        setBindingDown(game, GameConfiguration::UP, isPressedAt(tick, kActorSceneUpTicks));
        game.frame(kActorSceneStep);
        RoleScope scope(&server, nullptr);
        hashObjects(controller, hash);
        hashRun(controller, hash);
    }
    // Tells apart runs that drew a different number of random values even if every pose agrees.
    hash.add(randomState);
    const LevelStats& run = controller.runStats;
    // Filled by position, so the order must match the fields of ActorSceneResult. The count of
    // delivered presents shows only through the hash.
    return {hash.value(),       run.points,       run.livesLost,
            run.itemsCollected, run.secretsFound, run.presentsRuined};
}
