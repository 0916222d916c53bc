#include "actors/Santa.h"

#include "level/GameController.h"
#include "level/LevelAccess.h"

namespace {
BasicLink* createSanta() {
    return new Santa;
}
} // namespace

RuntimeClass Santa::classRecord(0x061505d7u, &SantaBody::classRecord, createSanta);

Santa::Santa() {
    bUndeletable = true;
    bUnduplicatable = true;
    bHasInvXform = true;
}

void Santa::netPostReplicate() {
    ZynObject::netPostReplicate();
    createPockets();
    pLevelList = requireGameController(u"Santa::netPostReplicate")->santaList;
    if (isEditMode()) {
        return;
    }
    setStateDelayed(STATE_ALIVE, 0.0);
    if (state == STATE_ALIVE) {
        respawnPoint = physPoint.position;
    }
}

bool Santa::isNear(const Renderable* object, float radius) {
    return object->position.isWithinRadius(position, radius) ||
           object->position.isWithinRadius(local2world(head.position), radius);
}

bool Santa::touches(Renderable* object) {
    return collide(object) || head.collide(object);
}
