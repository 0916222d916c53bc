#pragma once
#include <cstdint>

// What the window procedure hands to the engine: focus, characters, mouse and touch. Each hook does
// nothing while there is no engine (or, past the focus hooks, no input system).
namespace WMhooks {

void windowFocusGained();
void windowFocusLost();
void characterTyped(char16_t character);
void mouseButtonDown(int32_t x, int32_t y, int32_t button);
void mouseButtonUp(int32_t x, int32_t y, int32_t button);
void mouseMove(int32_t x, int32_t y);
void mouseWheel(int32_t delta);
// Touch points in screen hundredths of a pixel, as the window reports them.
void touchDown(int32_t x, int32_t y, int32_t id);
void touchMove(int32_t x, int32_t y, int32_t id);
void touchUp(int32_t x, int32_t y, int32_t id);

}  // namespace WMhooks
