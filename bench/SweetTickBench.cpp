// A level's sweets ticking: 5,000 sweets, 100 of them near the view and bobbing, the rest far off,
// against the reference of as many plain level objects ticking alone. Goal: at most 1.5 times the
// reference. SWEET_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "actors/Sweet.h"
#include "core/HeadlessRyx.h"
#include "level/GameController.h"
#include "object/RuntimeClassManager.h"
#include "support/TriggerImages.h"
#include "support/WorldStage.h"
#include "world/ZynObject.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int FULL_SWEETS = 5000;
constexpr int FULL_NEAR = 100;
constexpr int SMALL_SWEETS = 50;
constexpr int SMALL_NEAR = 2;
constexpr double DT = 1.0 / 64;
constexpr double GOAL_RATIO = 1.5;
constexpr float NEAR_SPACING = 4.0f;
constexpr float FAR_X = 5000.0f;
constexpr float FAR_SPACING = 16.0f;

template <class T> T* placed(WorldStage& stage, T* object, V3 position) {
    object->position = position;
    stage.server->registerObject(object, 0);
    object->update();
    object->construct();
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    RyxBase* list = object->pLevelList ? object->pLevelList : stage.controller()->objectList;
    list->rpcAddChild(object);
    return object;
}

// The i-th object's place: the first ones in a row around the view's centre, the others far right.
V3 placeOf(int i, int nearCount) {
    if (i < nearCount) {
        return {static_cast<float>(i) * NEAR_SPACING, 0.0f, 0.0f};
    }
    return {FAR_X + static_cast<float>(i) * FAR_SPACING, 0.0f, 0.0f};
}

// One level holding both sets; each benchmark ticks its own list.
struct SweetFixture {
    SweetFixture() {
        const bool bSmall = isSmallWorkload("SWEET_BENCH_SMALL");
        const int count = bSmall ? SMALL_SWEETS : FULL_SWEETS;
        const int nearCount = bSmall ? SMALL_NEAR : FULL_NEAR;
        stage.addHero({0, 0, 0});
        for (int i = 0; i < count; ++i) {
            auto* sweet = new Sweet;
            sweet->refPosition = placeOf(i, nearCount);
            sweet->type = i % Sweet::KIND_COUNT;
            sweets.push_back(placed(stage, sweet, sweet->refPosition));
            reference.push_back(placed(stage, new ZynObject, placeOf(i, nearCount)));
        }
    }

    WorldStage stage;
    std::vector<RyxBase*> sweets;
    std::vector<RyxBase*> reference;
    double time = 0.0;
};

SweetFixture* theFixture = nullptr;

void tickAll(const std::vector<RyxBase*>& objects, benchmark::State& state) {
    SweetFixture& fixture = *theFixture;
    for (auto _ : state) {
        fixture.time += DT;
        for (RyxBase* object : objects) {
            object->tick(fixture.time, DT);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}

void BM_Sweets(benchmark::State& state) {
    tickAll(theFixture->sweets, state);
}

void BM_PlainObjects(benchmark::State& state) {
    tickAll(theFixture->reference, state);
}

BENCHMARK(BM_Sweets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainObjects)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public MeanTimeReporter {
  public:
    void printSummary() const {
        const double sweets = meanOf("BM_Sweets");
        const double plain = meanOf("BM_PlainObjects");
        if (sweets <= 0 || plain <= 0) {
            return;
        }
        std::printf(
            "%zu objects per tick: sweets %.3f us, plain objects %.3f us, ratio %.2fx (goal <= %.1fx)\n",
            theFixture->reference.size(), sweets, plain, sweets / plain, GOAL_RATIO);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("sweet_bench");
    HeadlessRyx engine;
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages worldImages;
    TriggerImages triggerImages;
    SweetFixture fixture;
    theFixture = &fixture;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
