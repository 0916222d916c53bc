/*
 * Steps one shared linear congruential state; the other draws scale, reduce or join the 16-bit
 * results of that step.
 */
#include "util/Random.h"

uint32_t randomState = 0;

void seedRandomGenerator(uint32_t seed) {
    randomState = seed;
}

uint32_t randomNext() {
    randomState = randomState * 214013u + 2531011u;
    return randomState >> 16;
}

double randomFraction() {
    return randomNext() * (1.0 / 65536.0);
}

uint32_t randomRange(uint32_t n) {
    return randomNext() % n;
}

uint32_t random32() {
    // Separate statements fix the order of the two draws.
    uint32_t low = randomNext();
    uint32_t high = randomNext();
    return low | high << 16;
}
