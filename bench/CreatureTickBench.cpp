// A level's crowd of small actors ticking, against the reference of as many plain level objects (5,100)
// ticking alone: 100 hedgehogs walking their paths beside 5,000 plain level objects, and the same
// hedgehogs beside 5,000 sweets, 4,900 of them off the view. Goal: at most 1.5 times the reference.
// CREATURE_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "LevelObjectBench.h"
#include "actors/Hedgehog.h"
#include "actors/Sweet.h"
#include "core/HeadlessRyx.h"
#include "object/RuntimeClassManager.h"
#include "support/ActorImages.h"
#include "support/CreatureImages.h"
#include "support/TriggerImages.h"
#include "util/Random.h"
#include "world/BezierPath.h"
#include "world/ZynObject.h"

#include <vector>

namespace {

// Ticks three lists of equal length from one shared level and prints how the two lists with
// creatures compare with the one of plain objects. The fixture builds the lists together, so the
// hedgehogs are the same objects in both creature lists, and most plain objects appear in two
// lists as well. Each benchmark passes its own list and the fixture's common clock to tickObjects.
// main must create the engine, sort the classes and load the images before it builds the fixture.
constexpr int FULL_CROWD = 5000;
constexpr int FULL_HEDGEHOGS = 100;
constexpr int SMALL_CROWD = 50;
constexpr int SMALL_HEDGEHOGS = 2;
constexpr int FULL_NEAR_SWEETS = 100;
constexpr int SMALL_NEAR_SWEETS = 1;
// Places lie between -4000 and 4000 across and between 0 and 2000 up.
constexpr float SPREAD = 8000.0f;
constexpr float PATH_LENGTH = 300.0f;

V3 randomPlace() {
    // Values in braces are evaluated left to right, so x takes the first random number and y the
    // second, and the layout repeats for a given seed.
    return {static_cast<float>(randomFraction()) * SPREAD - SPREAD / 2,
            static_cast<float>(randomFraction()) * SPREAD / 4, 0.0f};
}

// One level holding the sets; each benchmark ticks its own list.
struct CrowdFixture {
    CrowdFixture() {
        const bool bSmall = isSmallWorkload("CREATURE_BENCH_SMALL");
        const int crowd = bSmall ? SMALL_CROWD : FULL_CROWD;
        const int hedgehogs = bSmall ? SMALL_HEDGEHOGS : FULL_HEDGEHOGS;
        const int nearSweets = bSmall ? SMALL_NEAR_SWEETS : FULL_NEAR_SWEETS;
        stage.addHero({0, 0, 0});
        for (int i = 0; i < crowd; ++i) {
            ZynObject* object = placeInLevel(stage, new ZynObject, randomPlace());
            // The same plain object goes into both lists, so the crowd beside the hedgehogs and
            // the reference differ only in the last entries.
            withHedgehogs.push_back(object);
            reference.push_back(object);
            auto* sweet = new Sweet;
            sweet->refPosition = nearOrFarPlace(i, nearSweets);
            // Cycles through the kinds, so they are evenly mixed in the crowd.
            sweet->type = i % Sweet::KIND_COUNT;
            withSweets.push_back(placeInLevel(stage, sweet, sweet->refPosition));
        }
        for (int i = 0; i < hedgehogs; ++i) {
            auto* path = placeInLevel(stage, new BezierPath, randomPlace());
            // The points are relative to the path object, which gives a straight walk of 300 units
            // from the path's own position.
            path->addPoint(0, 0, 0);
            path->addPoint(PATH_LENGTH, 0, 0);
            path->editorChanged();
            auto* hedgehog = new Hedgehog;
            // The path is linked but put in none of the lists, so it is not ticked as an entry of
            // its own.
            hedgehog->pPath.link(path);
            withHedgehogs.push_back(placeInLevel(stage, hedgehog, path->position));
            // The same hedgehog as in the first list, so it enters the second benchmark in
            // whatever state the first left it.
            withSweets.push_back(hedgehog);
            // One extra plain object per hedgehog keeps the lists the same length: 5000 + 100 =
            // 5100 each.
            reference.push_back(placeInLevel(stage, new ZynObject, randomPlace()));
        }
    }

    WorldStage stage;
    std::vector<RyxBase*> withHedgehogs;
    std::vector<RyxBase*> withSweets;
    std::vector<RyxBase*> reference;
    // One clock for all three benchmarks, kept here beside the objects they share.
    double time = 0.0;
};

CrowdFixture* theFixture = nullptr;

void BM_HedgehogsInACrowd(benchmark::State& state) {
    tickObjects(theFixture->withHedgehogs, theFixture->time, state);
}

void BM_HedgehogsAndSweets(benchmark::State& state) {
    tickObjects(theFixture->withSweets, theFixture->time, state);
}

void BM_PlainObjects(benchmark::State& state) {
    tickObjects(theFixture->reference, theFixture->time, state);
}

BENCHMARK(BM_HedgehogsInACrowd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HedgehogsAndSweets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainObjects)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("creature_bench");
    HeadlessRyx engine;
    // Fixes the random places, so runs can be compared with each other.
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages worldImages;
    ActorImages actorImages;
    CreatureImages creatureImages;
    TriggerImages triggerImages;
    // Declared after the engine and the images, so it is destroyed before them.
    CrowdFixture fixture;
    theFixture = &fixture;
    MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // All three lists have this length, so one count serves both ratios.
    const size_t count = fixture.reference.size();
    printTickRatio(reporter, "BM_HedgehogsInACrowd", "with hedgehogs", "BM_PlainObjects", count);
    printTickRatio(reporter, "BM_HedgehogsAndSweets", "hedgehogs and sweets", "BM_PlainObjects", count);
    benchmark::Shutdown();
    return 0;
}
