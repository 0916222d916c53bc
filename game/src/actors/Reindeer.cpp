/*
 * Brings a reindeer to life with three independent random timers. Blinking runs on the state
 * machine, where each eye state schedules the other, while head turns and calls compare the level
 * time with their own next moment in tick. The head is a separate renderable with the body as its
 * parent, so its angle is relative to the body.
 */
#include "actors/Reindeer.h"

#include "actors/AnimationFrames.h"
#include "actors/Owl.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/LevelAccess.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "util/Random.h"
#include "util/StringUtils.h"

namespace {
BasicLink* createReindeer() {
    return new Reindeer;
}
} // namespace

RuntimeClass Reindeer::classRecord(0x08bceaaeu, &ZynObject::classRecord, createReindeer);

Reindeer::Reindeer() : image(findImage(u"reindeer")) {
    setSkin(frameOf(*image, BODY_FRAME));
    head.setSkin(frameOf(*image, HEAD_FRAME));
    // The offset counts from the body skin's anchor, so the body skin must be set first.
    head.position = (pSkin ? pSkin->anchor : V3()) + V3(HEAD_X, HEAD_Y, 0.0f);
    head.update();
}

void Reindeer::netPostReplicate() {
    ZynObject::netPostReplicate();
    sitDownAfterLoading(*this);
}

void Reindeer::onStateChange() {
    switch (state) {
    case STATE_EYES_OPEN:
        head.setSkin(frameOf(*image, HEAD_FRAME));
        // A random fraction of 0.5 keeps the eyes open for 0.1 + 2.9 * 0.5 = 1.55 seconds.
        setStateDelayed(STATE_EYES_CLOSED, MIN_OPEN_TIME + OPEN_TIME_SPREAD * randomFraction());
        break;
    case STATE_EYES_CLOSED:
        head.setSkin(frameOf(*image, HEAD_BLINK_FRAME));
        setStateDelayed(STATE_EYES_OPEN, BLINK_TIME);
        break;
    default:
        break;
    }
}

void Reindeer::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    headAngle.tick(time, dt);
    head.rotation.z = headAngle.current;
    head.update();
    // Runs after the easing, so a new target starts to move the head on the next tick.
    turnHead(time);
    call(time);
}

void Reindeer::turnHead(double time) {
    if (!(time > nextTurnTime)) {
        return;
    }
    // Centres the range on zero, about 0.39 radians to either side: a fraction of 0.75 gives about
    // 0.2.
    headAngle.setTarget(HEAD_TURN_RANGE * static_cast<float>(randomFraction()) - HEAD_TURN_RANGE / 2.0f);
    nextTurnTime = time + MIN_TURN_INTERVAL + TURN_INTERVAL_SPREAD * randomFraction();
}

void Reindeer::call(double time) {
    if (!(time > nextCallTime)) {
        return;
    }
    // Zero means no call is scheduled yet. The first pass only picks a time, so the reindeer stays
    // silent on loading.
    if (nextCallTime > 0.0) {
        const uint32_t index = randomNext() % CALL_SOUNDS;
        playSound(FIND_RESOURCE(Sound, formatString(u"mooseIdle%d", static_cast<int>(index))), false);
    }
    nextCallTime = time + MIN_CALL_INTERVAL + CALL_INTERVAL_SPREAD * randomFraction();
}

void Reindeer::update() {
    ZynObject::update();
    head.setMatrixB(&xform);
}

void Reindeer::renderObject() {
    ZynObject::renderObject();
    head.render();
}
