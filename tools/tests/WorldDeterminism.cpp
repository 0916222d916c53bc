// The world's determinism check: a seeded scene (a new level's terrain, boxes, a platform moving on a
// sine, a contact strip, 64 fallers, 64 walkers and 16 springs) stepped 600 ticks of 1/60 s, with every
// tick's positions and velocities hashed (FNV-1a 32 over their little-endian bytes). The program is
// built at -O0 and at -O2 with the collision and physics sources compiled at that level, and by a second
// compiler; all must print the same recorded hash.
// Given the folder of a game's archives (the loader's fixture), it then plays the trigger and creature
// scene on the headless game, the actors' sources compiled at the same level, and prints its hash too.

#include "CollisionMover.h"
#include "ScratchDataHome.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "object/RuntimeClassManager.h"
#include "support/ActorScene.h"
#include "support/WorldStage.h"
#include "util/Random.h"
#include "util/StringUtils.h"
#include "world/Hull.h"
#include "world/Spring.h"
#include "world/Terrain.h"
#include "world/ZynObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t SEED = 20261217;
constexpr int TICKS = 600;
// The terrain of a new level.
constexpr int TERRAIN_COLUMNS = 512;
constexpr int TERRAIN_SPACING = 16;
constexpr double TICK = 1.0 / 60.0;
constexpr int BOXES = 24;
constexpr int FALLERS = 64;
constexpr int WALKERS = 64;
constexpr int SPRINGS = 16;
constexpr float PLATFORM_AMPLITUDE = 80.0f;
constexpr double PLATFORM_RATE = 1.5;
constexpr uint32_t FNV_OFFSET = 2166136261u;
constexpr uint32_t FNV_PRIME = 16777619u;
constexpr double LOADER_STEP = 1.0 / 32.0;

float uniform(float low, float high) {
    return low + static_cast<float>(randomFraction()) * (high - low);
}

class Hash {
  public:
    void add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            value_ = (value_ ^ ((bits >> (8 * byte)) & 0xffu)) * FNV_PRIME;
        }
    }
    void add(V3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    uint32_t value() const { return value_; }

  private:
    uint32_t value_ = FNV_OFFSET;
};

ZynObject* addOutline(WorldStage& stage, V3 position, const std::vector<V3>& points, bool bClosed,
                      int hullType) {
    ZynObject* owner = stage.addObject(position);
    owner->createHull();
    owner->update();
    for (const V3& p : points) {
        owner->pHull->addHullPoint(p.x, p.y, p.z, true);
    }
    if (bClosed) {
        owner->pHull->closeLoop();
    }
    owner->pHull->hullType = hullType;
    return owner;
}

ZynObject* addBox(WorldStage& stage, V3 centre, float halfWidth, float halfHeight) {
    const float w = halfWidth;
    const float h = halfHeight;
    return addOutline(stage, centre, {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}}, true,
                      Hull::TYPE_SOLID);
}

float groundAt(const Terrain& terrain, float x) {
    float y = 0;
    terrain.getHeightAt(x, &y, nullptr);
    return y;
}

struct Scene {
    explicit Scene(WorldStage& stage) {
        terrain = stage.addTerrain(TERRAIN_COLUMNS, TERRAIN_SPACING, {0, 0, 0});
        const float half = terrain->totalWidth / 4;
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        for (int i = 0; i < BOXES; ++i) {
            const float x = uniform(-half, half);
            const float height = uniform(40.0f, 220.0f);
            const float halfWidth = uniform(8.0f, 40.0f);
            const float halfHeight = uniform(8.0f, 30.0f);
            addBox(stage, {x, groundAt(*terrain, x) + height, 0}, halfWidth, halfHeight);
        }
        platformBase = {0.0f, groundAt(*terrain, 0.0f) + 160.0f, 0.0f};
        platform = addBox(stage, platformBase, 60.0f, 8.0f);
        addOutline(stage, {0, groundAt(*terrain, -200.0f) + 60.0f, 0}, {{-300, 0, 0}, {-100, 0, 0}}, false,
                   Hull::TYPE_CONTACT);
        for (int i = 0; i < FALLERS + WALKERS; ++i) {
            const float x = uniform(-half, half);
            const auto kind = i < FALLERS ? CollisionMover::Kind::FALLER : CollisionMover::Kind::WALKER;
            const V3 start{x, groundAt(*terrain, x) + uniform(10.0f, 400.0f), 0};
            const V3 velocity{uniform(-300.0f, 300.0f), uniform(-200.0f, 400.0f), 0};
            movers.push_back(std::make_unique<CollisionMover>(kind, start, velocity));
        }
        for (int i = 0; i < SPRINGS; ++i) {
            auto spring = std::make_unique<Spring>();
            spring->position = {uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), 0};
            spring->k = uniform(1.0f, 20.0f);
            spring->damping = uniform(0.0f, 2.0f);
            spring->mass = uniform(0.01f, 2.0f);
            springs.push_back(std::move(spring));
        }
    }

    void step(int tick, Hash& hash) {
        ++ryx->frameCounter;
        const double time = tick * TICK;
        const float offset = PLATFORM_AMPLITUDE * static_cast<float>(std::sin(time * PLATFORM_RATE));
        platform->setPosition(platformBase.x + offset, platformBase.y + offset / 2, platformBase.z);
        hash.add(platform->position);
        for (std::unique_ptr<Spring>& spring : springs) {
            spring->tick(time, TICK);
            hash.add(spring->position);
        }
        for (std::unique_ptr<CollisionMover>& mover : movers) {
            mover->tick(time, TICK, CollisionMover::DEFAULT_GRAVITY);
            hash.add(mover->body.position);
            hash.add(mover->body.velocity);
        }
    }

    Terrain* terrain = nullptr;
    ZynObject* platform = nullptr;
    V3 platformBase;
    std::vector<std::unique_ptr<CollisionMover>> movers;
    std::vector<std::unique_ptr<Spring>> springs;
};

uint32_t runWorldScene() {
    HeadlessRyx engine;
    seedRandomGenerator(SEED);
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages images;
    Hash hash;
    {
        WorldStage stage;
        Scene scene(stage);
        ++ryx->frameCounter;
        for (int tick = 0; tick < TICKS; ++tick) {
            scene.step(tick, hash);
        }
    }
    return hash.value();
}

// The trigger and creature scene on the game of the archives in the folder; false when it does not load.
bool runActorSceneOn(std::string programFolder, uint32_t& hash) {
    if (programFolder.back() != '/') {
        programFolder += '/';
    }
    ScratchDataHome home;
    HeadlessGame::Options options;
    options.programFolder = utf8ToWide(programFolder);
    HeadlessGame game(options);
    if (!game.runLoader(LOADER_STEP)) {
        return false;
    }
    ProfileManager& profiles = game.game->profiles;
    profiles.addProfile(u"Tester");
    profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel = 0;
    hash = runActorScene(game, home.folder + "/scene.lev").hash;
    return hash != 0;
}

} // namespace

int main(int argc, char** argv) {
    std::printf("hash %08x\n", runWorldScene());
    if (argc > 1) {
        uint32_t actors = 0;
        if (!runActorSceneOn(argv[1], actors)) {
            std::fprintf(stderr, "the actor scene did not run on %s\n", argv[1]);
            return 1;
        }
        std::printf("actors %08x\n", actors);
    }
    return 0;
}
