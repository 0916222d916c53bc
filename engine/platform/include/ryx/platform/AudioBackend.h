#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The sound system under the audio layer (Audio.h): SDL audio, or a test's own. Tests install one to
// script which devices exist and which of them open.
namespace platform {

// Fills `frames` interleaved 16-bit stereo frames; called from the output's own thread or from update.
using AudioRenderFunction = std::function<void(int16_t* out, uint32_t frames)>;

struct AudioBackendDevice {
    std::string name;
    std::string driver;
    bool bDefault = false; // the system's default output
};

// An opened output device; it pulls frames through its render function until it is destroyed.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual uint32_t bufferMilliseconds() const = 0;
    // Called from audioUpdate; outputs without a thread of their own render here.
    virtual void update() {}
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // The real output devices (the audio layer numbers them from 1); empty without a working sound system.
    virtual std::vector<AudioBackendDevice> listDevices() = 0;
    // Opens listed device `index` for 16-bit stereo at `frequency` Hz; null with an AUDIO_ERROR_* code in
    // `error` when it cannot.
    virtual std::unique_ptr<AudioOutput> open(size_t index, uint32_t frequency, AudioRenderFunction render,
                                              int32_t& error) = 0;
};

// Replaces the sound system while no device is open; null restores SDL audio.
void setAudioBackend(std::unique_ptr<AudioBackend> backend);

} // namespace platform
