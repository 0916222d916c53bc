// A level's sweets ticking: 5,000 sweets, 100 of them near the view and bobbing, the rest far off,
// against the reference of as many plain level objects ticking alone. Goal: at most 1.5 times the
// reference. SWEET_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "LevelObjectBench.h"
#include "actors/Sweet.h"
#include "core/HeadlessRyx.h"
#include "object/RuntimeClassManager.h"
#include "support/TriggerImages.h"
#include "world/ZynObject.h"

#include <vector>

namespace {

constexpr int FULL_SWEETS = 5000;
constexpr int FULL_NEAR = 100;
constexpr int SMALL_SWEETS = 50;
constexpr int SMALL_NEAR = 2;

// One level holding both sets; each benchmark ticks its own list.
struct SweetFixture {
    SweetFixture() {
        const bool bSmall = isSmallWorkload("SWEET_BENCH_SMALL");
        const int count = bSmall ? SMALL_SWEETS : FULL_SWEETS;
        const int nearCount = bSmall ? SMALL_NEAR : FULL_NEAR;
        stage.addHero({0, 0, 0});
        for (int i = 0; i < count; ++i) {
            auto* sweet = new Sweet;
            sweet->refPosition = nearOrFarPlace(i, nearCount);
            sweet->type = i % Sweet::KIND_COUNT;
            sweets.push_back(placeInLevel(stage, sweet, sweet->refPosition));
            reference.push_back(placeInLevel(stage, new ZynObject, nearOrFarPlace(i, nearCount)));
        }
    }

    WorldStage stage;
    std::vector<RyxBase*> sweets;
    std::vector<RyxBase*> reference;
    double time = 0.0;
};

SweetFixture* theFixture = nullptr;

void BM_Sweets(benchmark::State& state) {
    tickObjects(theFixture->sweets, theFixture->time, state);
}

void BM_PlainObjects(benchmark::State& state) {
    tickObjects(theFixture->reference, theFixture->time, state);
}

BENCHMARK(BM_Sweets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainObjects)->Unit(benchmark::kMicrosecond);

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
    MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTickRatio(reporter, "BM_Sweets", "sweets", "BM_PlainObjects", fixture.reference.size());
    benchmark::Shutdown();
    return 0;
}
