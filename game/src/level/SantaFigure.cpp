/*
 * Puts Santa together from seven sprites and poses them with the shared SantaRig, using motion
 * values kept in the figure. The constructor sets skins and places from the part table, pose moves
 * the limbs, update links the parts to the figure's matrix and render draws them. The gasp changes
 * the head's skin and a flag that the next pose reads.
 */
#include "level/SantaFigure.h"

#include "actors/SantaBody.h"
#include "actors/SantaHeadFace.h"
#include "actors/SantaPartTable.h"
#include "actors/SantaPoser.h"
#include "actors/SantaRig.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"
#include "util/StringUtils.h"

#include <optional>

namespace {} // namespace

SantaFigure::SantaFigure()
    : physPointOffset(0.0f, SantaPoser::kPhysPointOffsetY, 0.0f),
      leftArmLift(SantaBody::EASE_OUT, SantaBody::ARM_LIFT_SPEED, false),
      rightArmLift(SantaBody::EASE_OUT, SantaBody::ARM_LIFT_SPEED, false),
      eyeLook(SantaBody::EASE_OUT, SantaBody::EYE_LOOK_SPEED, false),
      lean(SantaBody::EASE_LINEAR, SantaBody::LEAN_SPEED, true),
      bodySpin(SantaBody::EASE_OUT, SantaBody::BODY_SPIN_SPEED, false) {
    collisionSensitivity = kSantaFigureCollisionSensitivity;
    setSkin(SantaBody::partSkin(kSantaFigureImage, kSantaFigureFrame));
    // santaPartIndex picks from this array, so its order must agree with that function and with
    // the parts given to the rig in pose.
    Renderable* parts[] = {&body, &head, &eyes, &leftArm, &rightArm, &firstLeg, &secondLeg};
    for (const SantaPartRecord& record : kSantaPartTable) {
        Renderable& sprite = *parts[santaPartIndex(record.part)];
        sprite.setSkin(SantaBody::partSkin(record.image, record.frame));
        sprite.position = {record.x, record.y, 0.0f};
    }
    head.collisionSensitivity = kSantaHeadCollisionSensitivity;
    // The eyes hang on the head's matrix, so their place is counted from the head: its skin's
    // anchor, or the origin when the skin is missing.
    eyes.position = head.pSkin ? head.pSkin->anchor : V3();
}

void SantaFigure::pose(double t, double dt) {
    SantaRig rig{.figure = *this,
                 .parts = {&body, &head, &eyes, &leftArm, &rightArm, &firstLeg, &secondLeg},
                 .physPoint = physPoint.position,
                 .leftArmLift = leftArmLift,
                 .rightArmLift = rightArmLift,
                 .eyeLook = eyeLook,
                 .impactFlag = impactFlag,
                 .nextLookTime = nextLookTime,
                 .lean = lean,
                 .bodySpin = bodySpin,
                 .facing = facing,
                 .walkPhase = walkPhase,
                 .walkBlend = walkBlend,
                 .bWalking = bWalking,
                 .bCarryingLarge = bCarryingLarge,
                 .bDead = false,
                 .bGasp = bGasp};
    // No ground: nothing sets the lean's target.
    rig.pose(t, dt, std::nullopt);
}

void SantaFigure::startGasp() {
    bGasp = true;
    eyeLook.setTarget(GASP_EYE_LOOK);
    setHeadFace(static_cast<int>(SantaHeadFace::Gasp));
}

void SantaFigure::endGasp() {
    // The eyeLook target set by startGasp is not touched here.
    bGasp = false;
    setHeadFace(static_cast<int>(SantaHeadFace::Normal));
}

void SantaFigure::setHeadFace(int face) {
    Skin* skin = SantaBody::partSkin("santaHead", face);
    // Asking for the face already shown costs nothing: neither the skin nor the head is updated
    // again.
    if (head.pSkin != skin) {
        head.setSkin(skin);
        head.update();
    }
}

void SantaFigure::update() {
    // The figure's own transform comes first, as the parts are then tied to its matrix.
    Renderable::update();
    for (Renderable* part : {&body, &head, &leftArm, &rightArm, &firstLeg, &secondLeg}) {
        part->setMatrixB(&xform);
    }
    eyes.setMatrixB(&head.xform);
}

void SantaFigure::render() {
    // Later parts cover earlier ones: the right arm and legs go behind the body, the left arm and
    // head before it, and the eyes last so that the head does not hide them.
    for (Renderable* part : {&rightArm, &secondLeg, &firstLeg, &body, &leftArm, &head, &eyes}) {
        part->render();
    }
}
