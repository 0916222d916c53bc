/*
 * Passes window events on to the engine, with focus going to a flag on ryx and the rest to its
 * input system. Messages can arrive before createRYX or after deleteRYX, so each hook tests for
 * its target first and drops the event otherwise. Coordinates and button numbers go through
 * unchanged.
 */
#include "WMhooks.h"

#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"

namespace {

// Looked up afresh for each event, so no hook holds on to the input system of an engine that a
// restart has replaced.
RyxInput* input() { return ryx ? ryx->pRyxInput.get() : nullptr; }

}  // namespace

namespace WMhooks {

void windowFocusGained() {
    // A focus change that arrives without an engine is not remembered for the next one.
    if (ryx) {
        RYX_LOG_AS(u"WMhooks::windowFocusGained", u"Window focus gained.");
        ryx->bWindowFocus = true;
    }
}

void windowFocusLost() {
    if (ryx) {
        RYX_LOG_AS(u"WMhooks::windowFocusLost", u"Window focus lost.");
        ryx->bWindowFocus = false;
    }
}

void characterTyped(char16_t character) {
    if (RyxInput* in = input()) {
        in->onCharacterTyped(character);
    }
}

void mouseButtonDown(int32_t x, int32_t y, int32_t button) {
    if (RyxInput* in = input()) {
        in->onMouseButtonDown(x, y, button);
    }
}

void mouseButtonUp(int32_t x, int32_t y, int32_t button) {
    if (RyxInput* in = input()) {
        in->onMouseButtonUp(x, y, button);
    }
}

void mouseMove(int32_t x, int32_t y) {
    if (RyxInput* in = input()) {
        in->onMouseMove(x, y);
    }
}

void mouseWheel(int32_t delta) {
    if (RyxInput* in = input()) {
        in->onMouseWheel(delta);
    }
}

void touchDown(int32_t x, int32_t y, int32_t id) {
    if (RyxInput* in = input()) {
        in->onTouchDown(x, y, id);
    }
}

void touchMove(int32_t x, int32_t y, int32_t id) {
    if (RyxInput* in = input()) {
        in->onTouchMove(x, y, id);
    }
}

void touchUp(int32_t x, int32_t y, int32_t id) {
    if (RyxInput* in = input()) {
        in->onTouchUp(x, y, id);
    }
}

}  // namespace WMhooks
