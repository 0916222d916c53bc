/*
 * Lists SDL's audio outputs and opens one by its place in that list. Both paths start the audio
 * subsystem on demand through startAudio, and the destructor releases it. Entry 0 is the system
 * default, so SDL's own device indices are shifted by one.
 */
#include "SdlAudioBackend.h"

#include "SdlAudioOutput.h"
#include "ryx/platform/Audio.h"

#include <SDL.h>

namespace platform {

namespace {

// Listed first: whatever output the system has chosen, followed as it changes.
constexpr const char* DEFAULT_DEVICE_NAME = "Default";

} // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (bStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackend::startAudio() {
    // The subsystem is started once however often this is called; after a failure the next call
    // tries again.
    if (!bStarted) {
        bStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return bStarted;
}

std::vector<AudioBackendDevice> SdlAudioBackend::listDevices() {
    std::vector<AudioBackendDevice> devices;
    if (!startAudio()) {
        return devices;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    devices.push_back({DEFAULT_DEVICE_NAME, driverName, true});
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        // A skipped device would shift later entries against the index arithmetic in open.
        if (name != nullptr) {
            devices.push_back({name, driverName, false});
        }
    }
    return devices;
}

std::unique_ptr<AudioOutput> SdlAudioBackend::open(size_t index, uint32_t frequency,
                                                   AudioRenderFunction render, int32_t& error) {
    if (!startAudio()) {
        error = AUDIO_ERROR_DRIVER;
        return nullptr;
    }
    // Index 0 is the default output; SDL opens it by passing no name.
    std::string name;
    if (index > 0) {
        // List entry 3 is SDL device 2. The name is copied because SDL owns the returned string.
        const char* listed = SDL_GetAudioDeviceName(static_cast<int>(index - 1), 0);
        if (listed == nullptr) {
            error = AUDIO_ERROR_DEVICE;
            return nullptr;
        }
        name = listed;
    }
    return SdlAudioOutput::open(index > 0 ? name.c_str() : nullptr, frequency, std::move(render), error);
}

} // namespace platform
