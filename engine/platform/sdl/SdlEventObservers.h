#pragma once
#include <SDL2/SDL.h>
#include <functional>

namespace platform {

// Other parts of the platform layer (keyboard state, joysticks) see every SDL event the window's
// message loop takes, before it is translated into window messages.
using SdlEventObserver = std::function<void(const SDL_Event&)>;

// Returns a handle for removeSdlEventObserver.
int addSdlEventObserver(SdlEventObserver observer);
void removeSdlEventObserver(int handle);
void notifySdlEventObservers(const SDL_Event& event);

} // namespace platform
