#pragma once
// What the benchmarks of level objects ticking share: objects made and placed in a test level as a
// level load makes them, a benchmark loop ticking a set of them, and the summary line against the set
// of plain level objects they are measured beside.
#include "MeanTimeReporter.h"
#include "level/GameController.h"
#include "support/PlaceInLevel.h"
#include "support/WorldStage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

constexpr double kLevelBenchStep = 1.0 / 64;
constexpr double kLevelBenchGoalRatio = 1.5;
constexpr float kLevelBenchNearSpacing = 4.0f;
constexpr float kLevelBenchFarX = 5000.0f;
constexpr float kLevelBenchFarSpacing = 16.0f;

// The i-th object's place in a view centred on the origin: the first nearCount in a row around the
// centre, the others far right, off the view.
inline V3 nearOrFarPlace(int i, int nearCount) {
    if (i < nearCount) {
        return {static_cast<float>(i) * kLevelBenchNearSpacing, 0.0f, 0.0f};
    }
    return {kLevelBenchFarX + static_cast<float>(i) * kLevelBenchFarSpacing, 0.0f, 0.0f};
}

// Each iteration one tick of every object, the level's clock moved on by a step first.
inline void tickObjects(const std::vector<RyxBase*>& objects, double& time, benchmark::State& state) {
    for (auto _ : state) {
        time += kLevelBenchStep;
        for (RyxBase* object : objects) {
            object->tick(time, kLevelBenchStep);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}

// "N objects per tick: LABEL T us, plain objects R us, ratio X (goal <= 1.5x)", when both ran.
inline void printTickRatio(const MeanTimeReporter& reporter, const char* benchmark, const char* label,
                           const char* reference, size_t count) {
    const double measured = reporter.meanOf(benchmark);
    const double plain = reporter.meanOf(reference);
    if (measured <= 0 || plain <= 0) {
        return;
    }
    std::printf("%zu objects per tick: %s %.3f us, plain objects %.3f us, ratio %.2fx (goal <= %.1fx)\n",
                count, label, measured, plain, measured / plain, kLevelBenchGoalRatio);
}
