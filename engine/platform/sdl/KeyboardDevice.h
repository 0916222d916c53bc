#pragma once
#include "SdlInputDevice.h"

namespace platform {

// The system keyboard, read from the program's keyboard table.
class KeyboardDevice : public SdlInputDevice {
  public:
    KeyboardDevice();

    int32_t setAxisRange(uint32_t axisOffset, int32_t minimum, int32_t maximum) override;
    int32_t poll() override;

  protected:
    void readState(KeyboardState& state) override;
};

} // namespace platform
