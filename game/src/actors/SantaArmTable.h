#pragma once
#include "actors/SantaPart.h"

#include <array>

// How an arm moves: walking swings it by swingBase + swingCos * cos p (blended in by walkBlend); lifting
// turns it towards raisedSmall, or raisedLarge while a large cargo is carried.
struct SantaArmRecord {
    SantaPart part;
    float swingBase;
    float swingCos;
    float raisedSmall;
    float raisedLarge;
};

inline constexpr std::array<SantaArmRecord, 2> kSantaArmTable{{
    {SantaPart::LeftArm, 0.19634954f, -0.19634954f, -0.19634954f, -1.8849556f},
    {SantaPart::RightArm, -0.19634954f, 0.19634954f, 0.39269909f, 2.1991148f},
}};
