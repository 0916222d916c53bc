/*
 * Loads the input bytes as a sample and as two streams, plays whatever loads, and mixes one block
 * through a device that exists only in memory. The device and the output buffer are made on the
 * first input and kept, while the handles belong to one input and are freed before it ends.
 */
#include "ryx/platform/Audio.h"
#include "ryx/platform/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t RATE = 22050;
constexpr uint32_t PULLED_FRAMES = 4096;

// One device whose frames the target pulls itself, so every input is mixed the same way.
class PulledBackend : public platform::AudioBackend {
  public:
    std::vector<platform::AudioBackendDevice> listDevices() override { return {{"Pulled", "fuzz", true}}; }
    std::unique_ptr<platform::AudioOutput>
    open(size_t, uint32_t, platform::AudioRenderFunction renderFunction, int32_t&) override {
        // Only stores the mixing function. Nothing calls it until the target does, so mixing
        // happens on the target's own thread.
        render = std::move(renderFunction);
        return std::make_unique<PulledOutput>();
    }

    platform::AudioRenderFunction render;

  private:
    class PulledOutput : public platform::AudioOutput {
      public:
        uint32_t bufferMilliseconds() const override { return 0; }
    };
};

PulledBackend* openDevice() {
    auto backend = std::make_unique<PulledBackend>();
    // Taken before the move, because the platform owns the backend afterwards; the pointer holds
    // only as long as that backend stays installed.
    PulledBackend* device = backend.get();
    platform::setAudioBackend(std::move(backend));
    if (!platform::audioInit(platform::AUDIO_DEFAULT_DEVICE, RATE, 0)) {
        __builtin_trap();
    }
    return device;
}

void playHalfFromTheMiddle(platform::AudioHandle channel) {
    const uint64_t length = platform::audioChannelGetLength(channel);
    // 1.5 * 22050 is 33075, which differs from the device rate, so the mixer has to resample.
    platform::audioChannelSetAttribute(channel, platform::AUDIO_ATTRIB_FREQ, RATE * 1.5f);
    platform::audioChannelPlay(channel, false);
    platform::audioChannelSetPosition(channel, length / 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PulledBackend* device = openDevice();
    // Two values per frame, so 8192 for one block.
    static std::vector<int16_t> out(2 * PULLED_FRAMES);
    const platform::AudioHandle sample =
        platform::audioSampleLoad(data, static_cast<uint32_t>(size), 2, platform::AUDIO_SAMPLE_LOOP);
    if (sample != 0) {
        playHalfFromTheMiddle(platform::audioSampleGetChannel(sample));
        // Asks the sample for a channel again while the first is playing.
        platform::audioChannelPlay(platform::audioSampleGetChannel(sample), false);
    }
    const platform::AudioHandle stream =
        platform::audioStreamCreateFile(data, size, platform::AUDIO_SAMPLE_LOOP);
    const platform::AudioHandle once = platform::audioStreamCreateFile(data, size, 0);
    if (stream != 0) {
        platform::audioChannelPlay(stream, true);
        playHalfFromTheMiddle(once);
    }
    device->render(out.data(), PULLED_FRAMES);
    // Freed after mixing, which needs the loaded sound, and before returning, since the fuzzer's
    // input bytes are valid only during this call. Handles of input that did not load arrive here
    // as 0.
    platform::audioSampleFree(sample);
    platform::audioStreamFree(stream);
    platform::audioStreamFree(once);
    return 0;
}
