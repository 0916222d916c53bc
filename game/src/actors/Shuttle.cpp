/*
 * Moves a fraction along a path and decides when it turns. An owner calls advance() and then
 * either wrap() for a loop or holdAtEnds() for a path with ends, and reads the result through
 * easedAlpha().
 */
#include "actors/Shuttle.h"

#include "object/InterpolatedValue.h"

#include <cmath>

namespace {
constexpr int32_t EASE_COSINE = 6;
} // namespace

void Shuttle::advance(double dt) {
    if (bActivated) {
        alpha += static_cast<float>(dt) * static_cast<float>(dir) * speed;
    }
}

void Shuttle::wrap() {
    alpha = std::fmod(alpha, 1.0f);
    // fmod keeps the sign, so backward motion to -0.25 must be lifted to 0.75.
    if (alpha < 0.0f) {
        alpha += 1.0f;
    }
}

void Shuttle::holdAtEnds(double dt) {
    if (alpha <= 0.0f) {
        alpha = 0.0f;
        countDownAtEnd(dt, 1);
    }
    if (alpha >= 1.0f) {
        alpha = 1.0f;
        countDownAtEnd(dt, -1);
    }
}

void Shuttle::countDownAtEnd(double dt, int32_t newDir) {
    if (bOnceOnly) {
        return;
    }
    endCountdown -= dt;
    if (endCountdown < 0.0) {
        dir = newDir;
        endCountdown = endpointDelay;
    }
}

float Shuttle::easedAlpha() const {
    return bSinusoidal ? InterpolatedValue::interpolate(EASE_COSINE, 0.0f, 1.0f, alpha) : alpha;
}

void Shuttle::activate(int32_t frame) {
    if (lastActivationFrame < 0) {
        bActivated = true;
    } else if (lastActivationFrame != frame && lastActivationFrame != frame - 1 && isAtEnd()) {
        dir = -dir;
    }
    // Stored even when nothing reversed, so unbroken contact in frames 10, 11 and 12 counts as one
    // touch.
    lastActivationFrame = frame;
}
