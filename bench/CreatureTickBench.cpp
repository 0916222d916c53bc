// A level's crowd of small actors ticking: 100 hedgehogs walking their paths beside 5,000 plain level
// objects, against the reference of as many plain level objects (5,100) ticking alone. Goal: at most 1.5
// times the reference. CREATURE_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "actors/Hedgehog.h"
#include "core/HeadlessRyx.h"
#include "level/GameController.h"
#include "object/RuntimeClassManager.h"
#include "support/ActorImages.h"
#include "support/CreatureImages.h"
#include "support/WorldStage.h"
#include "util/Random.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"
#include "world/ZynObject.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int FULL_CROWD = 5000;
constexpr int FULL_HEDGEHOGS = 100;
constexpr int SMALL_CROWD = 50;
constexpr int SMALL_HEDGEHOGS = 2;
constexpr double DT = 1.0 / 64;
constexpr double GOAL_RATIO = 1.5;
constexpr float SPREAD = 8000.0f;
constexpr float PATH_LENGTH = 300.0f;

template <class T> T* placed(WorldStage& stage, T* object, V3 position) {
    object->position = position;
    stage.server->registerObject(object, 0);
    object->update();
    object->construct();
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    stage.controller()->objectList->rpcAddChild(object);
    return object;
}

V3 randomPlace() {
    return {static_cast<float>(randomFraction()) * SPREAD - SPREAD / 2,
            static_cast<float>(randomFraction()) * SPREAD / 4, 0.0f};
}

// One level holding both sets; each benchmark ticks its own list.
struct CrowdFixture {
    CrowdFixture() {
        const bool bSmall = isSmallWorkload("CREATURE_BENCH_SMALL");
        const int crowd = bSmall ? SMALL_CROWD : FULL_CROWD;
        const int hedgehogs = bSmall ? SMALL_HEDGEHOGS : FULL_HEDGEHOGS;
        stage.addHero({0, 0, 0});
        for (int i = 0; i < crowd; ++i) {
            ZynObject* object = placed(stage, new ZynObject, randomPlace());
            withHedgehogs.push_back(object);
            reference.push_back(object);
        }
        for (int i = 0; i < hedgehogs; ++i) {
            auto* path = placed(stage, new BezierPath, randomPlace());
            path->addPoint(0, 0, 0);
            path->addPoint(PATH_LENGTH, 0, 0);
            path->editorChanged();
            auto* hedgehog = new Hedgehog;
            hedgehog->pPath.link(path);
            withHedgehogs.push_back(placed(stage, hedgehog, path->position));
            reference.push_back(placed(stage, new ZynObject, randomPlace()));
        }
    }

    WorldStage stage;
    std::vector<RyxBase*> withHedgehogs;
    std::vector<RyxBase*> reference;
    double time = 0.0;
};

CrowdFixture* theFixture = nullptr;

void tickAll(const std::vector<RyxBase*>& objects, benchmark::State& state) {
    CrowdFixture& fixture = *theFixture;
    for (auto _ : state) {
        fixture.time += DT;
        for (RyxBase* object : objects) {
            object->tick(fixture.time, DT);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}

void BM_HedgehogsInACrowd(benchmark::State& state) {
    tickAll(theFixture->withHedgehogs, state);
}

void BM_PlainObjects(benchmark::State& state) {
    tickAll(theFixture->reference, state);
}

BENCHMARK(BM_HedgehogsInACrowd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainObjects)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public MeanTimeReporter {
  public:
    void printSummary() const {
        const double creatures = meanOf("BM_HedgehogsInACrowd");
        const double plain = meanOf("BM_PlainObjects");
        if (creatures <= 0 || plain <= 0) {
            return;
        }
        std::printf(
            "%zu objects per tick: with hedgehogs %.3f us, plain objects %.3f us, ratio %.2fx (goal <= "
            "%.1fx)\n",
            theFixture->reference.size(), creatures, plain, creatures / plain, GOAL_RATIO);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("creature_bench");
    HeadlessRyx engine;
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages worldImages;
    ActorImages actorImages;
    CreatureImages creatureImages;
    CrowdFixture fixture;
    theFixture = &fixture;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
