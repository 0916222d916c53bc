// The swept collision query and the spring against plain references, in one run:
// - 10,000 seeded paths of about 35 units against the terrain of a new level (512 columns, 16 apart)
//   and 300 static boxes (owners at their centres), each gathered and run with stops, beside a
//   brute-force loop over the same segments pre-transformed to world (front-side crossing, nearest
//   kept). Goal: at most 0.5 times the brute force.
// - 1,000 springs for 600 ticks beside a plain struct array doing the same arithmetic. Goal: within
//   2 times.
// COLLISION_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "level/GameController.h"
#include "object/RuntimeClassManager.h"
#include "support/WorldStage.h"
#include "util/Random.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Spring.h"
#include "world/Terrain.h"
#include "world/Xsect.h"
#include "world/ZynObject.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Compares the engine's hull query and its Spring class with hand-written loops doing the same
// job, and prints both ratios. A single fixture lays out terrain, boxes and paths from the seeded
// random generator, then copies the hull segments into a flat world-space array for the
// brute-force side. The springs need no fixture; both versions start from the same values and take
// the same number of ticks. main has to sort the runtime classes, create the images and build the
// fixture, in that order, before the benchmarks run, since they reach the fixture through a global
// pointer.
constexpr int COLUMNS = 512;
constexpr int SPACING = 16;
constexpr int FULL_PATHS = 10000;
constexpr int SMALL_PATHS = 64;
constexpr int FULL_BOXES = 300;
constexpr int SMALL_BOXES = 8;
constexpr float PATH_LENGTH = 35.0f;
constexpr int FULL_SPRINGS = 1000;
constexpr int SMALL_SPRINGS = 16;
// 600 ticks of 1/60 s are 10 simulated seconds per spring in each iteration.
constexpr int SPRING_TICKS = 600;
constexpr double SPRING_DT = 1.0 / 60.0;
constexpr double QUERY_GOAL = 0.5;
constexpr double SPRING_GOAL = 2.0;

float uniform(float low, float high) {
    // Takes one number from the seeded generator, so adding or reordering calls changes the whole
    // layout after that point. A fraction of 0.5 between 10 and 30 gives 20.
    return low + static_cast<float>(randomFraction()) * (high - low);
}

// One hull segment in world space: its start, its unit direction, the direction turned a quarter
// counter-clockwise as the normal, and its length.
struct WorldSegment {
    V3 a;
    V3 along;
    V3 normal;
    float length;
};

struct CollisionFixture {
    CollisionFixture() {
        const bool bSmall = isSmallWorkload("COLLISION_BENCH_SMALL");
        stage = std::make_unique<WorldStage>();
        terrain = stage->addTerrain(COLUMNS, SPACING, {0, 0, 0});
        // Keeps 64 units clear at both ends of the terrain, so a path of 35 units or a box at most
        // 30 to each side cannot reach past the edge.
        const float half = terrain->totalWidth / 2 - 64.0f;
        for (int i = 0; i < (bSmall ? SMALL_BOXES : FULL_BOXES); ++i) {
            const float x = uniform(-half, half);
            float ground = 0;
            terrain->getHeightAt(x, &ground, nullptr);
            // Half extents, so the boxes are 20 to 60 units wide and high.
            const float w = uniform(10.0f, 30.0f);
            const float h = uniform(10.0f, 30.0f);
            ZynObject* box = stage->addObject({x, ground + uniform(20.0f, 200.0f), 0});
            box->createHull();
            box->update();
            // The points are relative to the box's owner and go clockwise with y up. The left side
            // runs from (-w, -h) to (-w, h), so its direction is (0, 1) and its normal (-1, 0):
            // the front faces out of the box.
            box->pHull->addHullPoint(-w, -h, 0, true);
            box->pHull->addHullPoint(-w, h, 0, true);
            box->pHull->addHullPoint(w, h, 0, true);
            box->pHull->addHullPoint(w, -h, 0, true);
            box->pHull->closeLoop();
        }
        ++ryx->frameCounter;
        for (int i = 0; i < (bSmall ? SMALL_PATHS : FULL_PATHS); ++i) {
            const float x = uniform(-half, half);
            float ground = 0;
            terrain->getHeightAt(x, &ground, nullptr);
            // Some paths begin up to 5 units below the ground and others well above the boxes, so
            // hits and misses both occur.
            const V3 start{x, ground + uniform(-5.0f, 220.0f), 0};
            const float angle = uniform(0.0f, 6.2831853f);
            starts.push_back(start);
            // The angle covers the full circle, and the unit direction times PATH_LENGTH makes
            // each path 35 units long.
            ends.push_back(start + V3{std::cos(angle), std::sin(angle), 0} * PATH_LENGTH);
        }
        // Comes after the boxes are placed, because it takes a snapshot: an object moved later
        // would leave its segments here out of date.
        collectWorldSegments();
    }

    void collectWorldSegments() {
        // Walks the controller's hull list, so the brute force sees the hulls registered in the
        // level, not a separately kept list.
        for (BasicLink* node = stage->controller()->hullList->firstChild; node; node = node->next) {
            auto* hull = static_cast<Hull*>(node);
            ZynObject* owner = hull->getOwner();
            for (BasicLink* s = hull->segments.firstChild; s; s = s->next) {
                auto* segment = static_cast<HullSegment*>(s);
                // Vertices are stored relative to the owner; transforming them once here keeps
                // that cost out of the brute-force timing.
                const V3 a = owner->local2world(segment->getV1()->vertex);
                const V3 b = owner->local2world(segment->getV2()->vertex);
                const V3 d = b - a;
                const float length = d.length();
                const V3 along = d.normalize();
                segments.push_back({a, along, {-along.y, along.x, 0.0f}, length});
            }
        }
    }

    // The nearest front-side crossing's parameter along the path, or 2 for none.
    [[gnu::noinline]] float bruteForce(V3 p1, V3 p2) const {
        // A crossing lies between 0 and 1 along the path, so 2 is larger than any real hit and
        // doubles as the answer for none.
        float nearest = 2.0f;
        for (const WorldSegment& s : segments) {
            // Signed distances of the path's two ends from the segment's line, positive on the
            // front side.
            const float d1 = s.normal.x * (p1.x - s.a.x) + s.normal.y * (p1.y - s.a.y);
            const float d2 = s.normal.x * (p2.x - s.a.x) + s.normal.y * (p2.y - s.a.y);
            // Counts only paths that start on or before the line and end strictly behind it;
            // leaving through the back is ignored. It also guarantees d1 - d2 > 0 for the division
            // below.
            if (!(d1 >= 0.0f && d2 < 0.0f)) {
                continue;
            }
            // With d1 = 3 and d2 = -1 the crossing is at 3 / 4 = 0.75 of the path.
            const float t = d1 / (d1 - d2);
            const V3 x = p1 + (p2 - p1) * t;
            const float u = s.along.x * (x.x - s.a.x) + s.along.y * (x.y - s.a.y);
            // The range includes the start and leaves out the end, so a joint in a straight run is
            // counted by one of its two segments only.
            if (u >= 0.0f && u < s.length && t < nearest) {
                nearest = t;
            }
        }
        return nearest;
    }

    std::unique_ptr<WorldStage> stage;
    Terrain* terrain = nullptr;
    std::vector<V3> starts;
    std::vector<V3> ends;
    std::vector<WorldSegment> segments;
};

// The spring's arithmetic on plain floats, step for step: the spring force and damping once per tick,
// then sub-steps of at most 0.04 s counted down in float, each with the acceleration, the speed test,
// the speed limit and the previous position; the force is cleared after the tick.
struct PlainSpring {
    float position[3];
    float oldPosition[3];
    float velocity[3];
    float acceleration[3];
    float force[3];
    // Stays at zero here, so the springs pull towards the origin.
    float rest[3];
    float mass;
    float maxSpeed;
    float k;
    float damping;
};

PlainSpring newPlainSpring(int index) {
    // The braces zero the fields not set below, including velocity, force and rest.
    PlainSpring s{};
    // Must match resetSpring, and k and damping must match BM_Springs, or the two sides would
    // compute different motions. Index 0 starts at 1.0 and index 999 at 1.999.
    s.position[1] = 1.0f + 0.001f * static_cast<float>(index);
    s.mass = 1.0f;
    // Far above the speeds these springs reach, so the limit is tested but does not act.
    s.maxSpeed = 1000000.0f;
    s.k = 2.0f;
    s.damping = 0.5f;
    return s;
}

float squared(const float v[3]) {
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

void integratePlain(PlainSpring& s, float step) {
    for (int i = 0; i < 3; ++i) {
        s.acceleration[i] = s.force[i] * (1.0f / s.mass);
        // The velocity is updated first and the position below uses the new value, which is
        // semi-implicit Euler integration.
        s.velocity[i] = s.velocity[i] + s.acceleration[i] * step;
    }
    const float speedSq = squared(s.velocity);
    // Without any speed there is nothing to move, so both positions stay as they are. Written as a
    // negation, it also returns for NaN.
    if (!(speedSq > 0)) {
        return;
    }
    // Comparing squares leaves the square root to the rare case over the limit. speedSq is not
    // recomputed in the loop, so all three components shrink by the same factor.
    if (speedSq > s.maxSpeed * s.maxSpeed) {
        for (float& v : s.velocity) {
            v = v * (s.maxSpeed / std::sqrt(speedSq));
        }
    }
    for (int i = 0; i < 3; ++i) {
        s.oldPosition[i] = s.position[i];
        s.position[i] = s.position[i] + s.velocity[i] * step;
    }
}

void tickPlain(PlainSpring& s, float dt) {
    for (int i = 0; i < 3; ++i) {
        // Adds to the force already there. At position 1 with rest 0 and k 2 the pull is -2; from
        // standstill the first tick then gives a velocity of -0.0333 and moves the spring to about
        // 0.99944.
        s.force[i] = s.force[i] + (s.position[i] - s.rest[i]) * -s.k;
    }
    // 0.5 / 60, so each tick takes about 0.83 % of the velocity.
    const float share = s.damping * dt;
    float loss[3];
    for (int i = 0; i < 3; ++i) {
        loss[i] = s.velocity[i] * share;
    }
    // A loss greater than the velocity would turn the motion around, so the spring is stopped
    // instead. This happens once damping times dt exceeds 1.
    if (squared(loss) > squared(s.velocity)) {
        s.velocity[0] = s.velocity[1] = s.velocity[2] = 0.0f;
    } else {
        for (int i = 0; i < 3; ++i) {
            s.velocity[i] = s.velocity[i] - loss[i];
        }
    }
    // A dt of 0.1 with a limit of 0.04 runs as 0.04, 0.04 and about 0.02. The 1/60 s used here
    // fits in a single step.
    for (float remaining = dt; remaining > 0.0f; remaining -= Particle::MAX_STEP) {
        integratePlain(s, remaining > Particle::MAX_STEP ? Particle::MAX_STEP : remaining);
    }
    // The force accumulates, so without this the next tick would add to the old pull.
    s.force[0] = s.force[1] = s.force[2] = 0.0f;
}

// Benchmark functions take no arguments of their own, so main passes its local fixture through
// this pointer and sets it before the run.
CollisionFixture* theFixture = nullptr;
int springCount = FULL_SPRINGS;

void BM_XsectQuery(benchmark::State& state) {
    const CollisionFixture& fixture = *theFixture;
    for (auto _ : state) {
        float sum = 0;
        for (size_t i = 0; i < fixture.starts.size(); ++i) {
            const V3 a = fixture.starts[i];
            const V3 b = fixture.ends[i];
            Xsect query(a.x, a.y, a.z, b.x, b.y, b.z, 0);
            query.gatherHulls();
            // The path's own end is the result when nothing is hit.
            V3 dest = b;
            // Each pass handles one hit as a stop and takes the new destination, until the query
            // finds no more.
            while (query.checkHits()) {
                query.handleHit(XSECT_STOP);
                dest = query.destWorld;
            }
            // Summing a result from each path makes all of them count, so the compiler cannot drop
            // the work.
            sum += dest.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.starts.size()));
}

void BM_BruteForceSegments(benchmark::State& state) {
    const CollisionFixture& fixture = *theFixture;
    for (auto _ : state) {
        float sum = 0;
        for (size_t i = 0; i < fixture.starts.size(); ++i) {
            sum += fixture.bruteForce(fixture.starts[i], fixture.ends[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.starts.size()));
}

// Every iteration starts the springs afresh: carried over, their swing would fade into subnormal
// floats, whose arithmetic is many times slower, and the comparison would measure that.
void resetSpring(Spring& spring, int index) {
    spring.position = {0.0f, 1.0f + 0.001f * static_cast<float>(index), 0.0f};
    // k and damping are left alone; BM_Springs sets them once when it creates the springs.
    spring.oldPosition = {};
    spring.velocity = {};
    spring.force = {};
}

void BM_Springs(benchmark::State& state) {
    std::vector<std::unique_ptr<Spring>> springs;
    for (int i = 0; i < springCount; ++i) {
        // Each Spring is a separate heap object, while the plain side uses one contiguous array,
        // so the difference in memory layout is part of the ratio.
        auto spring = std::make_unique<Spring>();
        spring->k = 2.0f;
        spring->damping = 0.5f;
        springs.push_back(std::move(spring));
    }
    for (auto _ : state) {
        for (int i = 0; i < springCount; ++i) {
            resetSpring(*springs[static_cast<size_t>(i)], i);
        }
        for (int tick = 0; tick < SPRING_TICKS; ++tick) {
            for (auto& spring : springs) {
                spring->tick(tick * SPRING_DT, SPRING_DT);
            }
        }
        benchmark::DoNotOptimize(springs.front()->position.y);
    }
}

void BM_PlainSprings(benchmark::State& state) {
    // Allocated once outside the timed loop; each iteration overwrites the elements with their
    // starting values.
    std::vector<PlainSpring> springs(static_cast<size_t>(springCount));
    for (auto _ : state) {
        for (int i = 0; i < springCount; ++i) {
            springs[static_cast<size_t>(i)] = newPlainSpring(i);
        }
        for (int tick = 0; tick < SPRING_TICKS; ++tick) {
            for (PlainSpring& spring : springs) {
                // The cast happens before the call, so the plain side works in float from the
                // start.
                tickPlain(spring, static_cast<float>(SPRING_DT));
            }
        }
        benchmark::DoNotOptimize(springs.front().position[1]);
    }
}

BENCHMARK(BM_XsectQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Springs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSprings)->Unit(benchmark::kMillisecond);

class SummaryReporter : public MeanTimeReporter {
  public:
    void printSummary() const {
        const double query = meanOf("BM_XsectQuery");
        const double brute = meanOf("BM_BruteForceSegments");
        // Each of the two lines is printed only if both of its sides ran, so a filtered run shows
        // no ratio against a missing mean.
        if (query > 0 && brute > 0) {
            std::printf(
                "%zu paths, %zu segments: query %.3f ms, brute force %.3f ms, ratio %.2fx (goal <= %.1fx)\n",
                theFixture->starts.size(), theFixture->segments.size(), query, brute, query / brute,
                QUERY_GOAL);
        }
        const double springs = meanOf("BM_Springs");
        const double plain = meanOf("BM_PlainSprings");
        if (springs > 0 && plain > 0) {
            std::printf(
                "%d springs x %d ticks: Spring %.3f ms, plain structs %.3f ms, ratio %.2fx (goal <= %.1fx)\n",
                springCount, SPRING_TICKS, springs, plain, springs / plain, SPRING_GOAL);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("collision_bench");
    HeadlessRyx engine;
    // Seeded before the fixture draws its layout, so each run has the same boxes and paths.
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    // Declared before the fixture, so the images exist while it is built and are destroyed after
    // it.
    WorldImages images;
    CollisionFixture fixture;
    theFixture = &fixture;
    // Has to happen before the benchmarks start, since they size their spring lists from this
    // count.
    if (isSmallWorkload("COLLISION_BENCH_SMALL")) {
        springCount = SMALL_SPRINGS;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
