/*
 * Drives the game layer's camera through timed frames and checks where it looks. Views are
 * appended to the camera as children, and it blends from one to the next as their delays and
 * durations run. Fixed and following views are also tested alone for the limits of the playing
 * area. The fixture keeps the clock, so successive runs within a test continue from the time
 * reached before.
 */
#include "support/WorldTest.h"

#include "level/ContextBlender.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/WaypointCamera.h"
#include "support/TestClock.h"
#include "support/TestTolerances.h"
#include "world/ZynObject.h"

namespace {

// A quarter is exact in binary, so the summed clock meets times such as 0.5 and 1.0 without
// rounding error.
constexpr double CAMERA_STEP = 0.25;

// A level on the area (-4000, 4800, 4000, 0) and a game layer whose camera the views join.
class CameraViewTest : public WorldTest {
  protected:
    CameraViewTest() { setArea(-4000, 4800, 4000, 0); }

    void setArea(float left, float top, float right, float bottom) const {
        stage.controller()->playingArea = {left, top, right, bottom};
    }

    WaypointCamera& camera() const { return *stage.controller()->contextGame->waypointCamera(); }

    // The camera's frames of the step until the time.
    void runUntil(double endTime, double step = CAMERA_STEP) {
        // Stopping within half a step of the end keeps rounding from adding or dropping a frame.
        // From 0 to 0.5 this gives two frames, at 0.25 and 0.5.
        while (clock + step / 2 < endTime) {
            clock += step;
            camera().updateCamera(clock, step);
        }
    }

    // Hands back the pointer with its own type, so a test can go on to set the delay or duration
    // before the first frame.
    template <class View> View* append(View* view) const {
        camera().addChild(view);
        return view;
    }

    WorldStage stage;
    double clock = 0;
};

void expectEye(const Camera& camera, float x, float y) {
    EXPECT_NEAR(camera.eye.x, x, COARSE_TOLERANCE);
    EXPECT_NEAR(camera.eye.y, y, COARSE_TOLERANCE);
    EXPECT_NEAR(camera.lookAt.x, x, COARSE_TOLERANCE);
    EXPECT_NEAR(camera.lookAt.y, y, COARSE_TOLERANCE);
}

struct FixedRow {
    V3 aim;
    float areaLeft;
    float areaRight;
    float x;
    float y;
};

TEST_F(CameraViewTest, FixedViewsStayInsideThePlayingArea) {
    // At a depth of 400 the view reaches 400 sideways and 240 up and down, so the centre stays
    // within 4000 - 400 = 3600 and above 240. In the narrow area the left bound asks for -300 +
    // 400 = 100 and the right one for 300 - 400 = -100, and the right bound is applied.
    const FixedRow rows[] = {
        {{5000, 100, -400}, -4000, 4000, 3600, 240}, // beyond the right edge and below the floor
        {{0, 200, -520}, -4000, 4000, 0, 312},       // a deeper view is higher: 520 × 0.6
        {{0, 200, -400}, -300, 300, -100, 240},      // narrower than the view: the right bound wins
        {{-3900, 4700, -400}, -4000, 4000, -3600, 4560},
    };
    for (const FixedRow& row : rows) {
        setArea(row.areaLeft, 4800, row.areaRight, 0);
        FixedCamera view(row.aim.x, row.aim.y, row.aim.z);
        EXPECT_NEAR(view.eye.x, row.x, COARSE_TOLERANCE) << row.aim.x;
        EXPECT_NEAR(view.eye.y, row.y, COARSE_TOLERANCE) << row.aim.y;
        EXPECT_EQ(view.eye.z, row.aim.z);
        EXPECT_EQ(view.lookAt.x, view.eye.x);
        EXPECT_EQ(view.lookAt.y, view.eye.y);
    }
}

TEST_F(CameraViewTest, FollowViewKeepsSantaInsideItsDeadZone) {
    ZynObject* santa = stage.addHero({0, 200, 0});
    santa->position = V3(0, 200, 0);
    // Created after Santa is in place, because it takes its starting point from him. The floor
    // limit does not act yet: the view starts at 200 and rises to 240 with the first tick.
    FollowCamera view;
    EXPECT_EQ(view.eye.y, 200.0f) << "it starts on Santa";
    EXPECT_EQ(view.eye.z, -400.0f);
    // The rows build on each other, as the view keeps its position between ticks. The dead zone
    // reaches 80 sideways and 48 up and down: 100 - 80 = 20 and 320 - 48 = 272. From there Santa
    // at 200 draws the view down to 200 + 48 = 248.
    const struct {
        V3 santa;
        float x;
        float y;
    } rows[] = {
        {{0, 200, 0}, 0, 240},       // the floor keeps the view up
        {{50, 200, 0}, 0, 240},      // within 80 of the centre: still
        {{100, 320, 0}, 20, 272},    // pulled to the nearer edges of the dead zone
        {{3900, 200, 0}, 3600, 248}, // the right bound; the dead zone drops the view to 248
    };
    for (const auto& row : rows) {
        santa->position = row.santa;
        view.tick(0, FRAME);
        EXPECT_NEAR(view.eye.x, row.x, COARSE_TOLERANCE) << row.santa.x;
        EXPECT_NEAR(view.eye.y, row.y, COARSE_TOLERANCE) << row.santa.y;
        EXPECT_EQ(view.eye.z, -400.0f);
    }
}

TEST_F(CameraViewTest, ViewsBlendOneIntoTheNextAndTheArrivedViewDropsTheOneBefore) {
    auto* first = append(new FixedCamera(1000, 500, -400));
    auto* second = append(new FixedCamera(2000, 500, -400));
    second->duration = 2.0;
    runUntil(0.5);
    expectEye(camera(), 719.67f, 286.61f);
    runUntil(1.0);
    // The first view has arrived at 1000 and the second is halfway through its two seconds, so x
    // lies midway between 1000 and 2000. The first stays a child because the second still blends
    // from it.
    expectEye(camera(), 1500, 500);
    EXPECT_EQ(camera().countChildren(), 2);
    // Read before the next run, which removes the first view from the camera; the pointer should
    // not be used after that.
    EXPECT_EQ(first->progress, 1.0f);
    runUntil(2.0);
    expectEye(camera(), 2000, 500);
    EXPECT_EQ(camera().countChildren(), 1);
    EXPECT_EQ(camera().firstChild, second);
    EXPECT_EQ(camera().renderEye.x, 2000.0f) << "no pixel snapping";
}

TEST_F(CameraViewTest, WaitingViewsDoNotMoveTheCameraAndZeroDurationsArriveAtOnce) {
    auto* later = append(new FixedCamera(1000, 1000, -400));
    later->delay = 0.5;
    later->duration = 0;
    // The delay has just run out at 0.5 and the camera still stands at its start. The following
    // frame takes it the whole way.
    runUntil(0.5);
    expectEye(camera(), 0, 0);
    runUntil(0.75);
    expectEye(camera(), 1000, 1000);
}

TEST_F(CameraViewTest, JumpToDropsEveryViewAndHoldsThePoint) {
    append(new FixedCamera(1000, 500, -400));
    append(new FixedCamera(2000, 500, -400));
    runUntil(0.5);
    camera().jumpTo(-100, 300, -500);
    EXPECT_EQ(camera().countChildren(), 0);
    // Runs on for a second to show that nothing of the dropped views still pulls the camera away.
    runUntil(1.5);
    expectEye(camera(), -100, 300);
    EXPECT_EQ(camera().eye.z, -500.0f);
}

TEST_F(CameraViewTest, ShakeRollsAndDiesAway) {
    camera().shake(0.1, 0.5);
    runUntil(0.25);
    // The sign is negative although a shake starts positive, so the roll swings to both sides
    // while it fades. From the end of the duration it is exactly zero.
    EXPECT_NEAR(camera().roll, -0.0036375f, 1e-7f);
    runUntil(0.5);
    EXPECT_EQ(camera().roll, 0.0f);
    runUntil(1.0);
    EXPECT_EQ(camera().roll, 0.0f);
}

TEST_F(CameraViewTest, ShakeStartsAtAmplitudeTimesDuration) {
    camera().shake(0.2, 1.0);
    // With a step as long as the run there is one frame, so close to the start that the roll is
    // still 0.2 * 1.0.
    runUntil(1e-9, 1e-9);
    EXPECT_NEAR(camera().roll, 0.2f, 1e-6f);
}

} // namespace
