/*
 * Maps the mixer's ever-growing virtual frames onto a decoded sample held in memory, wrapping them
 * when looping.
 */
#include "SampleSource.h"

#include <algorithm>

namespace platform {

SampleSource::SampleSource(std::shared_ptr<const DecodedSample> sample, bool bLoop)
    : sample(std::move(sample)), bLoop(bLoop) {}

int64_t SampleSource::window(int64_t v, const int16_t*& frames) {
    const int64_t length = sample->frames();
    if (length == 0 || v < 0 || (!bLoop && v >= length)) {
        return 0;
    }
    const int64_t frame = fileFrame(v);
    frames = sample->pcm.data() + frame * sample->channels;
    // The run stops at the sample's end even when looping: with 100 frames, v = 250 starts at
    // frame 50 and yields 50.
    return length - frame;
}

int64_t SampleSource::fileFrame(int64_t v) const {
    const int64_t length = sample->frames();
    if (length == 0) {
        return 0;
    }
    return bLoop ? v % length : std::min(v, length);
}

bool SampleSource::seek(int64_t frame) {
    return frame >= 0 && frame <= sample->frames();
}

} // namespace platform
