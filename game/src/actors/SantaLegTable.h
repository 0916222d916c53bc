#pragma once
#include "actors/SantaPart.h"

#include <array>

// How a leg walks: with p = -2 pi walkPhase, c = cos p and s = sin p, its hip moves from the rest place to
// (centre + amplitude * (c, s)) and it swings by swing * c, both blended in by walkBlend.
struct SantaLegRecord {
    SantaPart part;
    float restX;
    float restY;
    float centreX;
    float centreY;
    float amplitudeX;
    float amplitudeY;
    float swing;
};

inline constexpr std::array<SantaLegRecord, 2> kSantaLegTable{{
    {SantaPart::FirstLeg, -18.0f, -8.0f, -12.0f, 2.0f, 12.0f, 8.0f, 0.39269909f},
    {SantaPart::SecondLeg, 2.0f, -3.0f, -4.0f, 7.0f, -12.0f, -8.0f, -0.39269909f},
}};
