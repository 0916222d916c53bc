#pragma once
#include <SDL2/SDL.h>
#include <cstdint>

namespace platform {

// The keyboard scan code (set 1, extended keys + 0x80) of a key SDL reports; 0 for keys without one.
uint8_t scanCodeFromSdl(SDL_Scancode scancode);

} // namespace platform
