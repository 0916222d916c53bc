/*
 * Opens a controller through SDL and turns its axes, hats and buttons into a DirectInput-style
 * state. A caller gets a device from open, may change axis ranges, and polls to refresh SDL's
 * values, which readState then converts. Each device holds one reference on SDL's joystick
 * subsystem from open until its destructor.
 */
#include "JoystickDevice.h"

#include "ryx/platform/ResultCodes.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int64_t SDL_AXIS_MINIMUM = -32768;
constexpr int64_t SDL_AXIS_SPAN = 65535;

} // namespace

std::unique_ptr<JoystickDevice> JoystickDevice::open(int deviceIndex) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        // SDL counts subsystem starts, so a failed open must give back its own.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return nullptr;
    }
    return std::unique_ptr<JoystickDevice>(new JoystickDevice(joystick));
}

JoystickDevice::JoystickDevice(SDL_Joystick* joystick)
    : SdlInputDevice(DeviceDataFormat::Joystick), joystick(joystick) {}

JoystickDevice::~JoystickDevice() {
    // The handle has to be closed while the subsystem is still running.
    SDL_JoystickClose(joystick);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int32_t JoystickDevice::setAxisRange(uint32_t axisOffset, int32_t minimum, int32_t maximum) {
    const uint32_t axis = axisOffset / sizeof(int32_t);
    // Offsets are bytes into a run of 32-bit axis fields: 12 selects axis 3, while 32 gives axis 8
    // and is refused. Requiring minimum < maximum keeps the span in scaledAxis positive.
    if (axisOffset % sizeof(int32_t) != 0 || axis >= AXIS_COUNT || minimum >= maximum) {
        return E_INVALIDARG;
    }
    ranges[axis] = {minimum, maximum};
    return S_OK;
}

int32_t JoystickDevice::poll() {
    if (!isAcquired()) {
        return DIERR_NOTACQUIRED;
    }
    // An unplugged controller drops its acquisition, so later polls report DIERR_NOTACQUIRED until
    // it is acquired again.
    if (!isAttached()) {
        unacquire();
        return DIERR_INPUTLOST;
    }
    SDL_JoystickUpdate();
    return S_OK;
}

bool JoystickDevice::isAttached() const {
    return SDL_JoystickGetAttached(joystick) == SDL_TRUE;
}

void JoystickDevice::readState(DIJOYSTATE& state) {
    state.lX = scaledAxis(0);
    state.lY = scaledAxis(1);
    state.lZ = scaledAxis(2);
    state.lRx = scaledAxis(3);
    state.lRy = scaledAxis(4);
    state.lRz = scaledAxis(5);
    state.rglSlider = {scaledAxis(6), scaledAxis(7)};
    for (int hat = 0; hat < JOYSTICK_POV_COUNT; ++hat) {
        state.rgdwPOV[hat] = pointOfView(hat);
    }
    // Buttons beyond what the state can hold are ignored; those the controller lacks stay 0 from
    // the fill.
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), JOYSTICK_BUTTON_COUNT);
    state.rgbButtons.fill(0);
    for (int button = 0; button < buttons; ++button) {
        state.rgbButtons[button] = SDL_JoystickGetButton(joystick, button) ? KEY_DOWN_BIT : 0;
    }
}

// A missing axis rests in the middle of its range.
int32_t JoystickDevice::scaledAxis(int axis) const {
    const int64_t raw = axis < SDL_JoystickNumAxes(joystick) ? SDL_JoystickGetAxis(joystick, axis) : 0;
    const AxisRange& range = ranges[axis];
    const int64_t span = static_cast<int64_t>(range.maximum) - range.minimum;
    // Adding half the divisor rounds to nearest, and 64 bits hold the product even for a full
    // 32-bit span. With range -1000..1000, raw 0 gives 65568767 / 65535 = 1000, so the result is
    // 0.
    const int64_t offset = ((raw - SDL_AXIS_MINIMUM) * span + SDL_AXIS_SPAN / 2) / SDL_AXIS_SPAN;
    return static_cast<int32_t>(range.minimum + offset);
}

// Angles are hundredths of a degree clockwise from up. Centred and missing hats both give
// POV_CENTERED.
uint32_t JoystickDevice::pointOfView(int hat) const {
    if (hat >= SDL_JoystickNumHats(joystick)) {
        return POV_CENTERED;
    }
    switch (SDL_JoystickGetHat(joystick, hat)) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return POV_CENTERED;
    }
}

} // namespace platform
