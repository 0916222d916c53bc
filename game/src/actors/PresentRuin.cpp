/*
 * Takes debris through rest, fade and removal, where entering the fade schedules the removal.
 */
#include "actors/PresentRuin.h"

#include <algorithm>

namespace {
BasicLink* createPresentRuin() {
    return new PresentRuin;
}
constexpr float OPAQUE = 255.0f;
} // namespace

RuntimeClass PresentRuin::classRecord(0x2af28328u, &ZynObject::classRecord, createPresentRuin);

void PresentRuin::netPostReplicate() {
    ZynObject::netPostReplicate();
    setStateDelayed(STATE_FADING, REST_TIME);
}

void PresentRuin::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    if (state == STATE_FADING) {
        // The clamp keeps alpha within 0 to 255 on a late tick. Seconds serve as the fraction
        // because FADE_TIME is 1: at 0.25 s alpha is 191.
        const float t = std::clamp(static_cast<float>(timeInState), 0.0f, 1.0f);
        const auto alpha = static_cast<UColor>(OPAQUE * (1.0f - t));
        color = (color & 0x00ffffffu) | (alpha << 24);
    }
}

void PresentRuin::onStateChange() {
    if (state == STATE_FADING) {
        setStateDelayed(STATE_GONE, FADE_TIME);
    } else if (state == STATE_GONE) {
        bPendingDelete = true;
    }
}
