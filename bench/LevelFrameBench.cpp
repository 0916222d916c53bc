// A running level's frame (tick and render on the headless platform's null device) against its floor: a
// plain loop over as many structs that updates each transform, culls it against the 800 by 480 view and
// writes its quad into an array. The level is a new one plus N ZynObjects with the game's skins, spread
// over the playing area by a fixed seed, playing (state 4) without input.
#include "BenchSupport.h"
#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/RoleScope.h"
#include "render/Skin.h"
#include "support/LevelMaker.h"
#include "support/LoaderFixture.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"
#include "world/ZynObject.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times whole game frames of a populated level, and a bare loop doing comparable sprite work for
// the same object counts. LevelBench is made once and shared: for each run, start writes a level
// file, loads it through a ContextLevelManager and sets it playing, and BM_LevelFrame then steps
// the game. The runner has to be finished before the benchmark returns, because the next run
// pushes another level onto the same stack. BM_PlainLoopFloor touches none of the game's objects.
constexpr uint32_t SEED = 20261217;
constexpr float AREA_HALF_WIDTH = 4000.0f;
constexpr float AREA_HEIGHT = 4800.0f;
const char16_t* const SKINS[] = {u"santa:1", u"sleigh:0", u"hud-touchscreen:5", u"terrain-dirt:0"};

// The loader's fixture, a data folder of its own and the game on the headless platform, made once.
struct LevelBench {
    // Members are destroyed in reverse order, so the game goes first, while the data home and the
    // program folder still exist.
    TemporaryFolder program;
    ScopedDataHome home;
    std::unique_ptr<HeadlessGame> game;

    LevelBench() {
        LoaderFixture::write(program.path);
        HeadlessGame::Options options;
        options.programFolder = utf8ToWide(program.path + "/");
        game = std::make_unique<HeadlessGame>(options);
        if (!game->runLoader(LEVEL_FRAME_STEP)) {
            reportFatalError(u"the fixture's content did not load");
        }
        game->game->profiles.addProfile(u"Bench");
    }

    // A new level with N objects, saved as a file and started on the stack in state 4.
    ContextLevelManager* start(int objects) {
        const std::string file = program.file("bench.lev");
        writeLevel(file, objects);
        auto* runner = new ContextLevelManager(utf8ToWide(file));
        runner->bDeleteWhenFinished = true;
        game->stack().pushContext(runner);
        // Makes the level's server the current role for the state change below; the scope ends
        // when start returns.
        RoleScope scope(runner->server.get(), nullptr);
        static_cast<MyRootObject*>(runner->server->root)
            ->gameController->gotoState(GameController::STATE_PLAYING, 0);
        return runner;
    }

    // Static, yet it needs the loaded game: the skins are looked up in the global ryx's resource
    // manager. The fixed seed makes the level repeatable for a given object count.
    static void writeLevel(const std::string& file, int objects) {
        LevelMaker maker(u"Bench");
        GameController& controller = maker.controller();
        // Left, top, right, bottom, with y growing upwards: -4000, 4800, 4000, 0.
        controller.playingArea = {-AREA_HALF_WIDTH, AREA_HEIGHT, AREA_HALF_WIDTH, 0.0f};
        std::mt19937 random(SEED);
        std::uniform_real_distribution<float> x(-AREA_HALF_WIDTH, AREA_HALF_WIDTH);
        std::uniform_real_distribution<float> y(0.0f, AREA_HEIGHT);
        for (int i = 0; i < objects; ++i) {
            auto* object = new ZynObject;
            maker.server().registerObject(object, 0);
            object->construct();
            object->rpcNetPostReplicate();
            controller.objectList->rpcAddChild(object);
            // Skins are dealt out in turn, so object 5 gets entry 5 % 4 = 1, the sleigh.
            object->pSkin =
                static_cast<Skin*>(ryx->pResourceManager->find(true, SKINS[i % std::size(SKINS)]));
            object->editorSetPosition(x(random), y(random), 0.0f);
        }
        const std::vector<uint8_t> level = maker.levelBytes(ContextLevelManager::MAX_LEVEL_FILE_SIZE);
        // The stream is a temporary, closed at the end of this statement, so the file is fully
        // written before start opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
    }
};

LevelBench& bench() {
    static LevelBench instance;
    return instance;
}

void BM_LevelFrame(benchmark::State& state) {
    LevelBench& b = bench();
    ContextLevelManager* runner = b.start(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.game->frame(LEVEL_FRAME_STEP);
    }
    // Ends the level and gives the game two untimed frames to finish it. The runner may be deleted
    // during them, so it must not be used afterwards.
    runner->server->resultCode = 1;
    b.game->frame(LEVEL_FRAME_STEP);
    b.game->frame(LEVEL_FRAME_STEP);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: each struct's transform from position, rotation and scale, a view test, and a quad.
struct Sprite {
    float x, y, rotation, scale;
    // The two rotated and scaled axes followed by the translation: a corner (cx, cy) lands at cx *
    // c - cy * n + x, cx * n + cy * c + y.
    std::array<float, 6> transform;
};
struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

void BM_PlainLoopFloor(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::mt19937 random(SEED);
    std::uniform_real_distribution<float> x(-AREA_HALF_WIDTH, AREA_HALF_WIDTH);
    std::uniform_real_distribution<float> y(0.0f, AREA_HEIGHT);
    std::vector<Sprite> sprites(count);
    for (Sprite& sprite : sprites) {
        sprite = {x(random), y(random), 0.0f, 1.0f, {}};
    }
    // Room for every sprite being visible, so the loop never has to grow the array; written
    // restarts at zero each frame.
    std::vector<QuadVertex> quads(count * 4);
    constexpr float VIEW_LEFT = -400.0f, VIEW_RIGHT = 400.0f, VIEW_BOTTOM = 0.0f, VIEW_TOP = 480.0f,
                    HALF = 32.0f;
    for (auto _ : state) {
        size_t written = 0;
        for (Sprite& s : sprites) {
            // The angle changes every frame, so sine and cosine have to be computed again each
            // time.
            s.rotation += 0.001f;
            const float c = std::cos(s.rotation) * s.scale;
            const float n = std::sin(s.rotation) * s.scale;
            s.transform = {c, n, -n, c, s.x, s.y};
            // Touching the edge counts as visible: x = -432 gives exactly -400 and is kept. With
            // these ranges roughly 115 of 10000 sprites pass, but the transform above is updated
            // for all of them.
            if (s.x + HALF < VIEW_LEFT || s.x - HALF > VIEW_RIGHT || s.y + HALF < VIEW_BOTTOM ||
                s.y - HALF > VIEW_TOP) {
                continue;
            }
            for (int corner = 0; corner < 4; ++corner) {
                // Bit 0 of corner picks right, bit 1 picks top. For c = 1, n = 0 and a sprite at
                // (100, 50), corner 2 lands at (68, 82) with u = 0, v = 1.
                const float cx = corner & 1 ? HALF : -HALF;
                const float cy = corner & 2 ? HALF : -HALF;
                quads[written++] = {
                    cx * c - cy * n + s.x, cx * n + cy * c + s.y,          0.0f,
                    0xffffffffu,           static_cast<float>(corner & 1), static_cast<float>(corner >> 1)};
            }
        }
        // Together these two make the compiler treat the quads as read, so the writes cannot be
        // dropped.
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void objectCounts(benchmark::internal::Benchmark* benchmark) {
    if (isSmallWorkload("LEVEL_FRAME_BENCH_SMALL")) {
        benchmark->Arg(10)->Iterations(2);
    } else {
        benchmark->Arg(1000)->Arg(10000);
    }
}

} // namespace

// Registration happens before main, and Apply calls objectCounts at once, so the environment
// variable must be set before the process starts.
BENCHMARK(BM_LevelFrame)->Apply(objectCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopFloor)->Apply(objectCounts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    installBenchmarkFatalErrorSink("level_frame_bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
