/*
 * Checks how areas report overlap with an object's bounding circle, containment of a point, which
 * area wins where several cover a place, and the splash left by a crossing. The fixture places
 * areas on a stage and moves a single probe around them, so the expected values are distances
 * worked out from the skin size, the scale and the probe radius. The splash test instead reads the
 * particles that addSplash leaves under the area.
 */
#include "support/WorldTest.h"

#include "level/GameController.h"
#include "render/BurstParticle.h"
#include "render/Skin.h"
#include "render/SplashEffect.h"
#include "world/Area.h"
#include "world/Xsect.h"
#include "world/ZynObject.h"

namespace {

class AreaTest : public WorldTest {
  protected:
    // An object of collision radius 10 at a world point.
    Renderable& probeAt(float x, float y) {
        // The one probe member is overwritten and returned by reference, so a result must be used
        // before the next call. The bounds centre is set by hand because no update runs on the
        // probe.
        probe.position = {x, y, 0};
        probe.boundsCentre = probe.position;
        probe.boundsRadius = 10.0f;
        return probe;
    }

    // Built after the WorldTest base and destroyed before it, so the stage does not outlive the
    // engine the base holds.
    WorldStage stage;
    Renderable probe;
};

TEST_F(AreaTest, RectangleReachAndRoundedCorners) {
    Area* area = stage.addArea({100, 200, 0}, true, 2);
    ASSERT_FLOAT_EQ(area->pSkin->width, 64.0f);
    ASSERT_FLOAT_EQ(area->pSkin->height, 32.0f);
    // Offsets from the centre: half the skin plus the probe radius gives 32 + 10 = 42 and 16 + 10
    // = 26. The low y edge counts as touching and the high edges do not. Past a corner the
    // distance decides: (34, -18) is 2.8 from the corner (32, -16) and overlaps, (40, 24) is 11.3
    // from its corner and does not.
    const struct {
        float x;
        float y;
        bool bOverlaps;
    } cases[] = {{41.9f, 0, true},   {42, 0, false},   {34, -18, true}, {-34, -18, true}, {0, -26, true},
                 {0, -26.1f, false}, {0, 25.9f, true}, {0, 26, false},  {40, 24, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(area->overlapsObject(&probeAt(100 + c.x, 200 + c.y)), c.bOverlaps) << c.x << "," << c.y;
    }
    EXPECT_TRUE(area->containsPoint(131, 215, 0));
    EXPECT_FALSE(area->containsPoint(132, 200, 0));
}

TEST_F(AreaTest, MirroredRectangleKeepsItsReach) {
    Area* area = stage.addArea({0, 0, 0}, true, 2);
    area->setScale(-1, 1, 1);
    // World -x is local +x: the reach still ends at 42, on the local right side.
    EXPECT_TRUE(area->overlapsObject(&probeAt(-41.9f, 0)));
    EXPECT_FALSE(area->overlapsObject(&probeAt(-42, 0)));
    EXPECT_TRUE(area->overlapsObject(&probeAt(42, 0)));
    EXPECT_FALSE(area->overlapsObject(&probeAt(42.1f, 0)));
}

TEST_F(AreaTest, ScaledCircle) {
    Area* area = stage.addArea({0, 0, 0}, false, 3);
    area->setScaleXY(2.0f);
    ASSERT_FLOAT_EQ(area->pSkin->width, 64.0f);
    EXPECT_EQ(area->color, 0xff804000u);
    // The scale doubles the radius from 32 to 64, and with the probe's 10 the reach ends at 74.
    EXPECT_TRUE(area->overlapsObject(&probeAt(73.8f, 0)));
    EXPECT_FALSE(area->overlapsObject(&probeAt(74.1f, 0)));
    // containsPoint ends at 32, half the skin width, although the scale is 2.
    EXPECT_TRUE(area->containsPoint(31.9f, 0, 0));
    EXPECT_FALSE(area->containsPoint(32.1f, 0, 0));
}

TEST_F(AreaTest, HighestKindWinsThenListOrder) {
    Area* water = stage.addArea({0, 0, 0}, true, 2);
    Area* danger = stage.addArea({10, 0, 0}, true, 4);
    Area* secondDanger = stage.addArea({5, 0, 0}, true, 4);
    // All three areas cover x = 5. The two of kind 4 beat kind 2, and the one added first wins the
    // tie until the other is raised to kind 5.
    EXPECT_EQ(findAreaAt(5, 0, 0), danger);
    EXPECT_EQ(findAreaAt(-30, 0, 0), water);
    EXPECT_EQ(findAreaAt(500, 0, 0), nullptr);
    ZynObject* object = stage.addObject({5, 0, 0});
    object->boundsRadius = 10.0f;
    EXPECT_EQ(object->findArea(), danger);
    secondDanger->areaType = 5;
    EXPECT_EQ(object->findArea(), secondDanger);
    EXPECT_EQ(water->pLevelList, stage.controller()->dangerAreaList);
}

} // namespace

namespace {

// The droplets of the splash an area made, without its ring (the last particle).
std::vector<const BurstParticle*> dropletsOf(const Area& area) {
    std::vector<const BurstParticle*> droplets;
    const auto* burst = dynamic_cast<const SplashEffect*>(area.firstChild);
    // EXPECT_NE records the failure but does not leave the function, so the loop below has its own
    // null check and the caller then sees an empty list.
    EXPECT_NE(burst, nullptr);
    for (const BasicLink* child = burst ? burst->firstChild : nullptr; child; child = child->next) {
        droplets.push_back(static_cast<const BurstParticle*>(child));
    }
    if (!droplets.empty()) {
        droplets.pop_back();
    }
    return droplets;
}

TEST_F(AreaTest, CrossingsSplashAtTheContactPointInTheAreasColourForTwoToThreeSeconds) {
    const struct {
        int kind;
        bool bLarge;
        size_t droplets;
        UColor colour;
    } cases[] = {{Area::KIND_WATER, true, 15, 0xffccffff},
                 {Area::KIND_WATER, false, 5, 0xffccffff},
                 {Area::KIND_MUD, true, 15, 0xff804000},
                 {Area::KIND_MUD, false, 5, 0xff804000}};
    for (const auto& c : cases) {
        // Each case gets a new area, so its first child is the splash of this case.
        Area* area = stage.addArea({0, 0, 0}, true, c.kind);
        Xsect query(0, 0, 0, 0, 0, 0, 0);
        query.contactWorld = {5, 6, 0};
        area->addSplash(query, c.bLarge);
        const auto droplets = dropletsOf(*area);
        ASSERT_EQ(droplets.size(), c.droplets) << c.kind << " " << c.bLarge;
        for (const BurstParticle* droplet : droplets) {
            EXPECT_EQ(droplet->color, c.colour);
            EXPECT_EQ(droplet->startPosition, V3(5, 6, 0));
            // The rate is the inverse of the lifetime: three seconds give 1/3 and two seconds give
            // 1/2.
            EXPECT_GE(droplet->ageRate, 1.0 / 3.0 - 1e-6);
            EXPECT_LE(droplet->ageRate, 0.5 + 1e-6);
        }
    }
}

} // namespace
