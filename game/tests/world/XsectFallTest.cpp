/*
 * Drops particles onto a terrain and twelve floating boxes, and checks after each tick that none
 * has ended up behind a surface. The constructor builds the scene from a fixed seed, so both tests
 * meet the same boxes. runFalls picks the starting points, step moves a particle by one tick and
 * resolves its hits through Xsect, and depth then measures the result independently of Xsect. The
 * two policies differ in how they answer a hit: fallers bounce, walkers slide or stop.
 */
#include "support/WorldTest.h"

#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Particle.h"
#include "world/Terrain.h"
#include "world/Xsect.h"
#include "world/ZynObject.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float GRAVITY = -2048.0f;
constexpr double TICK = 1.0 / 60.0;
// At 60 ticks a second this is four seconds for each fall.
constexpr int TICKS = 240;
constexpr int FALLS = 200;
// An environment variable asks for a longer run.
constexpr const char* LONG_RUN_VARIABLE = "FROSTVALE_LONG_PROPERTY_TESTS";
constexpr int LONG_RUN_FALLS = 2000;
// A point may end up to 0.125 behind a surface; the extra thousandth allows for float rounding.
constexpr float ALLOWED_DEPTH = 0.125f + 1e-3f;
constexpr float FALL_QUARTER_PI = 0.785398163f;

struct Box {
    float left;
    float bottom;
    float right;
    float top;
};

enum class FallPolicy { FALLER, WALKER };

int fallCount() {
    // Being set is enough: the variable's value is not looked at.
    return std::getenv(LONG_RUN_VARIABLE) ? LONG_RUN_FALLS : FALLS;
}

class XsectFallTest : public WorldTest {
  protected:
    XsectFallTest() {
        terrain = stage.addTerrain(512, 16, {0, 0, 0});
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> across(-900.0f, 900.0f);
        std::uniform_real_distribution<float> size(20.0f, 120.0f);
        for (int i = 0; i < 12; ++i) {
            const float x = across(random);
            float ground = 0;
            terrain->getHeightAt(x, &ground, nullptr);
            // The underside hangs 80 to 180 above the ground at the box's left edge, which leaves
            // room to fall or walk beneath it.
            const float bottom = ground + 60.0f + size(random);
            // Values in braces are evaluated from left to right, so the width is drawn before the
            // height and the boxes do not depend on the compiler's order of evaluation.
            boxes.push_back({x, bottom, x + size(random), bottom + size(random)});
        }
        for (const Box& box : boxes) {
            // The owner sits at the origin, so the hull's local points are also world points and
            // agree with the boxes that depth tests against.
            ZynObject* owner = stage.addObject({0, 0, 0});
            owner->createHull();
            owner->update();
            // The corners run clockwise: up the left side, along the top, down the right. A
            // segment's normal points to the left of its direction, so going up the left side it
            // points to -x, out of the box. The other way round, the solid side would be outside.
            for (const auto& [x, y] : std::vector<std::pair<float, float>>{{box.left, box.bottom},
                                                                           {box.left, box.top},
                                                                           {box.right, box.top},
                                                                           {box.right, box.bottom}}) {
                owner->pHull->addHullPoint(x, y, 0, true);
            }
            owner->pHull->closeLoop();
        }
        nextFrame();
    }

    // How far the point lies behind the terrain's surface or inside a box.
    float depth(V3 p) const {
        float deepest = 0.0f;
        for (BasicLink* node = terrain->pHull->segments.firstChild; node; node = node->next) {
            const auto* segment = static_cast<const HullSegment*>(node);
            const V3 a = segment->getV1()->vertex;
            const V3 b = segment->getV2()->vertex;
            // The left end counts and the right end does not, so a point exactly above a shared
            // vertex belongs to one segment.
            if (p.x < a.x || p.x >= b.x) {
                continue;
            }
            // Signed distance along the normal, negative behind the surface. With a normal of (0,
            // 1) and a surface at y = 10, a point at y = 9.9 gives -0.1, a depth of 0.1.
            const float d = segment->normal.x * (p.x - a.x) + segment->normal.y * (p.y - a.y);
            deepest = std::max(deepest, -d);
        }
        for (const Box& box : boxes) {
            // The distance to the nearest side, positive only when the point is within all four. A
            // point 3 from the left side and further from the rest is 3 deep; outside, the value
            // is negative and loses to the 0 that deepest starts with.
            const float inside = std::min({p.x - box.left, box.right - p.x, p.y - box.bottom, box.top - p.y});
            deepest = std::max(deepest, inside);
        }
        return deepest;
    }

    // One tick of a mover: gravity, the integration, then one query from before to after.
    void step(Particle& body, FallPolicy policy) {
        const V3 before = body.position;
        body.force = {0.0f, GRAVITY, 0.0f};
        body.tick(0, TICK);
        const V3 after = body.position;
        const uint32_t flags =
            policy == FallPolicy::WALKER ? Xsect::FLAG_HERO | Xsect::FLAG_CONTACT_HULLS : 0;
        Xsect query(before.x, before.y, before.z, after.x, after.y, after.z, flags);
        query.gatherHulls();
        bool bHit = false;
        // Handling one hit can send the rest of the path into another surface, so the query is
        // asked again until it finds none.
        while (query.checkHits()) {
            bHit = true;
            if (policy == FallPolicy::FALLER) {
                query.handleHit(XSECT_REFLECT);
                // The bounce changes the direction and keeps the speed.
                body.velocity = query.direction * body.velocity.length();
                continue;
            }
            // A walker coming straight down stops on ground of up to 45 degrees and slides on
            // anything steeper. With any sideways movement in this tick it slides whatever the
            // slope.
            const bool bSlide =
                after.x - before.x != 0.0f || std::fabs(query.final_hs->getWorldAngle()) > FALL_QUARTER_PI;
            query.handleHit(bSlide ? XSECT_SLIDE : XSECT_STOP);
            // Keeps the part of the velocity that runs along the new direction and drops the part
            // into the surface.
            const float along = body.velocity.x * query.direction.x + body.velocity.y * query.direction.y;
            body.velocity = query.direction * along;
        }
        if (bHit) {
            // Without a hit the position from the integration already stands.
            body.position = query.destWorld;
        }
    }

    void runFalls(FallPolicy policy, uint32_t seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> across(-1000.0f, 1000.0f);
        std::uniform_real_distribution<float> height(20.0f, 400.0f);
        std::uniform_real_distribution<float> speed(-600.0f, 600.0f);
        for (int fall = 0; fall < fallCount(); ++fall) {
            Particle body;
            const float x = across(random);
            float ground = 0;
            terrain->getHeightAt(x, &ground, nullptr);
            body.position = {x, ground + height(random), 0.0f};
            body.velocity = {speed(random), speed(random), 0.0f};
            // A start inside a box or below the ground says nothing about the fall, so it is
            // skipped. All the random numbers of this fall have been drawn by then, so a skip does
            // not shift the later ones.
            if (depth(body.position) > 0.0f) {
                continue;
            }
            for (int tick = 0; tick < TICKS; ++tick) {
                step(body, policy);
                const float d = depth(body.position);
                // Checked after each tick, since a particle that slipped through could be back
                // outside by the end of the fall. The first failure leaves runFalls, and the seed,
                // fall and tick in the message are enough to find it again.
                ASSERT_LE(d, ALLOWED_DEPTH) << "seed " << seed << " fall " << fall << " tick " << tick
                                            << " at (" << body.position.x << ", " << body.position.y << ")";
            }
        }
    }

    WorldStage stage;
    Terrain* terrain = nullptr;
    std::vector<Box> boxes;
};

TEST_F(XsectFallTest, FallersNeverEndATickBehindASolidSegment) {
    runFalls(FallPolicy::FALLER, 99);
}

TEST_F(XsectFallTest, WalkersNeverEndATickBehindASolidSegment) {
    runFalls(FallPolicy::WALKER, 77);
}

} // namespace
