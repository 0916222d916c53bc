/*
 * Runs the level exit, from building its parts to the take-off. Construction adds the seat hull
 * and a separate back part. Each take-off state starts its own animation and the first two
 * schedule the next state, while tick() advances the propeller and, in flight, the position.
 * update() then carries the sleigh's matrix on to the propeller and the back part, so it has to
 * follow each move.
 */
#include "actors/Sleigh.h"

#include "actors/RpcSleighConstruct.h"
#include "audio/Sound.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Property.h"
#include "object/PropertyContainer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "util/MathUtils.h"
#include "world/Hull.h"

namespace {
BasicLink* createSleigh() {
    return new Sleigh;
}
} // namespace

RuntimeClass Sleigh::classRecord(0xc977b13cu, &Trigger::classRecord, createSleigh);

Sleigh::Sleigh() {
    material = MATERIAL_WOOD;
    setSkin(FIND_RESOURCE(Skin, u"sleigh:1"));
    // Needs the skin set just above, because the offset counts from its anchor.
    propeller.position = pSkin->anchor + V3(PROPELLER_OFFSET.x, PROPELLER_OFFSET.y, 0.0f);
    // The propeller starts a quarter turn away from its working angle, which the first take-off
    // state eases to 0.
    propellerTurn.setValue(wrapAngle(-kHalfPi));
}

void Sleigh::addPropertiesTo(PropertyContainer* list) {
    Trigger::addPropertiesTo(list);
    list->addChild(new PropertyReference<ZynObject>(u"pSleighBack", 0, &pSleighBack));
    list->addChild(new PropertyRPC<RpcSleighConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void Sleigh::netPostReplicate() {
    ZynObject::netPostReplicate();
    pLevelList = requireGameController(u"Sleigh::netPostReplicate")->sleighList;
}

void Sleigh::netPostReplicateGlobal() {
    Trigger::netPostReplicateGlobal();
    if (backIsSleigh()) {
        RYX_LOG(u"Sleigh %d names a sleigh as its back part: the back part is left out.", objectUID);
    }
}

bool Sleigh::backIsSleigh() const {
    // The link accepts any ZynObject, so the class has to be checked at run time.
    const auto* back = static_cast<const RyxBase*>(pSleighBack.target);
    return back && back->getClass()->isKindOf(&Sleigh::classRecord);
}

ZynObject* Sleigh::getSleighBack() const {
    return backIsSleigh() ? nullptr : static_cast<ZynObject*>(pSleighBack.target);
}

void Sleigh::tick(double time, double dt) {
    Trigger::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    propeller.tick(time, dt);
    propellerTurn.tick(time, dt);
    // Set after the propeller's own tick, so that this angle is the one its update uses.
    propeller.rotation.z = propellerTurn.current;
    propeller.update();
    if (state == STATE_FLYING) {
        flightPath.tick(time, dt);
        position = flightPath.current;
        update();
    }
}

void Sleigh::onStateChange() {
    switch (state) {
    case STATE_PROPELLER_TURNING:
        propellerTurn.setTarget(0.0f);
        playSound(FIND_RESOURCE(Sound, u"propellerTurn"), true);
        // Two seconds here and three in the next state put the rise five seconds after the
        // take-off begins.
        setStateDelayed(STATE_PROPELLER_STARTING, TURN_TIME);
        break;
    case STATE_PROPELLER_STARTING:
        propeller.spinSpeed.setTarget(1.0f);
        playSound(FIND_RESOURCE(Sound, u"propellerStart"), true);
        setStateDelayed(STATE_FLYING, START_TIME);
        break;
    case STATE_FLYING: {
        // Start, current and target all take the parked position and the progress is cleared, so
        // the rise begins here and not at an old path value.
        flightPath.current = flightPath.start = flightPath.target = position;
        flightPath.progress = 0.0f;
        const auto viewHeight =
            static_cast<float>(ryx->pRyxGraphics ? ryx->pRyxGraphics->fovHeight : RyxGraphics::FOV_HEIGHT);
        // With a view height of 800 the target lies 1000 units up, more than a whole view above
        // the parked place. Without graphics the default height is used.
        flightPath.setTarget(position + V3(0.0f, RISE_VIEW_HEIGHTS * viewHeight, 0.0f));
        break;
    }
    default:
        break;
    }
}

void Sleigh::renderObject() {
    // Drawn first, so the sleigh covers the sack's lower layers where they overlap.
    if (bHasSack) {
        drawSack();
    }
    Trigger::renderObject();
    propeller.render();
}

void Sleigh::drawSack() {
    Renderable sack;
    sack.setSkin(FIND_RESOURCE(Skin, u"sack:0"));
    sack.position = pSkin->anchor + V3(SACK_OFFSET.x, SACK_OFFSET.y, 0.0f);
    // The sleigh's matrix as parent lets the sack follow the rise, although this sprite lives for
    // one draw only.
    sack.setMatrixB(&xform);
    sack.update();
    sack.render();
}

void Sleigh::update() {
    ZynObject::update();
    propeller.setMatrixB(&xform);
    propeller.update();
    // Going through getSleighBack() matters: two sleighs linked to each other would otherwise
    // update one another without end.
    if (ZynObject* back = getSleighBack()) {
        back->setMatrixB(&xform);
        back->update();
    }
}

void Sleigh::construct() {
    RpcSleighConstruct call(this);
    call.invoke();
}

void Sleigh::local_construct() {
    EditorObject::local_construct();
    // The hull must come first, because buildSeatHull() does nothing without one.
    local_createHull();
    buildSeatHull();
    createSleighBack();
}

void Sleigh::buildSeatHull() {
    if (!pHull) {
        return;
    }
    for (const OutlinePoint& p : SEAT_OUTLINE) {
        pHull->addHullPoint(p.x, p.y, 0.0f, true, u"Sleigh::local_construct");
    }
}

void Sleigh::createSleighBack() {
    const std::u16string function = u"Sleigh::local_construct";
    GameController* GC = requireGameController(function);
    auto* back = new ZynObject;
    pSleighBack.link(back);
    registerNewObject(back, function);
    back->construct();
    back->rpcNetPostReplicate();
    back->rpcNetPostReplicateGlobal();
    // The position is in the sleigh's frame, since the part is drawn with the sleigh's matrix as
    // its parent.
    back->position = pSkin ? pSkin->anchor : V3();
    back->update();
    back->setSkin(FIND_RESOURCE(Skin, u"sleigh:0"));
    GC->objectList->rpcAddChild(back);
    back->sendBelow(dynamic_cast<EditorObject*>(GC->findHero()));
    // Hands the new part that matrix, which none of the steps above did.
    update();
}
