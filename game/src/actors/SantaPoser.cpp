/*
 * Computes a complete pose from one set of motion values and keeps no state, so equal input gives
 * an equal pose. The main path settles the squash, offset and rotation of the whole figure, then
 * places the body and the eyes, and passes the unfinished result on for head, legs and arms. Each
 * step fills its own entries of the parts array from the tables, with walkBlend mixing the
 * standing and walking placements.
 */
#include "actors/SantaPoser.h"

#include "actors/SantaArmTable.h"
#include "actors/SantaHeadFace.h"
#include "actors/SantaLegTable.h"
#include "actors/SantaPartTable.h"
#include "util/MathUtils.h"

#include <cmath>

namespace {

V3 restPosition(SantaPart part) {
    const SantaPartRecord& record = kSantaPartTable[santaPartIndex(part)];
    return {record.x, record.y, 0.0f};
}

int restFrame(SantaPart part) {
    return kSantaPartTable[santaPartIndex(part)].frame;
}

float walkAngle(float walkPhase) {
    return -kTwoPi * walkPhase;
}

} // namespace

// The sine is zero at both ends, so flags 0 and 1 both give 1. A flag of 0.75 gives 1 + 0.15 *
// 0.75 = 1.1125 (wider) and 0.25 gives 0.9625 (narrower), so a flag falling from 1 first widens
// the figure and then narrows it.
float SantaPoser::squash(float impactFlag) {
    return 1.0f + kSquashStrength * impactFlag * std::sin(-kTwoPi * impactFlag);
}

SantaFigurePose SantaPoser::pose(const SantaMotion& motion, float figureHeight, int eyeFrames,
                                 V3 headAnchor) {
    SantaFigurePose out;
    const float stretch = squash(motion.impactFlag);
    out.scaleX = static_cast<float>(motion.facing) * stretch;
    out.scaleY = 1.0f / stretch;
    // Raise the figure so that its feet stay down while it squashes.
    const float offsetY = kPhysPointOffsetY + 0.5f * figureHeight * (1.0f / stretch - 1.0f);
    // This is the vector (0, offsetY) turned by the lean, which makes the figure pivot about the
    // physics point instead of its own origin.
    out.offset = {-offsetY * std::sin(motion.lean), offsetY * std::cos(motion.lean), 0.0f};
    const float bob = std::cos(kTwoPi * motion.walkPhase) * kBobAmplitude;
    out.rotationZ = lerpAngle(0.0f, bob, motion.walkBlend) + motion.bodySpin + motion.lean;

    SantaSpritePose& body = out.parts[santaPartIndex(SantaPart::Body)];
    body.position = restPosition(SantaPart::Body);
    body.rotationZ = motion.walkBlend * kWalkingBodyAngle;
    body.frame = restFrame(SantaPart::Body);

    poseHead(motion, out);
    SantaSpritePose& eyes = out.parts[santaPartIndex(SantaPart::Eyes)];
    eyes.position = headAnchor;
    // The cast truncates: with 5 frames, a look of 0.5 gives frame 2 and 0.99 still gives 3. The
    // last frame needs exactly 1, and a look above 1 would pass the end.
    eyes.frame = static_cast<int>(motion.eyeLook * static_cast<float>(eyeFrames - 1));
    poseLegs(motion, out);
    poseArms(motion, out);
    return out;
}

void SantaPoser::poseHead(const SantaMotion& motion, SantaFigurePose& out) {
    SantaSpritePose& head = out.parts[santaPartIndex(SantaPart::Head)];
    head.position = V3::interpolate(restPosition(SantaPart::Head), {kWalkingHeadX, kWalkingHeadY, 0.0f},
                                    motion.walkBlend, kPositionEasing);
    // Standing, the tilt runs from kHeadTilt at look 0 down to 0 at look 1; full walking shifts
    // that range down by kHeadTilt. A gasp ignores both.
    head.rotationZ = motion.bGasp ? kGaspHeadAngle
                                  : motion.eyeLook * -kHeadTilt + kHeadTilt - motion.walkBlend * kHeadTilt;
    SantaHeadFace face = SantaHeadFace::Normal;
    // Death wins over the gasp for the face, while the head angle above still follows bGasp.
    if (motion.bDead) {
        face = SantaHeadFace::Dead;
    } else if (motion.bGasp) {
        face = SantaHeadFace::Gasp;
    }
    head.frame = static_cast<int>(face);
}

void SantaPoser::poseLegs(const SantaMotion& motion, SantaFigurePose& out) {
    const float p = walkAngle(motion.walkPhase);
    const float c = std::cos(p);
    const float s = std::sin(p);
    for (const SantaLegRecord& leg : kSantaLegTable) {
        SantaSpritePose& sprite = out.parts[santaPartIndex(leg.part)];
        // The second leg's amplitudes are negative, which puts it half a cycle from the first. At
        // phase 0 (c = 1, s = 0) the first hip is at (0, 2) and the second at (-16, 7).
        const V3 walking{leg.centreX + leg.amplitudeX * c, leg.centreY + leg.amplitudeY * s, 0.0f};
        sprite.position =
            V3::interpolate({leg.restX, leg.restY, 0.0f}, walking, motion.walkBlend, kPositionEasing);
        sprite.rotationZ = lerpAngle(0.0f, c * leg.swing, motion.walkBlend);
        sprite.frame = restFrame(leg.part);
    }
}

void SantaPoser::poseArms(const SantaMotion& motion, SantaFigurePose& out) {
    const float c = std::cos(walkAngle(motion.walkPhase));
    for (const SantaArmRecord& arm : kSantaArmTable) {
        SantaSpritePose& sprite = out.parts[santaPartIndex(arm.part)];
        const float swing = lerpAngle(0.0f, arm.swingBase + arm.swingCos * c, motion.walkBlend);
        const float raised = motion.bCarryingLarge ? arm.raisedLarge : arm.raisedSmall;
        const float lift = arm.part == SantaPart::LeftArm ? motion.leftArmLift : motion.rightArmLift;
        sprite.position = restPosition(arm.part);
        // The lift blends from the walking swing to the raised angle, so a partly lifted arm still
        // swings a little.
        sprite.rotationZ = lerpAngle(swing, raised, lift);
        sprite.frame = restFrame(arm.part);
    }
}
