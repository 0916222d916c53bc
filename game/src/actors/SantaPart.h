#pragma once

// The sprites Santa's figure is made of; the value indexes the part tables.
enum class SantaPart : int { Body, Head, Eyes, LeftArm, RightArm, FirstLeg, SecondLeg };

constexpr int kSantaPartCount = 7;

constexpr int santaPartIndex(SantaPart part) {
    return static_cast<int>(part);
}
