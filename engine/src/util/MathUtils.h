#pragma once

#include <cstdint>

// The single-precision angles the easing curves and angle helpers use.
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kPi = 3.1415927410125732f;
constexpr float kThreeHalfPi = 4.71238899230957f;
constexpr float kTwoPi = 6.2831854820251465f;

// The remainder by 2π, plus 2π when it is negative: an angle in 0 to 2π.
float wrapAngle(float angle);

// Drops the fraction (toward zero), as a cast does.
inline int32_t truncated(float value) {
    return static_cast<int32_t>(value);
}

float lerpClamped(float a, float b, float t);
// Quadratic ease-out blend; t is not clamped.
float lerpEaseOut(float a, float b, float t);
// Where x lies between a and b (0 at a, 1 at b); 0 when a equals b; not clamped.
float inverseLerp(float a, float b, float x);
float inverseLerpClamped(float a, float b, float x);
// Maps x from inA..inB onto outA..outB; the factor is 0 when inA equals inB.
float remap(float outA, float outB, float inA, float inB, float x);
float remapClamped(float outA, float outB, float inA, float inB, float x);
// Blends two angles the shorter way round; the result is not wrapped.
float lerpAngle(float a, float b, float t);
// lerpAngle wrapped into -π to π.
float lerpAngleClamped(float a, float b, float t);
