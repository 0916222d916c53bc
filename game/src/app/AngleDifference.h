#pragma once

// The signed turn from angle a to angle b (radians), in single precision: both are wrapped into
// [0, 2 pi) first, and the result lies in [-pi, pi], an exact half turn one way coming out the other.
float angleDifference(float a, float b);
