#pragma once
#include <cstdint>

// The program-wide linear congruential generator. Every user steps the one state in
// program order; main thread only.
extern uint32_t randomState;

void seedRandomGenerator(uint32_t seed);
// Steps the state and returns its top 16 bits (0..65535).
uint32_t randomNext();
// One draw scaled into [0, 1); the largest value is 65535/65536.
double randomFraction();
// One draw modulo n, so 0..n-1; n must not be 0.
uint32_t randomRange(uint32_t n);
// Two draws: the first gives the low 16 bits, the second the high 16 bits.
uint32_t random32();
