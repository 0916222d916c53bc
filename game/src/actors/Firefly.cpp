/*
 * Runs a path-following insect that kills on touch. The base tick comes first; outside edit mode
 * the tick then tests contact, picks a frame from the animation phase and copies the path position
 * into the pose. update comes last, so that it sees the new position and scale.
 */
#include "actors/Firefly.h"

#include "actors/AnimationFrames.h"
#include "actors/CreatureContact.h"
#include "actors/Santa.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "render/Skin.h"
#include "render/Texture.h"

namespace {
BasicLink* createFirefly() {
    return new Firefly;
}
} // namespace

RuntimeClass Firefly::classRecord(0x09a252d1u, &PathFollower::classRecord, createFirefly);

Firefly::Firefly() : image(findImage(u"firefly")) {
    setSkin(frameAtPhase(*image, 0.0f));
    editorSkin = pSkin;
    collisionSensitivity = COLLISION_SENSITIVITY;
    pAmbientSound = FIND_RESOURCE(Sound, u"fireflyBuzz");
}

void Firefly::tick(double time, double dt) {
    PathFollower::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    auto* santa = dynamic_cast<Santa*>(requireGameController(u"Firefly::tick")->findHero());
    // Contact is tested before this tick's pose is set, so a strike does not wait for the new
    // position.
    if (santa && santa->touches(this)) {
        strikeHero(*santa, *this);
    }
    // At 60 ticks a second the phase grows by 1/15, so one flutter takes 15 ticks.
    animationPhase = advancePhase(animationPhase, FLUTTERS_PER_SECOND * static_cast<float>(dt));
    if (Skin* frame = frameAtPhase(*image, animationPhase)) {
        setSkin(frame);
    }
    // Without a path to follow it flutters where the level put it.
    if (bOnPath) {
        position = pathPosition;
    }
    scale = {facing(), 1.0f, 1.0f};
    update();
}
