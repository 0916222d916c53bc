/*
 * Opens an SDL playback device for 16-bit stereo and lets SDL's audio thread pull frames from the
 * render function. SDL keeps the object's address as callback data, so the object must stay where
 * it is until its destructor closes the device.
 */
#include "SdlAudioOutput.h"

#include "ryx/platform/Audio.h"

namespace platform {

namespace {

constexpr int OUTPUT_CHANNELS = 2;
constexpr int FRAME_BYTES = OUTPUT_CHANNELS * 2;
// The buffer holds about this many milliseconds, rounded up to a power of two frames.
constexpr uint32_t BUFFER_TARGET_MILLISECONDS = 20;

// Doubles from 256 frames until the target time is covered, stopping at 8192. At 44100 Hz, 512
// frames are too few and 1024 give about 23 ms.
Uint16 bufferFrames(uint32_t frequency) {
    Uint16 frames = 256;
    while (frames < 8192 && frames * 1000u < frequency * BUFFER_TARGET_MILLISECONDS) {
        frames = static_cast<Uint16>(frames * 2);
    }
    return frames;
}

} // namespace

std::unique_ptr<AudioOutput> SdlAudioOutput::open(const char* name, uint32_t frequency,
                                                  AudioRenderFunction render, int32_t& error) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(std::move(render)));
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(frequency);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = OUTPUT_CHANNELS;
    wanted.samples = bufferFrames(frequency);
    wanted.callback = fill;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // SDL converts to whatever the device takes, so the callback always gets this format.
    output->device = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
    if (output->device == 0) {
        error = AUDIO_ERROR_DRIVER;
        return nullptr;
    }
    output->milliseconds = static_cast<uint32_t>(obtained.samples * 1000u / frequency);
    // SDL opens devices paused, so the callback first runs after this call, when the fields are
    // set.
    SDL_PauseAudioDevice(output->device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device != 0) {
        // Closing waits for a running callback to end, so render outlives its last use in fill.
        SDL_CloseAudioDevice(device);
    }
}

void SdlAudioOutput::fill(void* output, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(output);
    self->render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length / FRAME_BYTES));
}

} // namespace platform
