// The game's own levels (FVL.dat.levels of the build), each: its objects, its load (the file read from
// the archive, Server::start with the whole-level post-replication, as the level runner plays it) and its
// first frame (tick and render on the headless platform's null device), beside a floor in the same run:
// the same objects made by their factories and registered, and the file's bytes copied by memcpy.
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
#include "object/ChildIterator.h"
#include "object/RootObject.h"
#include "object/RuntimeClass.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#ifndef FROSTVALE_GAME_FOLDER
#define FROSTVALE_GAME_FOLDER "."
#endif

namespace {

constexpr double STEP = 1.0 / 32.0;
constexpr int LEVEL_COUNT = 10;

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

// The game over the build's archives with a data folder of its own, and the classes of each level's
// objects in tree order, made once.
struct LevelSet {
    ScopedDataHome home;
    std::unique_ptr<HeadlessGame> game;
    std::vector<std::vector<RuntimeClass*>> classes;

    LevelSet() {
        HeadlessGame::Options options;
        options.programFolder = utf8ToWide(std::string(FROSTVALE_GAME_FOLDER) + "/");
        game = std::make_unique<HeadlessGame>(options);
        if (!game->runLoader(STEP)) {
            reportFatalError(u"the game's content did not load");
        }
        game->game->profiles.addProfile(u"Bench");
        classes.resize(LEVEL_COUNT);
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            std::vector<uint8_t> bytes;
            if (read(level, bytes)) {
                std::unique_ptr<GameServer> server = load(bytes);
                collect(server->root, classes[static_cast<size_t>(level)]);
            }
        }
    }

    static bool read(int level, std::vector<uint8_t>& bytes) {
        std::u16string failure;
        return ContextLevelManager::readLevelFile(levelFile(level), bytes, failure);
    }

    static std::unique_ptr<GameServer> load(const std::vector<uint8_t>& bytes) {
        std::unique_ptr<GameServer> server = makeServer();
        Packet packet(ContextLevelManager::LEVEL_PACKET_FLAGS, static_cast<int>(bytes.size()));
        packet.writeBytes(bytes.data(), static_cast<int>(bytes.size()));
        packet.rewindToRead();
        std::u16string failure;
        if (!server->startChecked(packet, failure)) {
            reportFatalError(failure);
        }
        return server;
    }

    static void collect(RyxBase* object, std::vector<RuntimeClass*>& found) {
        if (object->isValidUID()) {
            found.push_back(object->getClass());
        }
        for (ChildIterator it(object, 0); !it.bDone; it.next()) {
            collect(static_cast<RyxBase*>(it.current), found);
        }
    }
};

LevelSet& levels() {
    static LevelSet instance;
    return instance;
}

bool skipMissing(benchmark::State& state, int level) {
    if (levels().classes[static_cast<size_t>(level)].empty()) {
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
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        LevelSet::read(level, bytes);
        std::unique_ptr<GameServer> server = LevelSet::load(bytes);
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
    for (auto _ : state) {
        std::unique_ptr<GameServer> server = makeServer();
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
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(classes.size());
}

void BM_LevelFirstFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (skipMissing(state, level)) {
        return;
    }
    HeadlessGame& game = *levels().game;
    for (auto _ : state) {
        state.PauseTiming();
        auto* runner = new ContextLevelManager(levelFile(level));
        runner->bDeleteWhenFinished = true;
        game.stack().pushContext(runner);
        state.ResumeTiming();
        game.frame(STEP);
        state.PauseTiming();
        runner->server->resultCode = 1;
        game.frame(STEP);
        game.frame(STEP);
        state.ResumeTiming();
    }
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

} // namespace

BENCHMARK_MAIN();
