#pragma once
#include "ryx/platform/AudioBackend.h"

#include <vector>

namespace platform {

// The silent device: on each update it renders, and throws away, the frames of the time gone since the
// last one (at most a second), so channels advance, slide and end as they would on a real device.
class NullAudioOutput : public AudioOutput {
  public:
    NullAudioOutput(uint32_t frequency, AudioRenderFunction render);
    uint32_t bufferMilliseconds() const override { return 0; }
    void update() override;

  private:
    uint32_t frequency;
    AudioRenderFunction render;
    int64_t lastCounter;
    int64_t pendingTicks = 0; // counter ticks not yet rendered as whole frames
    std::vector<int16_t> scratch;
};

} // namespace platform
