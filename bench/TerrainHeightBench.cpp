// The terrain's height at random x on a new level's terrain (512 columns, 16 apart), beside a plain
// clamped linear interpolation over a float array of the same heights. Goal: within 2 times the lerp.
// TERRAIN_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "core/HeadlessRyx.h"
#include "object/RuntimeClassManager.h"
#include "support/WorldStage.h"
#include "util/Random.h"
#include "world/Terrain.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int COLUMNS = 512;
constexpr int SPACING = 16;
constexpr int FULL_QUERIES = 1 << 16;
constexpr int SMALL_QUERIES = 64;
constexpr double GOAL_RATIO = 2.0;

struct TerrainFixture {
    TerrainFixture() {
        stage = std::make_unique<WorldStage>();
        terrain = stage->addTerrain(COLUMNS, SPACING, {0, 0, 0});
        heights.assign(terrain->heights[Terrain::TOP], terrain->heights[Terrain::TOP] + COLUMNS);
        const int count = isSmallWorkload("TERRAIN_BENCH_SMALL") ? SMALL_QUERIES : FULL_QUERIES;
        const float span = terrain->totalWidth * 1.2f;
        for (int i = 0; i < count; ++i) {
            xs.push_back(static_cast<float>(randomFraction()) * span - span / 2);
        }
    }

    // The reference: the height between the two columns around x, clamped at the ends; one call per
    // query like getHeightAt, so the compiler does not fold the whole loop into vector code.
    [[gnu::noinline]] float lerpHeight(float x) const {
        const float column = std::clamp((x + terrain->totalWidth / 2) / SPACING, 0.0f, COLUMNS - 1.0f);
        const int left = std::min(static_cast<int>(column), COLUMNS - 2);
        const float f = column - static_cast<float>(left);
        return heights[left] + (heights[left + 1] - heights[left]) * f;
    }

    std::unique_ptr<WorldStage> stage;
    Terrain* terrain = nullptr;
    std::vector<float> heights;
    std::vector<float> xs;
};

TerrainFixture* theFixture = nullptr;

void BM_GetHeightAt(benchmark::State& state) {
    const TerrainFixture& fixture = *theFixture;
    for (auto _ : state) {
        float sum = 0;
        for (float x : fixture.xs) {
            float y = 0;
            fixture.terrain->getHeightAt(x, &y, nullptr);
            sum += y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.xs.size()));
}

void BM_ClampedLerp(benchmark::State& state) {
    const TerrainFixture& fixture = *theFixture;
    for (auto _ : state) {
        float sum = 0;
        for (float x : fixture.xs) {
            sum += fixture.lerpHeight(x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.xs.size()));
}

BENCHMARK(BM_GetHeightAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClampedLerp)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public MeanTimeReporter {
  public:
    void printSummary() const {
        const double height = meanOf("BM_GetHeightAt");
        const double lerp = meanOf("BM_ClampedLerp");
        if (height <= 0 || lerp <= 0) {
            return;
        }
        std::printf("%zu queries: getHeightAt %.3f us, clamped lerp %.3f us, ratio %.2fx (goal < %.1fx)\n",
                    theFixture->xs.size(), height, lerp, height / lerp, GOAL_RATIO);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("terrain_bench");
    HeadlessRyx engine;
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages images;
    TerrainFixture fixture;
    theFixture = &fixture;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
