/*
 * Checks how the camera turns its eye and look-at points into a visible rectangle, into snapped
 * render vectors and into device transforms. Changes to the eye reach renderEye through tick, and
 * render then sets the view and projection that the tests read back from the device. The plain
 * tests run headless, while the CameraOnDevice ones need a graphics device, which adds a texel
 * offset to the render vectors.
 */
#include "render/Camera.h"
#include "support/GraphicsTestSupport.h"

#include <ryx/platform/D3DXMath.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectRect(const RectF& rect, float left, float top, float right, float bottom) {
    EXPECT_FLOAT_EQ(rect.left, left);
    EXPECT_FLOAT_EQ(rect.top, top);
    EXPECT_FLOAT_EQ(rect.right, right);
    EXPECT_FLOAT_EQ(rect.bottom, bottom);
}

TEST(Camera, ViewRectGrowsWithTheDistanceFromTheEye) {
    HeadlessRyx engine;
    Camera camera;
    expectRect(camera.getViewRect(0), -400, 240, 400, -240);
    camera.eye = V3(100, 50, -800);
    // The half width equals the distance from the eye and the half height is 0.6 of it: at 800
    // that is 800 by 480 around (100, 50), so left is 100 - 800 = -700 and top 50 + 480 = 530.
    expectRect(camera.getViewRect(0), -700, 530, 900, -430);
    camera.eye = V3(0, 0, -200);
    expectRect(camera.getViewRect(0), -200, 120, 200, -120);
    camera.eye = V3(0, 0, -400);
    // The argument is a depth in the world: from -400 to 400 the distance is 800.
    expectRect(camera.getViewRect(400), -800, 480, 800, -480);
}

TEST(Camera, WithoutADeviceTheRenderVectorsAreOnlySnapped) {
    HeadlessRyx engine;
    Camera camera;
    EXPECT_EQ(camera.renderEye, V3(0, 0, -400));
    camera.eye = V3(10.7f, -3.2f, -400);
    camera.tick(0, 0);
    EXPECT_EQ(camera.renderEye, V3(10, -3, -400));
    camera.bPixelSnap = false;
    camera.tick(0, 0);
    EXPECT_EQ(camera.renderEye, V3(10.7f, -3.2f, -400));
}

class CameraOnDevice : public ::testing::Test {
  protected:
    // Declared before the camera so that the device already exists when the camera is constructed,
    // which the first test relies on.
    GraphicsTestEngine test{windowedConfig(800)};
    Camera camera;
};

TEST_F(CameraOnDevice, SnapTruncatesTowardZeroThenAddsTheTexelAlignment) {
    EXPECT_EQ(camera.renderEye, V3(0.5f, -0.5f, -400));
    EXPECT_EQ(camera.renderLookAt, V3(0.5f, -0.5f, 0));
    camera.eye.x = 10.7f;
    camera.tick(0, 0);
    EXPECT_FLOAT_EQ(camera.renderEye.x, 10.5f);
    camera.eye.x = -10.7f;
    camera.tick(0, 0);
    // Truncation gives -10, and adding 0.5 gives -9.5; rounding down would have given -10.5.
    EXPECT_FLOAT_EQ(camera.renderEye.x, -9.5f);
    camera.bPixelSnap = false;
    camera.tick(0, 0);
    EXPECT_FLOAT_EQ(camera.renderEye.x, -10.2f);
}

// The offset is 0.5 at the eye distance of 400. Half that distance halves it to 0.25, but double
// the distance leaves it at 0.5.
TEST_F(CameraOnDevice, AlignmentShrinksWhenZoomingInOnly) {
    camera.eye = V3(0, 0, -800);
    camera.tick(0, 0);
    EXPECT_FLOAT_EQ(camera.renderEye.x, 0.5f);
    camera.eye = V3(0, 0, -200);
    camera.tick(0, 0);
    EXPECT_FLOAT_EQ(camera.renderEye.x, 0.25f);
    EXPECT_FLOAT_EQ(camera.renderEye.y, -0.25f);
}

// Where a world point lands in normalised device coordinates through the camera's transforms.
D3DXVECTOR3 project(platform::Direct3DDevice& device, float x, float y, float z) {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    device.getTransform(D3DTS_VIEW, view);
    device.getTransform(D3DTS_PROJECTION, projection);
    D3DXMATRIX both;
    // D3DX uses row vectors, so the view comes first in the product.
    D3DXMatrixMultiply(&both, &view, &projection);
    const D3DXVECTOR3 point{x, y, z};
    D3DXVECTOR3 result;
    // This call also divides by w, so the result is directly comparable with the -1 to 1 range.
    D3DXVec3TransformCoord(&result, &point, &both);
    return result;
}

TEST_F(CameraOnDevice, RenderShowsTheFovAtDepthZeroAndHalfOfItAtTheLookAtsDoubleDistance) {
    camera.bPixelSnap = false;
    camera.eye = V3(0, 0, -400);
    camera.tick(0, 0);
    camera.render();
    // The corner of the 800 by 480 view, shifted by the texel offset: 400 + 0.5 and 240 - 0.5. At
    // depth 400 the distance doubles, so the edges lie at 800 + 0.5 and -480 - 0.5.
    const D3DXVECTOR3 corner = project(test.device(), 400.5f, 239.5f, 0);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5);
    const D3DXVECTOR3 far = project(test.device(), 800.5f, -480.5f, 400);
    EXPECT_NEAR(far.x, 1.0f, 1e-5);
    EXPECT_NEAR(far.y, -1.0f, 1e-5);
    EXPECT_GT(far.z, corner.z);
}

TEST_F(CameraOnDevice, RollTurnsTheUpVector) {
    camera.roll = 3.14159265f / 2;
    camera.render();
    D3DXMATRIX view;
    test.device().getTransform(D3DTS_VIEW, view);
    // The up vector (1, 0, 0) makes the view's x axis point down the world's y.
    EXPECT_NEAR(view._11, 0.0f, 1e-6);
    EXPECT_NEAR(view._21, -1.0f, 1e-6);
    // World x is carried to the view's y, which is what makes it the up direction.
    EXPECT_NEAR(view._12, 1.0f, 1e-6);
}

} // namespace
