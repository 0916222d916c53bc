/*
 * Presents the shared keyboard table as an input device. Reading the state uses up the table's
 * recorded presses, so several keyboard devices would take them from each other.
 */
#include "KeyboardDevice.h"

#include "KeyboardTable.h"
#include "ryx/platform/ResultCodes.h"

namespace platform {

KeyboardDevice::KeyboardDevice() : SdlInputDevice(DeviceDataFormat::Keyboard) {
    // The table starts following the key events now.
    KeyboardTable::instance();
}

int32_t KeyboardDevice::setAxisRange(uint32_t, int32_t, int32_t) {
    return E_NOTIMPL;
}

int32_t KeyboardDevice::poll() {
    return isAcquired() ? DI_NOEFFECT : DIERR_NOTACQUIRED;
}

void KeyboardDevice::readState(KeyboardState& state) {
    state = KeyboardTable::instance().read();
}

} // namespace platform
