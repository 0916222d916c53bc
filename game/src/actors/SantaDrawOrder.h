#pragma once
#include "actors/SantaPart.h"

#include <array>

// One step of drawing the figure: a part sprite, or the cargo of a pocket (drawn only while carried).
struct SantaDrawStep {
    bool bCargo;
    SantaPart part;
    int pocket;
};

// Back to front: the right hand's cargo behind the body, the left hand's in front of it, the large
// cargo over everything.
inline constexpr std::array<SantaDrawStep, 10> kSantaDrawOrder{{
    {false, SantaPart::RightArm, 0},
    {true, SantaPart::Body, 1},
    {false, SantaPart::SecondLeg, 0},
    {false, SantaPart::FirstLeg, 0},
    {false, SantaPart::Body, 0},
    {true, SantaPart::Body, 0},
    {false, SantaPart::LeftArm, 0},
    {false, SantaPart::Head, 0},
    {false, SantaPart::Eyes, 0},
    {true, SantaPart::Body, 2},
}};
