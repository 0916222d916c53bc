/*
 * Draws a sign whose decoration is a second Renderable placed in the sign's own frame. Each update
 * refreshes the sign first, then picks the decoration's skin and position from type, and finally
 * hands it the sign's matrix and its separate turn. The key handler changes only decoRotationZ,
 * which the next update carries to the decoration.
 */
#include "world/WoodSign.h"

#include "core/Context.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "render/Skin.h"
#include "util/StringUtils.h"

#include <cmath>

namespace {
BasicLink* createWoodSign() {
    return new WoodSign;
}
} // namespace

RuntimeClass WoodSign::classRecord(0xb50d302au, &ZynObject::classRecord, createWoodSign);

WoodSign::WoodSign() {
    setSkin(FIND_RESOURCE(Skin, u"woodsign:0"));
}

void WoodSign::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyEnum<int32_t>(u"type", 0, &type, TYPE_COUNT, nullptr));
    list->addChild(new PropertyFloat(u"decoRotationZ", 0, &decoRotationZ));
}

void WoodSign::update() {
    ZynObject::update();
    placeDecoration();
    deco.setMatrixB(&xform);
    deco.rotation.z = decoRotationZ;
    deco.update();
}

void WoodSign::placeDecoration() {
    // An out-of-range type leaves the skin and position as they were; update still applies the
    // matrix and turn.
    if (type < TYPE_NONE || type >= TYPE_COUNT) {
        return;
    }
    const V3 anchor = pSkin ? pSkin->anchor : V3();
    // The type doubles as the frame number, so type 3 shows "woodsign:3".
    deco.setSkin(type == TYPE_NONE ? nullptr : FIND_RESOURCE(Skin, formatString(u"woodsign:%d", type)));
    V3 offset;
    if (type == 2 || type == 3) {
        offset = {0.0f, RAISED_DECORATION_Y, 0.0f};
    } else if (type == 4) {
        offset = {SHIFTED_DECORATION_X, 0.0f, 0.0f};
    }
    deco.position = anchor + offset;
    deco.update();
}

void WoodSign::renderObject() {
    ZynObject::renderObject();
    deco.render();
}

bool WoodSign::handleEvent(Event& event) {
    if (event.type != Event::KEY || !ryx->pRyxInput->isKeyDown(KEY_A)) {
        return ZynObject::handleEvent(event);
    }
    const Context* context = findContext();
    if (context) {
        const V3 p = context->mousePosition;
        // The decoration inherits the sign's rotation, so that is taken off the world angle: a
        // pointer straight along +y (1.571) and a sign turned by 0.5 give 1.071.
        decoRotationZ = std::atan2(p.y - position.y, p.x - position.x) - rotation.z;
        editorChanged();
    }
    return true;
}
