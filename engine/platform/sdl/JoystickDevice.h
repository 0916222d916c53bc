#pragma once
#include "SdlInputDevice.h"

#include <SDL2/SDL.h>
#include <array>

namespace platform {

// One game controller opened through SDL. Axes 0 to 5 are X, Y, Z, Rx, Ry, Rz and 6, 7 the sliders,
// each scaled from SDL's -32768..32767 onto its range; hats 0 to 3 become the point-of-view values.
class JoystickDevice : public SdlInputDevice {
  public:
    // Null when SDL cannot open the controller of that device index.
    static std::unique_ptr<JoystickDevice> open(int deviceIndex);
    ~JoystickDevice() override;

    int32_t setAxisRange(uint32_t axisOffset, int32_t minimum, int32_t maximum) override;
    int32_t poll() override;

  protected:
    bool isAttached() const override;
    void readState(DIJOYSTATE& state) override;

  private:
    static constexpr int AXIS_COUNT = 8;
    struct AxisRange {
        int32_t minimum = 0;
        int32_t maximum = 65535;
    };

    explicit JoystickDevice(SDL_Joystick* joystick);
    int32_t scaledAxis(int axis) const;
    uint32_t pointOfView(int hat) const;

    SDL_Joystick* joystick;
    std::array<AxisRange, AXIS_COUNT> ranges{};
};

} // namespace platform
