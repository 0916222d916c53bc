#pragma once
#include "ryx/platform/DirectInput.h"

#include <SDL2/SDL.h>

namespace platform {

// The keyboard state of the whole program: one byte per scan code, set from the SDL key events the
// window's message loop takes (and from the test hooks), 0x80 while the key is down.
class KeyboardTable {
  public:
    static KeyboardTable& instance();
    KeyboardTable(const KeyboardTable&) = delete;
    KeyboardTable& operator=(const KeyboardTable&) = delete;

    void setKey(uint8_t scanCode, bool bDown);
    void releaseAll();
    // The keys down now and those pressed since the last read, so that a key pressed and released
    // between two reads reads as down once.
    KeyboardState read();

  private:
    KeyboardTable();
    ~KeyboardTable();
    void observe(const SDL_Event& event);

    KeyboardState keys{};
    KeyboardState pressedSinceRead{};
    int observerHandle = 0;
};

} // namespace platform
