/*
 * Assembles Santa's figure from table-driven part sprites and draws it. The constructor sets skins
 * and rest positions, pose hands the motion values to SantaRig, and update then passes world
 * matrices down, with the eyes hanging on the head. renderObject walks the draw order, in which
 * cargo steps are mixed with part steps. The motion values are public members that the owner of
 * the tick sets before it calls pose.
 */
#include "actors/SantaBody.h"

#include "actors/Cargo.h"
#include "actors/Pocket.h"
#include "actors/SantaDrawOrder.h"
#include "actors/SantaHeadFace.h"
#include "actors/SantaPartTable.h"
#include "actors/SantaPocketTable.h"
#include "actors/SantaPoser.h"
#include "actors/SantaRig.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"
#include "util/MathUtils.h"
#include "util/StringUtils.h"
#include "world/EditorProxy.h"
#include "world/HullSegment.h"

#include <cmath>

namespace {

BasicLink* createSantaBody() {
    return new SantaBody;
}

Skin* headSkin(SantaHeadFace face) {
    return SantaBody::partSkin("santaHead", static_cast<int>(face));
}

} // namespace

RuntimeClass SantaBody::classRecord(0x4a48161eu, &PhysObject::classRecord, createSantaBody);

Skin* SantaBody::partSkin(const char* image, int frame) {
    return FIND_RESOURCE(Skin, formatString(u"%hs:%d", image, frame));
}

SantaBody::SantaBody() {
    physPointOffset = {0.0f, SantaPoser::kPhysPointOffsetY, 0.0f};
    collisionSensitivity = COLLISION_SENSITIVITY;
    setSkin(partSkin(kSantaFigureImage, kSantaFigureFrame));
    setPartSkins();
    head.collisionSensitivity = kSantaHeadCollisionSensitivity;
    for (const SantaPartRecord& record : kSantaPartTable) {
        part(record.part).position = {record.x, record.y, 0.0f};
    }
    // Replaces the eyes' position from the table with the head skin's anchor, so the skins have to
    // be set before this.
    eyes.position = head.pSkin ? head.pSkin->anchor : V3();
}

SantaBody::~SantaBody() = default;

void SantaBody::setPartSkins() {
    for (const SantaPartRecord& record : kSantaPartTable) {
        if (record.part != SantaPart::Eyes) {
            part(record.part).setSkin(partSkin(record.image, record.frame));
        }
    }
    eyes.setSkin(partSkin("santaEyes", 0));
}

Renderable& SantaBody::part(SantaPart which) {
    switch (which) {
    case SantaPart::Body:
        return body;
    case SantaPart::Head:
        return head;
    case SantaPart::Eyes:
        return eyes;
    case SantaPart::LeftArm:
        return leftArm;
    case SantaPart::RightArm:
        return rightArm;
    case SantaPart::FirstLeg:
        return firstLeg;
    case SantaPart::SecondLeg:
        // The second leg shares the final return, which also gives the function a result for an
        // unlisted value.
        break;
    }
    return secondLeg;
}

void SantaBody::createPockets() {
    // A second call must not make new pockets, or those already holding cargo would be replaced.
    if (pockets[0]) {
        return;
    }
    for (size_t i = 0; i < kSantaPocketTable.size(); ++i) {
        const SantaPocketRecord& record = kSantaPocketTable[i];
        pockets[i] = new Pocket(record.x, record.y, record.angle, record.bLarge);
        pocketHolder.addChild(pockets[i]);
    }
}

Pocket* SantaBody::getPocket(int index) const {
    // An index out of range gives null, which carriedCargo treats like an empty pocket.
    return index >= 0 && index < POCKET_COUNT ? pockets[static_cast<size_t>(index)] : nullptr;
}

Cargo* SantaBody::carriedCargo(int pocketIndex) const {
    Pocket* pocket = getPocket(pocketIndex);
    Cargo* cargo = pocket ? pocket->getCargo() : nullptr;
    if (!cargo) {
        return nullptr;
    }
    EditorProxy* cargoProxy = cargo->getProxy();
    // A cargo whose proxy is showing counts as absent here; one without a proxy counts as carried.
    return cargoProxy && !cargoProxy->bHidden ? nullptr : cargo;
}

float SantaBody::leanTarget() {
    HullSegment* ground = getStandingOn();
    // He leans by half the slope: ground at 0.4 gives 0.2. In the air the target is upright.
    return ground ? 0.5f * ground->getWorldAngle() : 0.0f;
}

void SantaBody::pose(double time, double dt) {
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
                 .bDead = bDead,
                 .bGasp = false};
    rig.pose(time, dt, leanTarget());
}

void SantaBody::update() {
    PhysObject::update();
    for (SantaPart which : {SantaPart::Body, SantaPart::Head, SantaPart::LeftArm, SantaPart::RightArm,
                            SantaPart::FirstLeg, SantaPart::SecondLeg}) {
        part(which).setMatrixB(&xform);
        part(which).update();
    }
    // The eyes follow the head's matrix, so the head has to be updated first, in the loop above.
    eyes.setMatrixB(&head.xform);
    eyes.update();
}

void SantaBody::renderObject() {
    if (blinkTime != 0.0) {
        const double tenths = blinkTime * BLINKS_PER_SECOND;
        // Each tenth of a second splits into a visible and a hidden half. At 1.06 s left the value
        // is 10.6 and he is drawn; at 1.04 s it is 10.4 and he is not.
        if (tenths - std::floor(tenths) <= 0.5) {
            return;
        }
    }
    for (int step = 0; step < static_cast<int>(kSantaDrawOrder.size()); ++step) {
        drawStep(step);
    }
}

void SantaBody::drawStep(int step) {
    const SantaDrawStep& entry = kSantaDrawOrder[static_cast<size_t>(step)];
    if (entry.bCargo) {
        if (Cargo* cargo = carriedCargo(entry.pocket)) {
            cargo->renderObject();
        }
        // A cargo step with an empty pocket draws nothing and must not go on to the part below.
        return;
    }
    // The dead head is drawn without the separate eyes.
    if (entry.part == SantaPart::Eyes && bDead) {
        return;
    }
    part(entry.part).render();
}

void SantaBody::editorChanged() {
    PhysObject::editorChanged();
    // The offset leads from the physics point to the figure, so it is subtracted here: with an
    // offset of 40, a figure at y 100 has its physics point at 60. The old position is set as
    // well, so the edit leaves no movement behind.
    physPoint.position = position - physPointOffset;
    physPoint.oldPosition = physPoint.position;
}

void SantaBody::showDeadFace() {
    bDead = true;
    // A quarter turn whose sign follows facing, approached gradually through the target.
    bodySpin.setTarget(static_cast<float>(facing) * kHalfPi);
    head.setSkin(headSkin(SantaHeadFace::Dead));
    head.update();
}

void SantaBody::showLivingFace() {
    bDead = false;
    // Sets the value itself, so he stands upright at once instead of turning back.
    bodySpin.setValue(0.0f);
    head.setSkin(headSkin(SantaHeadFace::Normal));
    head.update();
}
