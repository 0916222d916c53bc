// The game's own levels (FVL.dat.levels of the build), each: its objects, its load (the file read from
// the archive, Server::start with the whole-level post-replication, as the level runner plays it) and its
// first frame (tick and render) on the headless platform's null device and on the real device (an
// offscreen window, finished with glFinish), beside a floor in the same run: every object the load
// registers (the hulls' points and segments among them) made by its factory and registered, and the
// file's bytes copied by memcpy. A table of the levels and the set's sums follow the runs, from the
// medians when the repetitions are aggregated.
// SDL_VIDEODRIVER is "offscreen" and LP_NUM_THREADS (Mesa's software rasteriser threads) 1 unless the
// environment sets them.
#include "BenchSupport.h"
#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "level/ContextLevelManager.h"
#include "level/GameServer.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "object/RuntimeClass.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The goals: a load within this many times its floor, a first real-device frame within a 60 Hz frame.
constexpr double LOAD_FLOOR_GOAL = 4.0;
constexpr double DEVICE_FRAME_GOAL_MS = 16.7;


std::u16string levelFile(int level) {
    return formatString(u"./levels/a%d.lev", level);
}

std::unique_ptr<GameServer> makeServer() {
    auto server =
        std::make_unique<GameServer>(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                                     ContextLevelManager::GAME_ID, 1.11, u"Bench");
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    server->connection = new NetConnection(address);
    server->bOwnsConnection = true;
    return server;
}

// The game over the build's archives with a data folder of its own, on the null or the real device,
// and the classes of the objects each level's load registers, in UID order, made once.
struct LevelSet {
    ScopedDataHome home;
    std::unique_ptr<HeadlessGame> game;
    std::vector<std::vector<RuntimeClass*>> classes;
    bool bRealDevice = false;
    GlFinishCall glFinish = nullptr;

    explicit LevelSet(bool bReal) : bRealDevice(bReal) {
        HeadlessGame::Options options;
        options.programFolder = utf8ToWide(std::string(FROSTVALE_GAME_FOLDER) + "/");
        options.bRealDevice = bRealDevice;
        game = std::make_unique<HeadlessGame>(options);
        if (bRealDevice) {
            glFinish = reinterpret_cast<GlFinishCall>(SDL_GL_GetProcAddress("glFinish"));
        }
        if (!game->runLoader(LEVEL_FRAME_STEP)) {
            reportFatalError(u"the game's content did not load");
        }
        game->game->profiles.addProfile(u"Bench");
        classes.resize(LEVEL_COUNT);
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            if (std::unique_ptr<Packet> packet = readPacket(level)) {
                std::unique_ptr<GameServer> server = makeServer();
                start(*server, *packet);
                collect(*server, classes[static_cast<size_t>(level)]);
            }
        }
    }

    static bool read(int level, std::vector<uint8_t>& bytes) {
        std::u16string failure;
        return ContextLevelManager::readLevelFile(levelFile(level), bytes, failure);
    }

    // The level packet as the level runner reads it.
    static std::unique_ptr<Packet> readPacket(int level) {
        std::u16string failure;
        return ContextLevelManager::readLevelPacket(levelFile(level), failure);
    }

    static void start(GameServer& server, Packet& packet) {
        std::u16string failure;
        if (!server.startChecked(packet, failure)) {
            reportFatalError(failure);
        }
    }

    // The registry, not the tree: a hull's points and segments are registered in lists the hull embeds.
    static void collect(const GameServer& server, std::vector<RuntimeClass*>& found) {
        std::vector<std::pair<int32_t, RyxBase*>> registered(server.objectMap.begin(), server.objectMap.end());
        std::sort(registered.begin(), registered.end());
        for (const auto& [uid, object] : registered) {
            found.push_back(object->getClass());
        }
    }
};

// One game at a time: the engine is one per process. The null device's set goes when the real device's
// is first asked for.
LevelSet& levels(bool bRealDevice = false) {
    static std::unique_ptr<LevelSet> current;
    if (!current || current->bRealDevice != bRealDevice) {
        current.reset();
        current = std::make_unique<LevelSet>(bRealDevice);
    }
    return *current;
}

bool skipMissing(benchmark::State& state, int level, bool bRealDevice = false) {
    if (levels(bRealDevice).classes[static_cast<size_t>(level)].empty()) {
        state.SkipWithError("the level is not in the archive");
        return true;
    }
    return false;
}

void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (skipMissing(state, level)) {
        return;
    }
    // The server is made and goes untimed: its packet buffers are zeroed whatever the level.
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameServer> server = makeServer();
        state.ResumeTiming();
        LevelSet::start(*server, *LevelSet::readPacket(level));
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(levels().classes[static_cast<size_t>(level)].size());
}

void BM_LevelLoadFloor(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (skipMissing(state, level)) {
        return;
    }
    std::vector<uint8_t> bytes;
    LevelSet::read(level, bytes);
    const std::vector<RuntimeClass*>& classes = levels().classes[static_cast<size_t>(level)];
    // The server is made and goes untimed, as the load's is.
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameServer> server = makeServer();
        state.ResumeTiming();
        {
            RoleScope scope(server.get(), nullptr);
            std::vector<uint8_t> copy(bytes.size());
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            std::vector<RyxBase*> made;
            for (RuntimeClass* record : classes) {
                if (record->factory) {
                    auto* object = static_cast<RyxBase*>(record->factory());
                    server->registerObject(object, 0);
                    made.push_back(object);
                }
            }
            benchmark::DoNotOptimize(copy.data());
            state.PauseTiming();
            for (RyxBase* object : made) {
                server->unregisterObject(object);
                object->destroy();
            }
        }
        server.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(classes.size());
}

// The level pushed (untimed), its first frame timed, then the level ended and popped (untimed).
void measureFirstFrame(benchmark::State& state, bool bRealDevice) {
    const int level = static_cast<int>(state.range(0));
    if (skipMissing(state, level, bRealDevice)) {
        return;
    }
    LevelSet& set = levels(bRealDevice);
    HeadlessGame& game = *set.game;
    for (auto _ : state) {
        state.PauseTiming();
        auto* runner = new ContextLevelManager(levelFile(level));
        runner->bDeleteWhenFinished = true;
        game.stack().pushContext(runner);
        state.ResumeTiming();
        game.frame(LEVEL_FRAME_STEP);
        if (set.glFinish) {
            set.glFinish();
        }
        state.PauseTiming();
        runner->server->resultCode = 1;
        game.frame(LEVEL_FRAME_STEP);
        game.frame(LEVEL_FRAME_STEP);
        state.ResumeTiming();
    }
}

void BM_LevelFirstFrame(benchmark::State& state) {
    measureFirstFrame(state, false);
}

void BM_LevelFirstFrameDevice(benchmark::State& state) {
    if (!HeadlessGame::canOpenRealDevice()) {
        state.SkipWithError("no display for the real device");
        return;
    }
    measureFirstFrame(state, true);
}

void levelArguments(benchmark::internal::Benchmark* benchmark) {
    const int count = isSmallWorkload("LEVEL_SET_BENCH_SMALL") ? 1 : LEVEL_COUNT;
    for (int level = 0; level < count; ++level) {
        benchmark->Arg(level);
    }
}

// Fixed counts: the untimed set-up and teardown of each iteration cost more than the timed part.
constexpr int LOAD_ITERATIONS = 20;
constexpr int FRAME_ITERATIONS = 10;

BENCHMARK(BM_LevelLoad)->Apply(levelArguments)->Iterations(LOAD_ITERATIONS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadFloor)
    ->Apply(levelArguments)
    ->Iterations(LOAD_ITERATIONS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFirstFrame)
    ->Apply(levelArguments)
    ->Iterations(FRAME_ITERATIONS)
    ->Unit(benchmark::kMillisecond);
// Last: it replaces the null device's game with the real device's.
BENCHMARK(BM_LevelFirstFrameDevice)
    ->Apply(levelArguments)
    ->Iterations(FRAME_ITERATIONS)
    ->Unit(benchmark::kMillisecond);

// Keeps each run's time by benchmark and level for the table.
class LevelSetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || bMedian)) {
                const int level = std::atoi(run.run_name.args.c_str());
                times[run.run_name.function_name][level] = run.GetAdjustedRealTime();
                const auto counted = run.counters.find("objects");
                objects[level] =
                    counted != run.counters.end() ? static_cast<int>(counted->second.value) : objects[level];
            }
        }
    }

    double timeOf(const std::string& name, int level) const {
        const auto bench = times.find(name);
        if (bench == times.end()) {
            return 0;
        }
        const auto found = bench->second.find(level);
        return found == bench->second.end() ? 0 : found->second;
    }

    std::map<std::string, std::map<int, double>> times;
    std::map<int, int> objects;
};

double ratioOf(double value, double floor) {
    return floor > 0 ? value / floor : 0;
}

void printLevelTable(const LevelSetReporter& reporter) {
    std::printf("\nlevel objects   load ms  floor ms  load/floor  frame ms (null)  frame ms (device)\n");
    double load = 0;
    double floor = 0;
    double frame = 0;
    double device = 0;
    double slowestDevice = 0;
    double worstRatio = 0;
    int objects = 0;
    for (const auto& [level, count] : reporter.objects) {
        const double levelLoad = reporter.timeOf("BM_LevelLoad", level);
        const double levelFloor = reporter.timeOf("BM_LevelLoadFloor", level);
        const double levelFrame = reporter.timeOf("BM_LevelFirstFrame", level);
        const double levelDevice = reporter.timeOf("BM_LevelFirstFrameDevice", level);
        std::printf("a%-4d %7d %9.3f %9.4f %11.1f %16.3f %18.3f\n", level, count, levelLoad, levelFloor,
                    ratioOf(levelLoad, levelFloor), levelFrame, levelDevice);
        objects += count;
        load += levelLoad;
        floor += levelFloor;
        frame += levelFrame;
        device += levelDevice;
        slowestDevice = std::max(slowestDevice, levelDevice);
        worstRatio = std::max(worstRatio, ratioOf(levelLoad, levelFloor));
    }
    std::printf("set   %7d %9.3f %9.4f %11.1f %16.3f %18.3f\n", objects, load, floor, ratioOf(load, floor),
                frame, device);
    std::printf(
        "goals: each load within %.0fx its floor (worst %.1fx), each first real-device frame under %.1f ms "
        "(slowest %.3f ms), LP_NUM_THREADS=%s\n",
        LOAD_FLOOR_GOAL, worstRatio, DEVICE_FRAME_GOAL_MS, slowestDevice, std::getenv("LP_NUM_THREADS"));
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    benchmark::Initialize(&argc, argv);
    LevelSetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printLevelTable(reporter);
    return 0;
}
