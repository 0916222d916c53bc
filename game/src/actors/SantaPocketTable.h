#pragma once
#include <array>

// Where Santa carries cargo, in his own frame: a hand pocket on each side and one over his head.
struct SantaPocketRecord {
    float x;
    float y;
    float angle;
    bool bLarge;
};

inline constexpr int kSantaLeftPocket = 0;
inline constexpr int kSantaRightPocket = 1;
inline constexpr int kSantaLargePocket = 2;

inline constexpr std::array<SantaPocketRecord, 3> kSantaPocketTable{{
    {-40.0f, 5.0f, -0.39269909f, false},
    {40.0f, 10.0f, 0.39269909f, false},
    {0.0f, 55.0f, 1.5707964f, true},
}};
