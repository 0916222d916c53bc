/*
 * Checks the curve that the world map's markers follow. Points are added with a position and a
 * handle, each one after the first closes a cubic segment, and a place is then looked up by its
 * distance along the whole route. Straight and simple curves come first, where the results can be
 * computed by hand, and then the map's own route.
 */
#include "level/BezierPathSimple.h"
#include "level/ContextValley.h"
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <array>

namespace {

void expectRouteNear(const V3& actual, float x, float y, const std::string& what) {
    EXPECT_NEAR(actual.x, x, COARSE_TOLERANCE) << what;
    EXPECT_NEAR(actual.y, y, COARSE_TOLERANCE) << what;
    EXPECT_EQ(actual.z, 0.0f) << what;
}

TEST(WorldMapRouteTest, ARouteOfOnePointHasNoSegmentAndCannotBeEvaluated) {
    BezierPathSimple route;
    route.addPoint(V3(10, 20, 0), V3(5, 0, 0));
    // The first point only waits for a partner. Until a second one arrives there is no segment,
    // and evaluating stops with the failed condition as its message.
    EXPECT_TRUE(route.bPendingPoint);
    EXPECT_EQ(route.pathLength, 0.0f);
    const std::string text = wideToUtf8(fatalTextOf([&] { route.evaluateL(0.0f); }));
    EXPECT_NE(text.find("!segments.isEmpty()"), std::string::npos) << text;
}

TEST(WorldMapRouteTest, EvaluationClampsToTheEnds) {
    BezierPathSimple route;
    route.addPoint(V3(350, -200, 0), V3(0, 160, 0));
    // The handle is subtracted at a segment's end and added at its start, so the inner control
    // points here are (350, -40) and (-170, 104).
    route.addPoint(V3(-370, 104, 0), V3(-200, 0, 0));
    EXPECT_FALSE(route.bPendingPoint);
    const struct {
        float L;
        V3 expected;
    } cases[] = {{-5.0f, V3(350, -200, 0)},
                 {0.0f, V3(350, -200, 0)},
                 {route.pathLength, V3(-370, 104, 0)},
                 {route.pathLength + 100.0f, V3(-370, 104, 0)}};
    for (const auto& c : cases) {
        expectRouteNear(route.evaluateL(c.L), c.expected.x, c.expected.y, std::to_string(c.L));
    }
}

// Later points continue from the last end with its handle, and a point is found in the segment whose
// running sum first exceeds it.
TEST(WorldMapRouteTest, LaterPointsContinueTheRoute) {
    BezierPathSimple route;
    route.addPoint(V3(0, 0, 0), V3(100, 0, 0));
    // The control points lie at 0, 100, 200 and 300, evenly spaced on a line, so the distance and
    // the x coordinate agree.
    route.addPoint(V3(300, 0, 0), V3(100, 0, 0));
    EXPECT_NEAR(route.pathLength, 300.0f, COARSE_TOLERANCE);
    route.addPoint(V3(300, 300, 0), V3(0, 100, 0));
    EXPECT_EQ(route.segments.countChildren(), 2);
    EXPECT_NEAR(route.pathLength - 300.0f, 328.85f, COARSE_TOLERANCE);
    expectRouteNear(route.evaluateL(150.0f), 150.0f, 0.0f, "middle of the first");
    expectRouteNear(route.evaluateL(300.0f), 300.0f, 0.0f, "start of the second");
    // Half of the second segment, 328.85 / 2, lies past 300 and maps to t = 0.5. The control
    // points (300, 0), (400, 0), (300, 200) and (300, 300) give x = (300 + 1200 + 900 + 300) / 8 =
    // 337.5 and y = (600 + 300) / 8 = 112.5.
    expectRouteNear(route.evaluateL(464.42f), 337.5f, 112.5f, "middle of the second");
}

TEST(WorldMapRouteTest, TheMapsMarkersLieAlongItsRoute) {
    EXPECT_NEAR(ContextValley::routeLength(), 815.45f, COARSE_TOLERANCE);
    // Marker 0 stands apart from the route. Marker n from 1 to 9 lies at t = n / 10 on the curve
    // used in the clamping test: at t = 0.5, x = (350 + 1050 - 510 - 370) / 8 = 65.
    const std::array<V3, 10> expected{V3(-100, 120, 0),          V3(335.24f, -152.608f, 0),
                                      V3(294.32f, -106.944f, 0), V3(232.28f, -63.776f, 0),
                                      V3(154.16f, -23.872f, 0),  V3(65, 12, 0),
                                      V3(-30.16f, 43.072f, 0),   V3(-126.28f, 68.576f, 0),
                                      V3(-218.32f, 87.744f, 0),  V3(-301.24f, 99.808f, 0)};
    for (int level = 0; level < 10; ++level) {
        expectRouteNear(ContextValley::markerPosition(level), expected[static_cast<size_t>(level)].x,
                        expected[static_cast<size_t>(level)].y, "marker " + std::to_string(level));
    }
}

} // namespace
