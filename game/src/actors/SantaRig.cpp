/*
 * Advances the motion values of a figure by one tick and writes the resulting pose into its
 * sprites. The eased values, walk state, impact and look time are references into the owner, so
 * their progress outlives the rig, while facing and the flags are plain copies. The values are
 * stepped first, gathered for SantaPoser, and its result is then applied to the figure and its
 * parts.
 */
#include "actors/SantaRig.h"

#include "actors/SantaPartTable.h"
#include "actors/SantaPoser.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "object/InterpolatedValue.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "util/MathUtils.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace {

int eyeFrameCount() {
    auto* image = static_cast<Texture*>(ryx->pResourceManager->find(false, u"santaEyes"));
    // At least 1, so that the poser's eyeFrames - 1 can't go negative when the image is missing or
    // has no skins.
    return image ? std::max(1, static_cast<int>(image->skins.size())) : 1;
}

Skin* eyeSkin(int frame) {
    return FIND_RESOURCE(Skin, formatString(u"santaEyes:%d", frame));
}

} // namespace

void SantaRig::advanceWalk(double dt) {
    const float step = static_cast<float>(WALK_BLEND_RATE * dt);
    // At a rate of 2 per second, going from standing to full walking takes half a second, and so
    // does stopping.
    walkBlend = std::clamp(bWalking ? walkBlend + step : walkBlend - step, 0.0f, 1.0f);
    walkPhase += static_cast<float>(STEPS_PER_SECOND * dt);
    // Keeps the phase in one cycle: 0.8 plus a step of 0.4 becomes 0.2. It runs on while standing,
    // where walkBlend hides it.
    walkPhase -= std::floor(walkPhase);
}

void SantaRig::scheduleEyes(double time) {
    if (bDead || bGasp || !(nextLookTime < time)) {
        return;
    }
    if (nextLookTime > 0) {
        eyeLook.setTarget(static_cast<float>(randomFraction()));
    }
    // The next look comes 0.25 to 3 seconds from now.
    nextLookTime = time + LOOK_DELAY_MIN + LOOK_DELAY_RANGE * randomFraction();
}

void SantaRig::pose(double time, double dt, std::optional<float> leanTarget) {
    advanceWalk(dt);
    // The pose uses the flag from before the decay, so a fresh impact is drawn at its full value;
    // from 1 it takes a quarter second to reach 0.
    const float impact = impactFlag;
    impactFlag = std::max(0.0f, impactFlag - static_cast<float>(IMPACT_DECAY_RATE * dt));
    // The drawn offset turns with the lean as it stood before this tick's step.
    const float leanBefore = lean.current;
    if (leanTarget) {
        lean.setTarget(*leanTarget);
    }
    lean.tick(time, dt);
    bodySpin.tick(time, dt);
    leftArmLift.tick(time, dt);
    rightArmLift.tick(time, dt);
    scheduleEyes(time);

    SantaMotion motion;
    motion.walkPhase = walkPhase;
    motion.walkBlend = walkBlend;
    motion.leftArmLift = leftArmLift.current;
    motion.rightArmLift = rightArmLift.current;
    motion.eyeLook = eyeLook.current;
    motion.lean = leanBefore;
    motion.bodySpin = bodySpin.current;
    motion.impactFlag = impact;
    motion.facing = facing;
    motion.bCarryingLarge = bCarryingLarge;
    motion.bDead = bDead;
    motion.bGasp = bGasp;
    Renderable& eyes = part(SantaPart::Eyes);
    const SantaFigurePose placed =
        SantaPoser::pose(motion, figure.pSkin ? figure.pSkin->height : 0.0f, eyeFrameCount(), eyes.position);
    const float bob = std::cos(kTwoPi * walkPhase) * SantaPoser::kBobAmplitude;

    figure.position = physPoint + placed.offset;
    figure.scale = {placed.scaleX, placed.scaleY, 1.0f};
    // Built anew with the lean after this tick's step; placed.rotationZ holds the earlier lean and
    // is not used.
    figure.rotation = {0.0f, 0.0f, lerpAngle(0.0f, bob, walkBlend) + bodySpin.current + lean.current};
    figure.update();
    for (const SantaPartRecord& record : kSantaPartTable) {
        const SantaSpritePose& where = placed.part(record.part);
        Renderable& sprite = part(record.part);
        if (record.part == SantaPart::Eyes) {
            // Only the skin changes, since the eyes' own position went in as the head anchor.
            sprite.setSkin(eyeSkin(where.frame));
        } else {
            sprite.position = where.position;
            sprite.rotation.z = where.rotationZ;
        }
    }
    figure.update();
    // Stepped after posing, so a target picked in this tick first shows in the next one.
    eyeLook.tick(time, dt);
}
