#pragma once
#include "app/RestartRequest.h"

#include <string>

namespace platform {
class Window;
}

// The program's own executable name (argument 0 without its folder).
extern std::u16string executableName;
// The program's one window.
extern platform::Window* mainWindow;

bool isAnotherInstanceRunning();
// One pass of the loop without a waiting message; false asks to close the window.
bool idleStep(platform::Window* window);
void createRYX(platform::Window* window);
void deleteRYX();
// The close request: tears the game and the engine down, then opens the page a menu asked for.
void onWindowClose();
