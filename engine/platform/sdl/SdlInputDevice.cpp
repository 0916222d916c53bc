/*
 * Checks the data format, attachment and foreground state before a derived device may fill in a
 * state. A caller sets the format, then acquires, then reads. A read that finds the device gone or
 * its window out of the foreground drops the acquisition, and the caller has to acquire again.
 */
#include "SdlInputDevice.h"

#include "ryx/platform/ResultCodes.h"
#include "ryx/platform/Window.h"

namespace platform {

int32_t SdlInputDevice::setCooperativeLevel(Window* window, uint32_t flags) {
    // Exactly one flag of each pair must be set. Both or neither is refused, and the previous
    // level stays in force.
    const bool bOneLevel = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    const bool bOneSharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    if (!bOneLevel || !bOneSharing) {
        return E_INVALIDARG;
    }
    cooperativeWindow = window;
    cooperativeFlags = flags;
    return S_OK;
}

int32_t SdlInputDevice::setDataFormat(DeviceDataFormat format) {
    if (format != nativeFormat) {
        return E_INVALIDARG;
    }
    dataFormat = format;
    return S_OK;
}

int32_t SdlInputDevice::acquire() {
    if (dataFormat == DeviceDataFormat::None) {
        return E_INVALIDARG;
    }
    if (!isAttached()) {
        return DIERR_UNPLUGGED;
    }
    if (!isInForeground()) {
        return DIERR_OTHERAPPHASPRIO;
    }
    if (bAcquired) {
        return S_FALSE;
    }
    bAcquired = true;
    return S_OK;
}

int32_t SdlInputDevice::unacquire() {
    if (!bAcquired) {
        return DI_NOEFFECT;
    }
    bAcquired = false;
    return S_OK;
}

int32_t SdlInputDevice::getDeviceState(KeyboardState& state) {
    const int32_t result = checkReadable(DeviceDataFormat::Keyboard);
    if (SUCCEEDED(result)) {
        readState(state);
    }
    return result;
}

int32_t SdlInputDevice::getDeviceState(DIJOYSTATE& state) {
    const int32_t result = checkReadable(DeviceDataFormat::Joystick);
    if (SUCCEEDED(result)) {
        readState(state);
    }
    return result;
}

bool SdlInputDevice::isInForeground() const {
    // Without a window, or at the background level, focus never blocks the device.
    if (!cooperativeWindow || (cooperativeFlags & DISCL_BACKGROUND) != 0) {
        return true;
    }
    return cooperativeWindow->isForeground();
}

int32_t SdlInputDevice::checkReadable(DeviceDataFormat format) {
    if (!bAcquired) {
        return DIERR_NOTACQUIRED;
    }
    if (format != dataFormat) {
        return E_INVALIDARG;
    }
    // The loss is noticed at the next read, not when it happens. That read gives DIERR_INPUTLOST
    // once, and later ones give DIERR_NOTACQUIRED until acquire succeeds.
    if (!isAttached() || !isInForeground()) {
        bAcquired = false;
        return DIERR_INPUTLOST;
    }
    return S_OK;
}

} // namespace platform
