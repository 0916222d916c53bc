/*
 * Checks the pose computed from Santa's motion, and the frame lists that the pose draws from. The
 * first tests feed hand-made motions to the poser and compare angles, places and scales. The
 * SantaArt tests load the real frame lists and check that the part table and the poses fit them.
 * The last one tests the frame list parser alone, on text held in memory.
 */
#include "actors/SantaPoser.h"
#include "actors/SantaArmTable.h"
#include "actors/SantaPartTable.h"
#include "util/MathUtils.h"

#include "FrameListFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kFigureHeight = 80.0f;
constexpr int kEyeFrames = 5;

// Angles compare equal modulo a whole turn: the engine's angle blend may answer in 0 to 2 pi.
float angleOff(float a, float b) {
    // The remainder lies between minus and plus half a turn, so 1.4 pi against -0.6 pi differs by
    // a whole turn and gives 0.
    return std::fabs(std::remainder(a - b, kTwoPi));
}

// Holds the figure's measures fixed so that the tests using it vary the motion alone.
SantaFigurePose poseOf(const SantaMotion& motion) {
    return SantaPoser::pose(motion, kFigureHeight, kEyeFrames, V3{-3.0f, 14.0f, 0.0f});
}

TEST(SantaPoser, StandingTurnsByLeanAndSpinAndWalkingBobsAtMostPiOver128) {
    SantaMotion standing;
    standing.lean = 0.3f;
    standing.bodySpin = 0.5f;
    // The phase is set while walkBlend keeps its default, so a rotation of exactly 0.3 + 0.5 shows
    // that it adds nothing to a standing figure.
    standing.walkPhase = 0.1f;
    EXPECT_FLOAT_EQ(poseOf(standing).rotationZ, 0.8f);
    // Only the length is compared, so the check does not depend on which way the offset points.
    EXPECT_FLOAT_EQ(poseOf(standing).offset.length(), SantaPoser::kPhysPointOffsetY);

    for (float phase = 0.0f; phase < 1.0f; phase += 0.05f) {
        SantaMotion walking;
        walking.walkBlend = 1.0f;
        walking.walkPhase = phase;
        EXPECT_LE(angleOff(poseOf(walking).rotationZ, 0.0f), kPi / 128.0f + 1e-5f) << phase;
    }
}

TEST(SantaPoser, HardLandingSquashesWithTheFeetKeptDownAndEndsUnsquashed) {
    SantaMotion landing;
    landing.impactFlag = 0.25f;
    landing.facing = -1;
    const SantaFigurePose squashed = poseOf(landing);
    // For a flag of 0.25 this is 0.9625. The width is multiplied by it and the height divided by
    // it, giving about 1.039, so the figure's area stays the same; facing left only turns the sign
    // of the width.
    const float stretch = 1.0f - 0.15f * 0.25f;
    EXPECT_FLOAT_EQ(squashed.scaleX, -stretch);
    EXPECT_FLOAT_EQ(squashed.scaleY, 1.0f / stretch);
    // The bottom of the figure's skin stays on the physics point.
    EXPECT_NEAR(squashed.offset.y - 0.5f * kFigureHeight * squashed.scaleY, 0.0f, 1e-4f);

    // The same motion is used again, still facing left, so the width ends at -1 and not at 1.
    landing.impactFlag = 0.0f;
    EXPECT_FLOAT_EQ(poseOf(landing).scaleX, -1.0f);
    EXPECT_FLOAT_EQ(poseOf(landing).scaleY, 1.0f);
}

TEST(SantaPoser, ArmsRiseToTheirCarryAngles) {
    SantaMotion large;
    large.leftArmLift = 1.0f;
    large.rightArmLift = 1.0f;
    large.bCarryingLarge = true;
    EXPECT_LT(angleOff(poseOf(large).part(SantaPart::LeftArm).rotationZ, -0.6f * kPi), 1e-5f);
    EXPECT_LT(angleOff(poseOf(large).part(SantaPart::RightArm).rotationZ, 0.7f * kPi), 1e-5f);

    // Without a large load the lifted left arm rises only a little, and the right arm, which has
    // no lift, stays at zero.
    SantaMotion leftOnly;
    leftOnly.leftArmLift = 1.0f;
    EXPECT_LT(angleOff(poseOf(leftOnly).part(SantaPart::LeftArm).rotationZ, -kPi / 16.0f), 1e-5f);
    EXPECT_LT(angleOff(poseOf(leftOnly).part(SantaPart::RightArm).rotationZ, 0.0f), 1e-6f);
}

TEST(SantaPoser, WalkingMovesLegsHeadAndBodyToTheirWalkingPlaces) {
    SantaMotion walking;
    walking.walkBlend = 1.0f;
    walking.walkPhase = 0.25f;
    const SantaFigurePose pose = poseOf(walking);
    // p = -pi/2: c = 0, s = -1.
    EXPECT_NEAR(pose.part(SantaPart::FirstLeg).position.x, -12.0f, 1e-4f);
    EXPECT_NEAR(pose.part(SantaPart::FirstLeg).position.y, -6.0f, 1e-4f);
    EXPECT_NEAR(pose.part(SantaPart::SecondLeg).position.x, -4.0f, 1e-4f);
    EXPECT_NEAR(pose.part(SantaPart::SecondLeg).position.y, 15.0f, 1e-4f);
    EXPECT_NEAR(pose.part(SantaPart::Head).position.x, 8.0f, 1e-4f);
    EXPECT_NEAR(pose.part(SantaPart::Head).position.y, 74.0f, 1e-4f);
    EXPECT_NEAR(pose.part(SantaPart::Body).rotationZ, -kPi / 16.0f, 1e-6f);

    // A fresh motion keeps the walking values out of the head's angle.
    SantaMotion gasp;
    gasp.bGasp = true;
    gasp.eyeLook = 0.75f;
    EXPECT_FLOAT_EQ(poseOf(gasp).part(SantaPart::Head).rotationZ, SantaPoser::kGaspHeadAngle);
    EXPECT_EQ(poseOf(gasp).part(SantaPart::Head).frame, 2);
    // A look of 0.75 over five frames is 3.75, and the eyes show frame 3.
    EXPECT_EQ(poseOf(gasp).part(SantaPart::Eyes).frame, 3);
}

class SantaArt : public ::testing::Test {
  protected:
    void SetUp() override {
        // The keys have to match the image names in the part table. An unknown name would make an
        // empty list in the map, and every frame number would then be out of range.
        const std::map<std::string, std::string> files = {
            {"santa", "santa.tga"}, {"santaHead", "santa-head.tga"}, {"santaEyes", "santa-eyes.tga"}};
        for (const auto& [image, file] : files) {
            std::string error;
            // A failed assertion in SetUp keeps the test body from running on missing frames.
            ASSERT_TRUE(loadFrameList(std::string(FROSTVALE_CONTENT_ART_DIR) + "/FVL.dat/gfx/" + file,
                                      frames[image], error))
                << error;
        }
    }

    std::map<std::string, std::vector<FrameRect>> frames;
};

// Tries 24 motions: three faces, four looks and two walk blends. The look of 0.99999 is the edge
// case, as it must still give the last eye frame and not one past it.
TEST_F(SantaArt, EveryPoseResolvesToExistingFrames) {
    const int eyeFrames = static_cast<int>(frames["santaEyes"].size());
    ASSERT_GE(eyeFrames, 2);
    for (int face = 0; face < 3; ++face) {
        for (float look : {0.0f, 0.3f, 0.75f, 0.99999f}) {
            for (float blend : {0.0f, 1.0f}) {
                SantaMotion motion;
                motion.eyeLook = look;
                motion.walkBlend = blend;
                motion.bDead = face == 1;
                motion.bGasp = face == 2;
                const SantaFigurePose pose = SantaPoser::pose(motion, kFigureHeight, eyeFrames, V3{});
                for (const SantaPartRecord& record : kSantaPartTable) {
                    const int frame = pose.part(record.part).frame;
                    EXPECT_GE(frame, 0);
                    EXPECT_LT(frame, static_cast<int>(frames[record.image].size())) << record.image;
                }
            }
        }
    }
}

TEST_F(SantaArt, FigureBoxIsAboutEightyTallAndTheLegsReachItsBottom) {
    // at() throws if the list is too short, so a missing frame fails the test instead of reading
    // past the end.
    const FrameRect& box = frames["santa"].at(kSantaFigureFrame);
    EXPECT_NEAR(box.height, 80, 2);
    // Just over 30: Santa makes the large splash, and mud splashes with a sound.
    EXPECT_GT(0.6 * std::hypot(box.width, box.height) / 2.0, 30.0);
    EXPECT_FLOAT_EQ(box.adjustX, 0.0f);
    EXPECT_FLOAT_EQ(box.adjustY, 0.0f);
    // The unshifted box is centred on the figure, so its bottom is half the height down, at -40
    // for a height of 80. The far leg is then expected near -35.
    const float feet = -0.5f * static_cast<float>(box.height);
    for (SantaPart leg : {SantaPart::FirstLeg, SantaPart::SecondLeg}) {
        const SantaPartRecord& record = kSantaPartTable[santaPartIndex(leg)];
        const FrameRect& frame = frames["santa"].at(record.frame);
        // The frame's bottom edge in the figure's frame: origin, shifted frame centre, half the height down.
        const float bottom = record.y - frame.adjustY - 0.5f * static_cast<float>(frame.height);
        // The far leg stands a little higher, as seen from slightly above.
        EXPECT_NEAR(bottom, leg == SantaPart::FirstLeg ? feet : feet + 5.0f, 3.0f) << record.frame;
    }
}

// With equal sizes and no shift, eyes drawn at the head's own place line up with it.
TEST_F(SantaArt, EyesShareTheHeadsCanvasWithoutAShift) {
    const FrameRect& head = frames["santaHead"].at(0);
    for (const FrameRect& eyes : frames["santaEyes"]) {
        EXPECT_EQ(eyes.width, head.width);
        EXPECT_EQ(eyes.height, head.height);
        EXPECT_FLOAT_EQ(eyes.adjustX, 0.0f);
        EXPECT_FLOAT_EQ(eyes.adjustY, 0.0f);
    }
    // All the faces share the first one's shift, so changing the face does not move the head.
    for (const FrameRect& face : frames["santaHead"]) {
        EXPECT_FLOAT_EQ(face.adjustX, head.adjustX);
        EXPECT_FLOAT_EQ(face.adjustY, head.adjustY);
    }
}

TEST(FrameList, ParsesFramesAndRejectsBadLines) {
    std::vector<FrameRect> frames;
    std::string error;
    // Covers a comment after the numbers, a blank line between frames, a frame without a shift and
    // one with both shift values.
    ASSERT_TRUE(parseFrameList("0 0 0 10 20  # a\n\n1 12 0 8 8 -3 4.5  # b\n", 32, 32, frames, error))
        << error;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].left, 12);
    EXPECT_FLOAT_EQ(frames[1].adjustX, -3.0f);
    EXPECT_FLOAT_EQ(frames[1].adjustY, 4.5f);

    // Each text breaks one rule on a 32 by 32 sheet. Indexes count from 0 without gaps, the shift
    // takes two numbers or none, and a list needs at least one frame. The rectangle from 30 with
    // width 4 would end at 34, and a width of zero is refused with the same message.
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"1 0 0 4 4\n", "index 1 where 0 belongs"},
        {"0 0 0 4\n", "expected index left top width height"},
        {"0 0 0 4 4 2\n", "needs both x and y"},
        {"0 30 0 4 4\n", "outside"},
        {"0 0 0 0 4\n", "outside"},
        {"0 0 0 4 4 1 1 x\n", "unexpected"},
        {"# nothing\n", "no frames"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(parseFrameList(c.text, 32, 32, frames, error)) << c.text;
        // Only a part of the message is looked for, so the text around it may change freely.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
