#pragma once
#include "ryx/platform/AudioBackend.h"

namespace platform {

// SDL audio, started on its own (not with video) the first time it is needed. When it cannot start,
// there are no devices and opening fails.
class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::vector<AudioBackendDevice> listDevices() override;
    std::unique_ptr<AudioOutput> open(size_t index, uint32_t frequency, AudioRenderFunction render,
                                      int32_t& error) override;

  private:
    bool startAudio();

    bool bStarted = false;
};

} // namespace platform
