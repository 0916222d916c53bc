#include "actors/Sleigh.h"

#include "actors/RpcSleighConstruct.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Property.h"
#include "object/PropertyContainer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "render/Skin.h"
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

ZynObject* Sleigh::getSleighBack() const {
    return static_cast<ZynObject*>(pSleighBack.target);
}

void Sleigh::update() {
    ZynObject::update();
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
    back->position = pSkin ? pSkin->anchor : V3();
    back->update();
    back->setSkin(FIND_RESOURCE(Skin, u"sleigh:0"));
    GC->objectList->rpcAddChild(back);
    back->sendBelow(dynamic_cast<EditorObject*>(GC->findHero()));
    update();
}
