/*
 * Moves a particle along an eased path and picks its texture frame from the same progress t, which
 * runs from 0 to 1. The constructor fixes the end points and the rotation, and tick derives the
 * rest from timeInState until t passes 1.
 */
#include "render/BurstParticle.h"

#include "object/InterpolatedValue.h"
#include "render/ParticleBurst.h"
#include "render/Texture.h"

#include <cmath>

namespace {

V3 easedBetween(const V3& start, const V3& end, float t) {
    return {InterpolatedValue::interpolate(BurstParticle::FLIGHT_EASING, start.x, end.x, t),
            InterpolatedValue::interpolate(BurstParticle::FLIGHT_EASING, start.y, end.y, t),
            InterpolatedValue::interpolate(BurstParticle::FLIGHT_EASING, start.z, end.z, t)};
}

} // namespace

BurstParticle::BurstParticle(float x, float y, float z, float distance, float angle, float scale,
                             bool bKeepAngle, UColor colour, Texture* frames, double ageRate)
    : pFrames(frames), startPosition(x, y, z),
      endPosition(x + distance * std::cos(angle), y + distance * std::sin(angle), z), ageRate(ageRate) {
    bSkipVisibility = true;
    color = colour;
    position = startPosition;
    rotation.z = bKeepAngle ? angle : ParticleBurst::randomFraction() * ParticleBurst::FULL_CIRCLE;
    update();
    this->scale.x = scale;
    this->scale.y = scale;
    update();
}

void BurstParticle::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    const auto t = static_cast<float>(timeInState * ageRate);
    if (t > 1.0f) {
        bPendingDelete = true;
        return;
    }
    const auto frameCount = static_cast<float>(pFrames->skins.size());
    // With 5 frames, t 0.5 gives frame 2 and only t 1 gives the last one, 4; the return above
    // keeps t from going past that.
    const auto frame = static_cast<size_t>((frameCount - 1.0f) * t);
    // An empty slot leaves the previous skin in place.
    if (Skin* skin = pFrames->skins[frame]) {
        setSkin(skin);
    }
    position = easedBetween(startPosition, endPosition, t);
    update();
}
