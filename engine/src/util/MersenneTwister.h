#pragma once
#include <cstdint>

// MT19937 state carried by the network role. It is only ever seeded; nothing draws from it.
class MersenneTwister {
  public:
    static constexpr int STATE_WORDS = 624;

    // The standard initialisation from a 32-bit seed.
    void seedRandom(uint32_t seed);

    uint32_t words[STATE_WORDS] = {};
    // 625 marks a state that was never seeded.
    int index = STATE_WORDS + 1;
};
