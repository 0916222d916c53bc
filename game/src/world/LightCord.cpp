/*
 * Lays a deformed image along a Bezier path and hangs blinking bulbs on it. After an edit or a
 * load the path's own handling runs first, then the skin settings are applied, and rebuildBulbs
 * derives the bulbs from totalLength, lightSeparation and lightColor. tick and renderObject reach
 * the bulbs only while the cord is visible.
 */
#include "world/LightCord.h"

#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyFloat.h"
#include "object/PropertyRPC.h"
#include "render/Quad.h"
#include "world/LightBulb.h"
#include "world/RpcLightCordConstruct.h"

#include <cmath>
#include <limits>

namespace {
BasicLink* createLightCord() {
    return new LightCord;
}
} // namespace

RuntimeClass LightCord::classRecord(0xe7b91721u, &SkinDeformer::classRecord, createLightCord);

LightCord::LightCord() {
    bSkinMap1to1 = true;
}

void LightCord::addPropertiesTo(PropertyContainer* list) {
    SkinDeformer::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"lightSeparation", 0, &lightSeparation));
    list->addChild(new PropertyDWORD(u"lightColor", 0, &lightColor));
    list->addChild(new PropertyRPC<RpcLightCordConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void LightCord::construct() {
    RpcLightCordConstruct call(this);
    call.invoke();
}

void LightCord::local_construct() {
    SkinDeformer::local_construct(FIND_RESOURCE(Quad, u"xmas_cord:0"));
}

void LightCord::netPostReplicateGlobal() {
    BezierPath::netPostReplicateGlobal();
    applySkinSettings();
    rebuildBulbs();
}

void LightCord::editorChanged() {
    // The path is updated first because the section count and the bulbs below both depend on
    // totalLength. A length of 500 then gives 500 / 20 = 25 sections.
    BezierPath::editorChanged();
    applySkinSettings();
    deformSegments = wholeCount(totalLength, LENGTH_PER_SECTION, u"mesh sections");
    rebuildBulbs();
}

int32_t LightCord::wholeCount(float length, float divisor, const char16_t* what) {
    const float quotient = length / divisor;
    // The negated comparison also turns away a NaN divisor. A quotient too large for int32_t is
    // refused here because casting it would be undefined.
    if (!(divisor > 0.0f) || !std::isfinite(quotient) ||
        quotient >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        RYX_LOG(u"A light cord of length %.6lf by %.6lf gives no %s.", double(length), double(divisor),
                std::u16string(what));
        return 0;
    }
    return static_cast<int32_t>(quotient);
}

void LightCord::rebuildBulbs() {
    if (!pSkin) {
        return;
    }
    // Deleting before counting means that a count of 0 leaves the cord bare.
    bulbs.deleteAllChildren();
    const int32_t wanted = wholeCount(totalLength, lightSeparation, u"bulbs");
    // The unclamped count is reported, since a clamped one would lie within the limit.
    BULB_LIMIT.reportOutside(*this, wanted);
    const int32_t n = BULB_LIMIT.clampCount(wanted);
    if (n < 1 || !hasSegment()) {
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        // Dividing by n + 1 keeps bulbs off both ends: a length of 100 with a separation of 25
        // gives n = 4 and bulbs at 20, 40, 60 and 80.
        const float a = static_cast<float>(i + 1) / static_cast<float>(n + 1);
        V3 p;
        evaluateL(p, a * totalLength, nullptr);
        const V3 w = local2world(p);
        bulbs.addChild(new LightBulb(i, w.x, w.y, w.z, lightColor));
    }
}

void LightCord::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (bVisible) {
        bulbs.RyxBase::tick(time, dt);
    }
}

void LightCord::renderObject() {
    BezierPath::renderObject();
    if (bVisible) {
        bulbs.RyxBase::render();
    }
}
