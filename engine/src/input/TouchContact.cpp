/*
 * Turns window positions and frame numbers, stored by moveTo, releaseAt and releaseFrom as
 * messages arrive, into per-frame pointer data. Each tick runs the base class's state step, then
 * converts the position, derives the velocity and finally requests the next state. Conversion goes
 * through ryx->pRyxInput, so both must exist before a contact ticks.
 */
#include "input/TouchContact.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"

namespace {
int nextSerial = 0;

V3 toScreen(const V3& window) {
    return ryx->pRyxInput->windowToScreen(window);
}
} // namespace

TouchContact::TouchContact(const V3& windowPoint, double now, int sourceId, int pressFrame)
    : serial(nextSerial++), startWindowPosition(windowPoint), windowPosition(windowPoint),
      previousWindowPosition(windowPoint), eventTime(now), previousEventTime(now), sourceId(sourceId),
      pressFrame(pressFrame) {}

void TouchContact::tick(double time, double dt) {
    tickState(time, dt);
    const int frame = ryx->frameCounter;
    updatePosition();
    updateVelocity(frame);
    stepState(frame);
}

void TouchContact::updatePosition() {
    const V3 previous = position;
    position = toScreen(windowPosition);
    delta = position - previous;
}

void TouchContact::updateVelocity(int frame) {
    const double interval = eventTime - previousEventTime;
    // The release frame is left out because releaseAt replaces previousEventTime but not
    // previousWindowPosition, so distance and interval would no longer match. A move of 5 screen
    // units in 0.02 seconds gives a speed of 250.
    if (moveFrame == frame && releaseFrame != frame && pressFrame != frame && interval > 0) {
        velocity = (position - toScreen(previousWindowPosition)) * static_cast<float>(1.0 / interval);
        if (velocity.length() < MINIMUM_SPEED) {
            velocity = V3();
        }
    }
    // After a last move in frame 100 the velocity lasts through frame 110 and is cleared in 111.
    if (frame > moveFrame + VELOCITY_HOLD_FRAMES) {
        velocity = V3();
    }
}

void TouchContact::stepState(int frame) {
    switch (state) {
    case STATE_NEW:
        if (hasCome(pressFrame, frame)) {
            setStateDelayed(STATE_PRESSED, 0);
        }
        break;
    case STATE_PRESSED:
        // A press and release that both arrive before one frame still pass through the pressed
        // state, then skip held.
        setStateDelayed(hasCome(releaseFrame, frame) ? STATE_RELEASED : STATE_HELD, 0);
        break;
    case STATE_HELD:
        if (!bDragged && startWindowPosition.distance(windowPosition) > DRAG_DISTANCE) {
            bDragged = true;
        }
        if (hasCome(releaseFrame, frame)) {
            setStateDelayed(STATE_RELEASED, 0);
        }
        break;
    case STATE_RELEASED:
        bPendingDelete = true;
        break;
    }
}

void TouchContact::onStateChange() {
    bPressed = false;
    bReleased = false;
    bDown = false;
    switch (state) {
    case STATE_PRESSED:
        startPosition = position;
        // Drops the jump from the default position to the first converted one.
        delta = V3();
        bPressed = true;
        bDown = true;
        break;
    case STATE_HELD:
        bDown = true;
        break;
    case STATE_RELEASED:
        bReleased = true;
        bTapped = !bDragged;
        break;
    }
}

void TouchContact::moveTo(float x, float y, double now, int frame) {
    // With several moves in one frame, the previous values stay those from before the first, so
    // the velocity spans the whole batch.
    if (moveFrame != frame) {
        previousWindowPosition = windowPosition;
        previousEventTime = eventTime;
        moveFrame = frame;
    }
    eventTime = now;
    windowPosition.x = x;
    windowPosition.y = y;
}

void TouchContact::releaseAt(float x, float y, double now, int frame) {
    previousEventTime = eventTime;
    eventTime = now;
    releaseFrame = frame;
    sourceId = SOURCE_NONE;
    windowPosition.x = x;
    windowPosition.y = y;
}

void TouchContact::releaseFrom(int frame) {
    releaseFrame = frame;
    sourceId = SOURCE_NONE;
}
