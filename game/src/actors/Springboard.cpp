/*
 * Throws Santa along the board's own up direction and plays a short squash afterwards. bounceTime
 * drives both: zero means ready, and while it runs down it shapes the scale and blocks another
 * throw. The plate is a second sprite that update() moves along with the board.
 */
#include "actors/Springboard.h"

#include "actors/Santa.h"
#include "actors/TriggerUseTest.h"
#include "actors/TriggerWatch.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/LevelAccess.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "render/Skin.h"
#include "util/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {
BasicLink* createSpringboard() {
    return new Springboard;
}
} // namespace

RuntimeClass Springboard::classRecord(0xd30e441bu, &Trigger::classRecord, createSpringboard);

Springboard::Springboard() {
    triggerRadius = DEFAULT_TRIGGER_RADIUS;
    setSkin(FIND_RESOURCE(Skin, u"springboard:0"));
    plate.setSkin(FIND_RESOURCE(Skin, u"springboard:1"));
}

void Springboard::addPropertiesTo(PropertyContainer* list) {
    Trigger::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"force", 0, &force));
}

void Springboard::tick(double time, double dt) {
    Trigger::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    // The exact comparison works because squash() clamps the time to 0. Santa is thrown again if
    // he is still inside by then.
    if (bHeroInside && bounceTime == 0.0f) {
        throwSanta();
    }
    if (bounceTime > 0.0f) {
        squash(dt);
    }
}

void Springboard::throwSanta() {
    bounceTime = static_cast<float>(BOUNCE_TIME);
    const float a = rotation.z + kHalfPi;
    if (Santa* santa = findSanta(u"Springboard::tick")) {
        // Replaces his velocity instead of adding to it. An upright board with force 500 gives
        // about (0, 500), whatever his speed was.
        santa->velocity = {force * std::cos(a), force * std::sin(a), 0.0f};
        if (TriggerWatch* watch = triggerWatch()) {
            watch->onThrow(*this, santa->velocity);
        }
    }
    playSound(FIND_RESOURCE(Sound, u"springboardSound"), false);
}

void Springboard::squash(double dt) {
    bounceTime = std::max(0.0f, bounceTime - static_cast<float>(dt));
    const float t = bounceTime;
    // The cosine with its quarter turn equals -sin(2 pi t), so t = 0.25 gives a height of 0.75 and
    // t = 0 ends at exactly 1. The swing shrinks along with t.
    scale = {1.0f, 1.0f + t * std::cos(kTwoPi * t + kHalfPi), 1.0f};
    update();
}

void Springboard::update() {
    ZynObject::update();
    plate.position = local2world({0.0f, PLATE_Y, 0.0f});
    // The scale is not copied, so the plate moves with the squash but keeps its own thickness.
    plate.rotation = rotation;
    plate.update();
}

void Springboard::renderObject() {
    Trigger::renderObject();
    plate.render();
}
