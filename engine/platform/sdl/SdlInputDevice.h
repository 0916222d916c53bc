#pragma once
#include "ryx/platform/DirectInput.h"

namespace platform {

// What keyboard and controllers share: the cooperative level, the data format and the acquisition,
// which a foreground device loses as soon as its window leaves the foreground.
class SdlInputDevice : public DirectInputDevice {
  public:
    explicit SdlInputDevice(DeviceDataFormat nativeFormat) : nativeFormat(nativeFormat) {}

    int32_t setCooperativeLevel(Window* window, uint32_t flags) override;
    int32_t setDataFormat(DeviceDataFormat format) override;
    int32_t acquire() override;
    int32_t unacquire() override;
    int32_t getDeviceState(KeyboardState& state) override;
    int32_t getDeviceState(DIJOYSTATE& state) override;

  protected:
    // Whether the device is still there to be read.
    virtual bool isAttached() const { return true; }
    virtual void readState(KeyboardState&) {}
    virtual void readState(DIJOYSTATE&) {}
    bool isAcquired() const { return bAcquired; }

  private:
    bool isInForeground() const;
    // S_OK when a state of this format may be read now.
    int32_t checkReadable(DeviceDataFormat format);

    DeviceDataFormat nativeFormat;
    DeviceDataFormat dataFormat = DeviceDataFormat::None;
    Window* cooperativeWindow = nullptr;
    uint32_t cooperativeFlags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool bAcquired = false;
};

} // namespace platform
