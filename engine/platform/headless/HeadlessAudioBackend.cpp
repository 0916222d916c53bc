/*
 * Refuses to open any device, reporting AUDIO_ERROR_DEVICE, in keeping with the empty device list.
 */
#include "HeadlessAudioBackend.h"

#include "ryx/platform/Audio.h"

namespace platform {

std::unique_ptr<AudioOutput> HeadlessAudioBackend::open(size_t, uint32_t, AudioRenderFunction,
                                                        int32_t& error) {
    error = AUDIO_ERROR_DEVICE;
    return nullptr;
}

} // namespace platform
