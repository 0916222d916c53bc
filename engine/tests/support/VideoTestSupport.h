#pragma once
#include <cstdlib>

// Device and window tests run on SDL's offscreen video driver (OpenGL through EGL on Mesa's software
// renderer) unless the environment names another driver.
inline void useOffscreenVideoByDefault() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}
