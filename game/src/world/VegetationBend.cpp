/*
 * Bends a plant's sprite by a fixed angle plus the swing of a spring. onHeroStandsOn() turns the
 * hero's weight into a force on the spring, and tick() moves the spring and passes the summed
 * angle to the sprite. refreshSkin() rebuilds the sprite from the reference image at the base
 * angle alone. In the editor the spring rests, a drag with B held changes the base angle, and the
 * plant is seated on its terrain through the same two stored offsets as Vegetation.
 */
#include "world/VegetationBend.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "object/PropertySubObject.h"
#include "render/ArcBentSprite.h"
#include "util/MathUtils.h"
#include "world/RpcVegetationBendConstruct.h"
#include "world/Terrain.h"
#include "world/Vegetation.h"

#include <cmath>

namespace {

BasicLink* createVegetationBend() {
    return new VegetationBend;
}

float bendGroundHeight(const Terrain& terrain, float x) {
    float y = 0.0f;
    terrain.getHeightAt(x, &y, nullptr);
    return y;
}

} // namespace

RuntimeClass VegetationBend::classRecord(0x2ad1388fu, &ZynObject::classRecord, createVegetationBend);

VegetationBend::VegetationBend() {
    spring.mass = SPRING_MASS;
    spring.k = SPRING_K;
    spring.damping = SPRING_DAMPING;
    material = MATERIAL_LEAVES;
    collisionSensitivity = COLLISION_SENSITIVITY;
    bOwnsSkin = true;
    // The sprite runs along its local x with the base at its left end, so a quarter turn stands it
    // up on that base.
    rotation.z = kPi / 2;
    update();
}

void VegetationBend::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertySubObject(u"spring", 0, &spring));
    list->addChild(new PropertyReference<Terrain>(u"pTerrain", Property::RAW_POINTER, &pTerrain));
    list->addChild(new PropertyPointer(u"pRefQuad", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pRefQuad), &Quad::classRecord));
    auto* shrink = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"rectShrink", 0)));
    shrink->addChild(new PropertyFloat(u"left", 0, &left));
    shrink->addChild(new PropertyFloat(u"top", 0, &top));
    shrink->addChild(new PropertyFloat(u"right", 0, &right));
    shrink->addChild(new PropertyFloat(u"bottom", 0, &bottom));
    list->addChild(new PropertyFloat(u"terrainHoverY", 0, &terrainHoverY));
    list->addChild(new PropertyFloat(u"terrainDeltaX", 0, &terrainDeltaX));
    list->addChild(new PropertyInt(u"bendSegments", 0, &bendSegments));
    list->addChild(new PropertyFloat(u"baseBendAngle", 0, &baseBendAngle));
    list->addChild(new PropertyBool(u"bRotate90", 0, &bRotate90));
    list->addChild(new PropertyRPC<RpcVegetationBendConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void VegetationBend::construct(Quad* refQuad) {
    RpcVegetationBendConstruct call(this, refQuad);
    call.invoke();
}

void VegetationBend::local_construct(Quad* refQuad) {
    EditorObject::local_construct();
    pRefQuad = refQuad;
    RYX_ASSERT(pRefQuad != NULL);
}

ArcBentSprite* VegetationBend::getSprite() const {
    return static_cast<ArcBentSprite*>(pSkin);
}

Terrain* VegetationBend::getTerrain() const {
    return static_cast<Terrain*>(pTerrain.target);
}

void VegetationBend::netPostReplicate() {
    ZynObject::netPostReplicate();
    if (pSkin) {
        Skin* old = pSkin;
        // Cleared before destroy(), so getSprite() cannot return the old sprite.
        pSkin = nullptr;
        old->destroy();
    }
    setSkin(new ArcBentSprite);
    BEND_SEGMENT_LIMIT.reportOutside(*this, bendSegments);
    refreshSkin();
}

void VegetationBend::refreshSkin() {
    ArcBentSprite* sprite = getSprite();
    if (!sprite || !pRefQuad || !pRefQuad->pTexture) {
        return;
    }
    // Only the sprite gets the clamped count; bendSegments keeps the value it was given.
    sprite->segments = BEND_SEGMENT_LIMIT.clampCount(bendSegments);
    sprite->rebuildStrip();
    sprite->pTexture = pRefQuad->pTexture;
    sprite->sizeFromTexture();
    const PixelRect cut = Vegetation::cutRect(pRefQuad->sourceRect, left, top, right, bottom);
    sprite->setSourceRect(cut.left, cut.top, cut.bottom, cut.right);
    sprite->bTextureRotated = bRotate90;
    // The size is taken again now that the cut rectangle and the rotation flag are set.
    sprite->sizeFromTexture();
    // This drops the spring's share of the bend; outside edit mode the next tick() adds it back if
    // it exceeds the threshold.
    sprite->setBend(baseBendAngle);
    sprite->setAnchor(ANCHOR_LEFT_MIDDLE);
    update();
}

void VegetationBend::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    spring.tick(time, dt);
    ArcBentSprite* sprite = getSprite();
    const float bend = baseBendAngle + spring.position.y;
    // Compares with the bend the sprite has now, not with the last tick's, so slow drift adds up:
    // steps of 0.0004 re-bend it on the third tick. Smaller changes skip the rebuild.
    if (sprite && std::fabs(bend - sprite->bend) > REBEND_THRESHOLD) {
        sprite->setBend(bend);
        update();
    }
}

// Works like a torque about the base. The force is the part of the push that runs across the line
// from base to hero, scaled by the hero's distance from the base; a push along that line gives 0.
void VegetationBend::onHeroStandsOn(Santa*, V3 position, V3 pointBelow) {
    const V3 a = world2local(position);
    const V3 down = world2local(pointBelow) - a;
    const float w = pSkin ? pSkin->width : 0.0f;
    const float h = pSkin ? pSkin->height : 0.0f;
    // The distance from the middle of the base to a far corner, so lever is 1 there. The negated
    // test below also stops a NaN, and a missing or empty sprite ends there before the division.
    const float reach = std::sqrt(w * w + (h / 2) * (h / 2));
    if (!(reach > 0.0f)) {
        return;
    }
    // Local x is measured from the sprite's centre; adding half the width measures it from the
    // base.
    const V3 r = a + V3{w / 2, 0.0f, 0.0f};
    const V3 n = r.normalize();
    const float lever = r.length() / reach;
    // On a sprite 200 wide with no height, a hero at the centre has lever 0.5 and n = (1, 0), so a
    // push of (0, -10) gives -5. The force is assigned, so a repeated call replaces the last one.
    spring.force.y = lever * (-n.y * down.x + n.x * down.y);
}

bool VegetationBend::handleEvent(Event& event) {
    if (event.type != Event::DRAG ||
        !ryx->pRyxInput->isKeyDownWithModifiers(KEY_B, RyxInput::MODIFIERS_NONE)) {
        return ZynObject::handleEvent(event);
    }
    // ZynObject does not see this drag, so its own drag handling does not run as well.
    turnBaseBendByDrag();
    raiseEdited();
    return true;
}

void VegetationBend::turnBaseBendByDrag() {
    const Context* context = findContext();
    if (!context) {
        return;
    }
    const V3 now = context->mousePosition;
    const V3 before = context->previousMousePosition;
    // Adds the angle the mouse swept around the plant's position since its previous place.
    // Crossing the left side makes atan2 jump, say from 3.1 to -3.1, a difference of -6.2; from a
    // base of 0 the wrap below turns that into the real step of about 0.08.
    baseBendAngle += std::atan2(now.y - position.y, now.x - position.x) -
                     std::atan2(before.y - position.y, before.x - position.x);
    baseBendAngle = withinHalfTurn(baseBendAngle);
}

float VegetationBend::withinHalfTurn(float angle) {
    // Keeps a NaN or an infinity out of the stored angle, since neither can be wrapped.
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    // An angle a level stored many turns away comes near in one step, where whole turns do not show.
    if (std::fabs(angle) > 2 * kTwoPi) {
        angle = std::remainder(angle, kTwoPi);
    }
    // An angle of 4.0 becomes about -2.28; exactly -kPi and kPi both stay as they are.
    while (angle < -kPi) {
        angle += 2 * kPi;
    }
    while (angle > kPi) {
        angle -= 2 * kPi;
    }
    return angle;
}

void VegetationBend::editorSetPosition(float x, float y, float z) {
    if (const Terrain* terrain = getTerrain()) {
        // Both offsets are stored first because editorChanged() computes the position from them.
        terrainHoverY = y - bendGroundHeight(*terrain, x);
        terrainDeltaX = x - terrain->position.x;
    }
    position = {x, y, z};
    update();
    editorChanged();
}

// refreshSkin() also shows a changed base angle, image or cut at once, without waiting for a tick.
void VegetationBend::editorChanged() {
    update();
    refreshSkin();
    V3 seat = position;
    if (const Terrain* terrain = getTerrain()) {
        seat.y = bendGroundHeight(*terrain, position.x) + terrainHoverY;
        seat.x = terrain->position.x + terrainDeltaX;
    }
    position = seat;
    update();
}

Skin** VegetationBend::getSkinField(RuntimeClass** outClass) {
    *outClass = &Quad::classRecord;
    // The image is what gets chosen; the bent sprite in pSkin is rebuilt from it.
    return reinterpret_cast<Skin**>(&pRefQuad);
}
