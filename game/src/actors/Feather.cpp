/*
 * Moves one feather as a function of its age: tick works out position and size afresh from the
 * values drawn in the constructor. Only the spin phase builds on the tick before. An age beyond
 * the lifetime marks the feather for deletion and ends the tick early.
 */
#include "actors/Feather.h"

#include "actors/AnimationFrames.h"
#include "util/MathUtils.h"
#include "util/Random.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double MIN_LIFETIME = 1.5;
constexpr double LIFETIME_SPREAD = 1.5;
constexpr double MIN_SWAY_RATE = 2.0;
constexpr double SWAY_RATE_SPREAD = 2.0;
constexpr double FEATHER_TWO_PI = 6.283185307179586;
constexpr float SIZE_SPREAD = 0.4f;
constexpr float MIN_SPIN = 0.5f;
constexpr float SPIN_SPREAD = 2.5f;

float randomFloat() {
    return static_cast<float>(randomFraction());
}
} // namespace

// The flight lasts one second, so speed is also the distance flown: angle 0 and speed 100 end 100
// to the right. The initialisers run in the order the members are declared, which fixes the order
// of the random draws.
Feather::Feather(V3 from, float angle, float speed)
    : start(from), end(from + V3(std::cos(angle), std::sin(angle), 0.0f) * speed),
      lifetime(MIN_LIFETIME + LIFETIME_SPREAD * randomFraction()),
      swayRate(MIN_SWAY_RATE + SWAY_RATE_SPREAD * randomFraction()),
      swayPhase(FEATHER_TWO_PI * randomFraction()), size(1.0f + SIZE_SPREAD * randomFloat()),
      image(findImage(u"feather")) {
    const float sign = static_cast<float>(2 * static_cast<int>(randomNext() % 2) - 1);
    spinRate = sign * (MIN_SPIN + SPIN_SPREAD * randomFloat());
    spinPhase = randomFloat();
    bSkipVisibility = true;
    position = start;
    setSkin(frameAtPhase(*image, spinPhase));
}

void Feather::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    const double t = timeInState;
    if (t > lifetime) {
        bPendingDelete = true;
        return;
    }
    const auto age = static_cast<float>(t);
    const auto life = static_cast<float>(lifetime);
    const V3 base = V3::interpolate(start, end, std::clamp(age, 0.0f, 1.0f), EASE_OUT);
    const double sway = SWAY_WIDTH * std::cos(t * swayRate + swayPhase) * std::clamp(t / lifetime, 0.0, 1.0);
    position = base + V3(static_cast<float>(sway), -FALL_SPEED * age, 0.0f);
    // A life of 2 seconds keeps full size until 1.7, is at half at 1.85 and at zero at 2.
    const float s = size * remapClamped(1.0f, 0.0f, SHRINK_FROM * life, life, age);
    scale = {s, s, 1.0f};
    // Half-way through its life it spins at half its rate.
    spinPhase = advancePhase(spinPhase, static_cast<float>(dt) * spinRate * (1.0f - age / life));
    setSkin(frameAtPhase(*image, spinPhase));
    update();
}
