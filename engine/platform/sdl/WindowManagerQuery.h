#pragma once
#include <SDL2/SDL.h>

namespace platform {

// Whether a window manager runs on the window's display and offers the standard full-screen window
// state (_NET_WM_STATE_FULLSCREEN). False without one, and for drivers without a desktop (offscreen).
bool isFullScreenStateOffered(SDL_Window* window);

} // namespace platform
