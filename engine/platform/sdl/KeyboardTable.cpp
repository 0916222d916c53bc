/*
 * Keeps one process-wide keyboard state, fed by an SDL event observer and by the inject and
 * release functions. Key changes go through setKey into two arrays, the current state and the
 * presses since the last read, which read merges.
 */
#include "KeyboardTable.h"

#include "ScancodeMap.h"
#include "SdlEventObservers.h"

namespace platform {

KeyboardTable& KeyboardTable::instance() {
    static KeyboardTable table;
    return table;
}

KeyboardTable::KeyboardTable()
    : observerHandle(addSdlEventObserver([this](const SDL_Event& event) { observe(event); })) {}

KeyboardTable::~KeyboardTable() {
    removeSdlEventObserver(observerHandle);
}

void KeyboardTable::setKey(uint8_t scanCode, bool bDown) {
    keys[scanCode] = bDown ? KEY_DOWN_BIT : 0;
    // A release leaves the recorded press alone, so a quick tap still shows up in the next read.
    if (bDown) {
        pressedSinceRead[scanCode] = KEY_DOWN_BIT;
    }
}

void KeyboardTable::releaseAll() {
    keys.fill(0);
    pressedSinceRead.fill(0);
}

KeyboardState KeyboardTable::read() {
    KeyboardState state = keys;
    for (size_t i = 0; i < state.size(); ++i) {
        state[i] |= pressedSinceRead[i];
    }
    // Clearing here makes a tap count once; a held key stays down through keys.
    pressedSinceRead.fill(0);
    return state;
}

void KeyboardTable::observe(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return;
    }
    const uint8_t scanCode = scanCodeFromSdl(event.key.keysym.scancode);
    if (scanCode != 0) {
        setKey(scanCode, event.type == SDL_KEYDOWN);
    }
}

void injectKeyboardKey(uint8_t scanCode, bool bDown) {
    KeyboardTable::instance().setKey(scanCode, bDown);
}

void releaseAllKeyboardKeys() {
    KeyboardTable::instance().releaseAll();
}

} // namespace platform
