/*
 * Spreads sweets evenly over a path's length and blends their kinds from the first to the last.
 * placement works out the share of the path and the kind for an index, and pointAt turns that
 * share into a world point. The real row, built once the level is loaded for play, and the
 * editor's preview both use these two, so they agree. The editor keys change only the three
 * numbers behind the row, and the next preview drawn shows the result.
 */
#include "actors/SweetPath.h"

#include "actors/Sweet.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "render/Texture.h"

#include <algorithm>

namespace {
BasicLink* createSweetPath() {
    return new SweetPath;
}

// Added before the cut to int, so that a blended kind goes to the nearest whole one: 3.7 becomes
// 4.2 and then 4.
constexpr float ROUNDING = 0.5f;
} // namespace

RuntimeClass SweetPath::classRecord(0xe9a63c55u, &BezierPath::classRecord, createSweetPath);

void SweetPath::addPropertiesTo(PropertyContainer* list) {
    BezierPath::addPropertiesTo(list);
    list->addChild(new PropertyInt(u"sweetInstances", 0, &sweetInstances));
    list->addChild(new PropertyInt(u"sweetType", 0, &sweetType));
    list->addChild(new PropertyInt(u"sweetTypeDelta", 0, &sweetTypeDelta));
}

SweetPath::Placement SweetPath::placement(int i) const {
    const int32_t count = std::min(sweetInstances, MAX_INSTANCES);
    // An open path has one gap fewer than sweets, a loop as many gaps as sweets. Three sweets sit
    // at 0, 0.5 and 1 on an open path, but at 0, 1/3 and 2/3 on a loop, whose end is its start.
    const int n = bLooping ? count : count - 1;
    // A single sweet on an open path gives n = 0; it goes to the start instead of dividing by
    // zero.
    const float alpha = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
    // Clamped before the conversion: any saved type and delta give a kind within 0..9.
    const float kind = static_cast<float>(sweetType) + static_cast<float>(sweetTypeDelta) * alpha + ROUNDING;
    return {alpha, static_cast<int>(std::clamp(kind, 0.0f, static_cast<float>(MAX_KIND)))};
}

V3 SweetPath::pointAt(float alpha) {
    V3 local;
    evaluateL(local, totalLength * alpha, nullptr);
    return local2world(local);
}

void SweetPath::netPostReplicateGlobal() {
    BezierPath::netPostReplicateGlobal();
    if (isEditMode() || !hasSegment()) {
        return;
    }
    layOutSweets();
}

// Logs when the count is cut, so it serves the one-time layout; the preview takes the same minimum
// silently, as it runs at each draw. A negative count passes through and lays out nothing.
int32_t SweetPath::rowLength() const {
    if (sweetInstances <= MAX_INSTANCES) {
        return sweetInstances;
    }
    RYX_LOG_AS(u"SweetPath::netPostReplicateGlobal", u"Sweet path %d asks for %d sweets; %d are laid out.",
               objectUID, sweetInstances, MAX_INSTANCES);
    return MAX_INSTANCES;
}

void SweetPath::layOutSweets() {
    const int32_t count = rowLength();
    for (int i = 0; i < count; ++i) {
        const Placement place = placement(i);
        auto* sweet = new Sweet;
        registerNewObject(sweet, u"SweetPath::netPostReplicateGlobal");
        sweet->construct();
        // Has to come before the addChild below: Sweet::netPostReplicate is what points pLevelList
        // at the level's sweetList.
        sweet->rpcNetPostReplicate();
        sweet->rpcNetPostReplicateGlobal();
        sweet->pLevelList->addChild(sweet);
        // The sweet's tick bobs about refPosition, so setting position alone would not last.
        sweet->refPosition = pointAt(place.alpha);
        // Placed at once, not first when the view comes near it.
        sweet->position = sweet->refPosition;
        sweet->setType(place.kind);
        sweet->update();
        sweet->bringAbove(this);
    }
}

void SweetPath::renderObject() {
    BezierPath::renderObject();
    if (isEditMode() && bVisible && hasSegment()) {
        drawPreview();
    }
}

void SweetPath::drawPreview() {
    const auto* sweets = FIND_RESOURCE(Texture, u"sweets");
    const int kinds = Sweet::kindCount();
    const int32_t count = std::min(sweetInstances, MAX_INSTANCES);
    for (int i = 0; i < count; ++i) {
        const Placement place = placement(i);
        Renderable sprite;
        // The same upper limit as in Sweet::setType, so the preview shows the kind that play will
        // have.
        sprite.setSkin(sweets->skins[static_cast<size_t>(std::min(place.kind, kinds - 1))]);
        sprite.position = pointAt(place.alpha);
        sprite.update();
        sprite.render();
    }
}

bool SweetPath::handleEvent(Event& event) {
    if (event.type == Event::KEY && onEditKey()) {
        return true;
    }
    return BezierPath::handleEvent(event);
}

bool SweetPath::onEditKey() {
    const RyxInput& input = *ryx->pRyxInput;
    const auto hit = [&](int code) { return input.isKeyHitWithModifiers(code, RyxInput::MODIFIERS_NONE); };
    if (hit(KEY_2)) {
        sweetType = std::min(sweetType + 1, MAX_KIND);
    } else if (hit(KEY_1)) {
        sweetType = std::max(sweetType - 1, 0);
    } else if (hit(KEY_W)) {
        // The count has no upper limit here; placement and both loops stop at MAX_INSTANCES.
        ++sweetInstances;
    } else if (hit(KEY_Q)) {
        sweetInstances = std::max(sweetInstances - 1, 0);
    } else if (hit(KEY_Z)) {
        --sweetTypeDelta;
    } else if (hit(KEY_X)) {
        ++sweetTypeDelta;
    } else {
        return false;
    }
    return true;
}
