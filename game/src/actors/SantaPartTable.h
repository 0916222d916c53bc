#pragma once
#include "actors/SantaPart.h"

#include <array>

// One sprite of the figure: its image and frame, and where it starts in the figure's frame (y up, origin
// 40 units above the feet). The eyes take the head's frame instead and have no fixed frame.
struct SantaPartRecord {
    SantaPart part;
    const char* image;
    int frame;
    float x;
    float y;
};

// The figure's own skin gives its size and collision shape and is never drawn.
inline constexpr const char* kSantaFigureImage = "santa";
inline constexpr int kSantaFigureFrame = 2;
inline constexpr float kSantaFigureCollisionSensitivity = 0.6f;
inline constexpr float kSantaHeadCollisionSensitivity = 0.5f;

inline constexpr std::array<SantaPartRecord, kSantaPartCount> kSantaPartTable{{
    {SantaPart::Body, "santa", 1, 0.0f, 30.0f},
    {SantaPart::Head, "santaHead", 0, 0.0f, 78.0f},
    {SantaPart::Eyes, "santaEyes", 0, 0.0f, 0.0f},
    {SantaPart::LeftArm, "santa", 3, -19.0f, 63.0f},
    {SantaPart::RightArm, "santa", 4, 12.0f, 59.0f},
    {SantaPart::FirstLeg, "santa", 5, -18.0f, -8.0f},
    {SantaPart::SecondLeg, "santa", 6, 2.0f, -3.0f},
}};
