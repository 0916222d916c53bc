/*
 * Fills the state from one seed, each word mixed from the previous.
 */
#include "util/MersenneTwister.h"

void MersenneTwister::seedRandom(uint32_t seed) {
    words[0] = seed;
    for (int i = 1; i < STATE_WORDS; ++i) {
        words[i] = 1812433253u * (words[i - 1] ^ (words[i - 1] >> 30)) + uint32_t(i);
    }
    index = STATE_WORDS;
}
