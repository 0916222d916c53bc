/*
 * Declares a mixer source over a decoded sample. Its position is passed in with each call, so the
 * object keeps no playback state.
 */
#pragma once
#include "DecodedSample.h"
#include "MixerSource.h"

#include <memory>

namespace platform {

// A decoded sample played from memory, once or looping.
class SampleSource : public MixerSource {
  public:
    SampleSource(std::shared_ptr<const DecodedSample> sample, bool bLoop);

    uint32_t channels() const override { return sample->channels; }
    int64_t lengthFrames() const override { return sample->frames(); }
    int64_t window(int64_t v, const int16_t*& frames) override;
    int64_t fileFrame(int64_t v) const override;
    bool seek(int64_t frame) override;

  private:
    // Shared ownership keeps the samples alive while this source exists, and frame pointers from
    // window point into them.
    std::shared_ptr<const DecodedSample> sample;
    bool bLoop;
};

} // namespace platform
