#pragma once
#include <cstdint>

// Two input codes that trigger one control; 0 is unbound.
struct KeyBinding {
    int32_t primary = 0;
    int32_t alternative = 0;
};
