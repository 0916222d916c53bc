/*
 * Poses a Santa figure in steps of 1/32 s and checks where its parts sit and how a gasp overrides
 * the random looks of the eyes. The tests set the figure's state, run poseFor() and read the
 * results from the parts. Time has to go on from one call to the next, so poseFor() returns the
 * last time it posed.
 */
#include "level/SantaFigure.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/CutSceneTest.h"
#include "util/MathUtils.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <cmath>

namespace {

constexpr double FIGURE_STEP = 1.0 / 32.0;
// Minus 15 degrees in radians.
constexpr float GASP_HEAD_ANGLE = -0.2617994f;

Skin* skin(const std::u16string& name) {
    return static_cast<Skin*>(ryx->pResourceManager->find(true, name));
}

int eyeFrames() {
    return static_cast<int>(
        static_cast<Texture*>(ryx->pResourceManager->find(true, u"santaEyes"))->skins.size());
}

// Poses the figure each frame from `from` until `until` seconds.
double poseFor(SantaFigure& figure, double from, double until) {
    // 1/32 is exact in binary, so the sum does not drift: 0 to 3 seconds take exactly 96 steps and
    // end at 3.0.
    double t = from;
    while (t + FIGURE_STEP <= until) {
        t += FIGURE_STEP;
        figure.pose(t, FIGURE_STEP);
    }
    return t;
}

class SantaFigureTest : public CutSceneTest {};

} // namespace

TEST_F(SantaFigureTest, SitsStillWithThePartsOnTheFigure) {
    SantaFigure figure;
    figure.physPoint.position = {25.0f, -30.0f, 0.0f};
    poseFor(figure, 0.0, 3.0);
    // The figure is placed 40 above its physics point, so y = -30 becomes 10.
    EXPECT_EQ(figure.position, V3(25.0f, 10.0f, 0.0f));
    EXPECT_EQ(figure.scale, V3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(figure.rotation.z, 0.0f) << "no ground to lean on, no walk to bob with";
    // The remainder drops whole turns, so an arm that has gone full circle also counts as at rest.
    EXPECT_EQ(std::remainder(figure.leftArm.rotation.z, kTwoPi), 0.0f) << "the arms hang at rest";
    EXPECT_EQ(std::remainder(figure.rightArm.rotation.z, kTwoPi), 0.0f);
    EXPECT_EQ(figure.firstLeg.position, V3(-18.0f, -8.0f, 0.0f));
    EXPECT_EQ(figure.secondLeg.position, V3(2.0f, -3.0f, 0.0f));
    EXPECT_EQ(figure.body.matrixB._41, figure.xform._41);
    EXPECT_EQ(figure.leftArm.matrixB._42, figure.xform._42);
    // The eyes take their parent matrix from the head and follow its turns, while the body and
    // arms hang on the figure itself.
    EXPECT_EQ(figure.eyes.matrixB._41, figure.head.xform._41);

    figure.facing = -1;
    figure.pose(3.0 + FIGURE_STEP, FIGURE_STEP);
    EXPECT_EQ(figure.scale.x, -1.0f);
}

TEST_F(SantaFigureTest, GaspHoldsTheHeadAndEyesUntilItEnds) {
    SantaFigure figure;
    // A fixed seed makes the random looks the same in each run.
    seedRandomGenerator(1);
    double t = poseFor(figure, 0.0, 5.0);
    ASSERT_GT(figure.nextLookTime, 0.0);

    figure.startGasp();
    EXPECT_EQ(figure.head.pSkin, skin(u"santaHead:2"));
    EXPECT_EQ(figure.eyeLook.target, 0.75f);
    const double heldLookTime = figure.nextLookTime;
    t = poseFor(figure, t, t + 5.0);
    EXPECT_EQ(figure.nextLookTime, heldLookTime) << "no random look while gasping";
    EXPECT_EQ(figure.eyeLook.target, 0.75f);
    EXPECT_EQ(figure.head.rotation.z, GASP_HEAD_ANGLE);
    // The cast truncates: with eight frames, 0.75 * 7 = 5.25 would give frame 5.
    const int gaspFrame = static_cast<int>(0.75f * static_cast<float>(eyeFrames() - 1));
    EXPECT_EQ(figure.eyes.pSkin, skin(formatString(u"santaEyes:%d", gaspFrame)));

    figure.endGasp();
    EXPECT_EQ(figure.head.pSkin, skin(u"santaHead:0"));
    poseFor(figure, t, t + 3.5);
    EXPECT_GT(figure.nextLookTime, heldLookTime) << "the eyes wander again";
    EXPECT_NE(figure.head.rotation.z, GASP_HEAD_ANGLE);
}
