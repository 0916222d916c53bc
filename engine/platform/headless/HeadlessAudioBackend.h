#pragma once
#include "ryx/platform/AudioBackend.h"

namespace platform {

// The sound system of the headless platform: no output devices, so the audio layer opens its silent
// device, which plays nothing and never fails.
class HeadlessAudioBackend : public AudioBackend {
  public:
    std::vector<AudioBackendDevice> listDevices() override { return {}; }
    std::unique_ptr<AudioOutput> open(size_t index, uint32_t frequency, AudioRenderFunction render,
                                      int32_t& error) override;
};

} // namespace platform
