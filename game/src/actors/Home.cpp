/*
 * Gives a house its class record, its editable number and its editing labels. After loading, the
 * house takes homeList as its level list, the list a present searches for a house with its own
 * number.
 */
#include "actors/Home.h"

#include "app/Global.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

namespace {
BasicLink* createHome() {
    return new Home;
}
} // namespace

RuntimeClass Home::classRecord(0x002961e9u, &ZynObject::classRecord, createHome);

void Home::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyInt(u"homeAddress", 0, &homeAddress));
}

void Home::netPostReplicate() {
    ZynObject::netPostReplicate();
    pLevelList = requireGameController(u"Home::netPostReplicate")->homeList;
}

void Home::renderObject() {
    ZynObject::renderObject();
    if (!isEditMode() || !global) {
        return;
    }
    // Either font can be absent, so each label tests its own.
    if (global->fontLarge) {
        global->fontLarge->drawText(position.x, position.y, position.z, LABEL_COLOUR, CENTRED_TEXT,
                                    formatString(u"%d", homeAddress));
    }
    if (global->fontMedium) {
        // deliveryPoint is in the house's own frame; the world matrix makes the E follow the
        // house.
        const V3 door = local2world(deliveryPoint);
        global->fontMedium->drawText(door.x, door.y, door.z, LABEL_COLOUR, CENTRED_TEXT, u"E");
    }
}
