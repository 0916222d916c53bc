/*
 * Checks the matrix helpers against values worked out by hand. A test builds a matrix, then
 * compares either its sixteen elements or the image of a chosen point, which transform() gets from
 * D3DXVec3TransformCoord. Points are row vectors on the left of the matrix, so a translation sits
 * in the fourth row and a product applies its left factor first. The comparisons use an absolute
 * tolerance, so large results have to be scaled down before they are compared.
 */
#include <ryx/platform/D3DXMath.h>

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float PI = 3.14159265f;
constexpr float TOLERANCE = 1e-5f;

// Walks the matrix row by row: i = 7 reads m[1][3] and is reported as "_24", matching the
// one-based field names. A mismatch does not stop the loop, so one run lists all wrong elements.
void expectMatrixNear(const D3DXMATRIX& actual, const float (&expected)[16], float tolerance = TOLERANCE) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i / 4][i % 4], expected[i], tolerance) << "element _" << i / 4 + 1 << i % 4 + 1;
    }
}

void expectVectorNear(const D3DXVECTOR3& v, float x, float y, float z, float tolerance = TOLERANCE) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

D3DXVECTOR3 transform(const D3DXMATRIX& m, float x, float y, float z) {
    const D3DXVECTOR3 in{x, y, z};
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &in, &m);
    return out;
}

TEST(D3DXMathTest, PerspectiveOfTheDefaultCamera) {
    // View width 2 and height 1.2 at a near plane of 1: 90 degrees across, far plane 2^20.
    D3DXMATRIX m;
    // The first two diagonal elements are 2 * near / width = 1 and 2 * near / height = 2 / 1.2 = 1
    // / 0.6.
    D3DXMatrixPerspectiveLH(&m, 2.0f, 1.2f, 1.0f, 1048576.0f);
    const float far = 1048576.0f;
    expectMatrixNear(m,
                     {1, 0, 0, 0, 0, 1.0f / 0.6f, 0, 0, 0, 0, far / (far - 1), 1, 0, 0, far / (1 - far), 0});
    // The plane at distance 400 spans exactly 800 by 480: its corner lands on the clip corner.
    expectVectorNear(transform(m, 400, 240, 400), 1, 1, (400 * far / (far - 1) + far / (1 - far)) / 400);
    // The near plane maps to depth 0, the far plane to 1.
    EXPECT_NEAR(transform(m, 0, 0, 1).z, 0, TOLERANCE);
    // At z = far the numerator is far * (far - 1) / (far - 1) = far, and dividing by w = far gives
    // 1.
    EXPECT_NEAR(transform(m, 0, 0, far).z, 1, TOLERANCE);
}

TEST(D3DXMathTest, LookAtPlacesTheEyeAtTheOriginLookingDownZ) {
    const D3DXVECTOR3 eye{10, 20, -400};
    const D3DXVECTOR3 at{10, 20, 0};
    const D3DXVECTOR3 up{0, 1, 0};
    D3DXMATRIX m;
    D3DXMatrixLookAtLH(&m, &eye, &at, &up);
    // The view axes equal the world axes here, so the fourth row is just the negated eye position.
    expectMatrixNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, -20, 400, 1});
    expectVectorNear(transform(m, 10, 20, 0), 0, 0, 400);
}

TEST(D3DXMathTest, LookAtWithRolledUpVectorTurnsTheView) {
    // Up = (sin pi/2, cos pi/2, 0): world +x shows as view up, world +y as view left.
    const D3DXVECTOR3 eye{0, 0, -400};
    const D3DXVECTOR3 at{0, 0, 0};
    const D3DXVECTOR3 up{1, 0, 0};
    D3DXMATRIX m;
    D3DXMatrixLookAtLH(&m, &eye, &at, &up);
    // The view's right axis is up cross forward, (1, 0, 0) x (0, 0, 1) = (0, -1, 0), which is why
    // world +y comes out at view x = -1.
    expectVectorNear(transform(m, 1, 0, 0), 0, 1, 400);
    expectVectorNear(transform(m, 0, 1, 0), -1, 0, 400);
}

TEST(D3DXMathTest, InverseUndoesScaleAndTranslation) {
    D3DXMATRIX scale, move, m, inverse;
    D3DXMatrixScaling(&scale, 2, 4, 8);
    D3DXMatrixTranslation(&move, 3, -5, 7);
    D3DXMatrixMultiply(&m, &scale, &move);
    float determinant = 0;
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
    // The determinant is 2 * 4 * 8; the translation adds nothing to it.
    EXPECT_FLOAT_EQ(determinant, 64);
    // The inverse translation is the negated one divided by the scale: -3 / 2, 5 / 4 and -7 / 8.
    expectMatrixNear(inverse, {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -1.5f, 1.25f, -0.875f, 1});
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &m, &inverse);
    expectMatrixNear(product, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(D3DXMathTest, InverseOfAGeneralMatrix) {
    D3DXMATRIX m, inverse, product;
    D3DXMatrixRotationYawPitchRoll(&m, 0.3f, -0.7f, 1.1f);
    // With a translation on top of the rotation, transposing the matrix is no longer enough to
    // invert it.
    m._41 = 5;
    m._42 = -2;
    m._43 = 9;
    // The determinant is optional: null is accepted for it.
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &m), nullptr);
    D3DXMatrixMultiply(&product, &inverse, &m);
    expectMatrixNear(product, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(D3DXMathTest, InverseFailsOnlyOnAnExactlyZeroDeterminant) {
    D3DXMATRIX singular, out;
    D3DXMatrixScaling(&singular, 1, 0, 1);
    D3DXMatrixIdentity(&out);
    // A marker value, to show whether the failed call writes to its output.
    out._41 = 42;
    // Starts away from 0, so the 0 expected below has to come from the call.
    float determinant = 1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_EQ(determinant, 0.0f);
    EXPECT_EQ(out._41, 42) << "a failed inversion leaves the output alone";

    // A tiny but non-zero determinant still inverts.
    D3DXMATRIX tiny;
    // The determinant is about 1e-20, which a float still holds; a test against a small threshold
    // would wrongly reject it.
    D3DXMatrixScaling(&tiny, 1e-10f, 1e-10f, 1);
    ASSERT_NE(D3DXMatrixInverse(&out, &determinant, &tiny), nullptr);
    EXPECT_GT(determinant, 0.0f);
    // Dividing by the expected 1e10 turns the absolute tolerance into a relative one.
    EXPECT_NEAR(out._11 / 1e10f, 1, TOLERANCE);
}

TEST(D3DXMathTest, YawPitchRollAppliesRollThenPitchThenYaw) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, PI / 2, 0, 0);
    expectVectorNear(transform(m, 0, 0, 1), 1, 0, 0);
    D3DXMatrixRotationYawPitchRoll(&m, 0, PI / 2, 0);
    expectVectorNear(transform(m, 0, 1, 0), 0, 0, 1);
    D3DXMatrixRotationYawPitchRoll(&m, 0, 0, PI / 2);
    expectVectorNear(transform(m, 1, 0, 0), 0, 1, 0);
    // All three: x -> (roll) y -> (pitch) z -> (yaw) x, and y -> -x -> -x -> z.
    D3DXMatrixRotationYawPitchRoll(&m, PI / 2, PI / 2, PI / 2);
    expectVectorNear(transform(m, 1, 0, 0), 1, 0, 0);
    expectVectorNear(transform(m, 0, 1, 0), 0, 0, 1);
}

TEST(D3DXMathTest, YawPitchRollOfGeneralAngles) {
    // Hand-computed: yaw 0.5, pitch 0.25, roll 0 turns (0, 0, -1) into
    // (-cos 0.25 sin 0.5, sin 0.25, -cos 0.25 cos 0.5).
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, 0.5f, 0.25f, 0);
    expectVectorNear(transform(m, 0, 0, -1), -0.4645214f, 0.2474040f, -0.8503006f);
}

TEST(D3DXMathTest, MultiplyComposesLeftToRightAndMayWriteOverItsInput) {
    D3DXMATRIX scale, move;
    D3DXMatrixScaling(&scale, 2, 3, 4);
    D3DXMatrixTranslation(&move, 10, 20, 30);
    D3DXMATRIX scaleThenMove;
    D3DXMatrixMultiply(&scaleThenMove, &scale, &move);
    expectVectorNear(transform(scaleThenMove, 1, 1, 1), 12, 23, 34);
    // The output is also the left input, so the product must not read elements it has already
    // overwritten. Moving first gives (1 + 10) * 2 = 22, (1 + 20) * 3 = 63 and (1 + 30) * 4 = 124.
    D3DXMatrixMultiply(&move, &move, &scale);
    expectVectorNear(transform(move, 1, 1, 1), 22, 63, 124);
}

TEST(D3DXMathTest, TransformCoordDividesByW) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._44 = 2;
    // The point (2, 8, 12) gets w = 2 * 1 + 2 = 4, and dividing by it gives (0.5, 2, 3).
    m._14 = 1;
    // w = x + 2.
    expectVectorNear(transform(m, 2, 8, 12), 0.5f, 2, 3);
}

} // namespace
