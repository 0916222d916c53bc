#pragma once
#include "ryx/platform/AudioBackend.h"

#include <SDL.h>

namespace platform {

// An SDL output device; SDL's audio thread pulls the frames through the render function.
class SdlAudioOutput : public AudioOutput {
  public:
    // Null with AUDIO_ERROR_DRIVER when SDL cannot open the device. `name` null opens the default output.
    static std::unique_ptr<AudioOutput> open(const char* name, uint32_t frequency, AudioRenderFunction render,
                                             int32_t& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    uint32_t bufferMilliseconds() const override { return milliseconds; }

  private:
    explicit SdlAudioOutput(AudioRenderFunction render) : render(std::move(render)) {}
    static void fill(void* output, Uint8* stream, int length);

    AudioRenderFunction render;
    SDL_AudioDeviceID device = 0;
    uint32_t milliseconds = 0;
};

} // namespace platform
