#pragma once
#include <cstdint>

namespace platform {

// The frames a mixer channel plays, on a timeline of "virtual" frames that runs on through loops:
// virtual frame v is file frame fileFrame(v).
class MixerSource {
  public:
    virtual ~MixerSource() = default;
    virtual uint32_t channels() const = 0;
    virtual int64_t lengthFrames() const = 0;
    // Points `frames` at virtual frame v and returns how many interleaved frames follow it contiguously;
    // 0 when the source has ended there. Valid until the next call.
    virtual int64_t window(int64_t v, const int16_t*& frames) = 0;
    virtual int64_t fileFrame(int64_t v) const = 0;
    // Moves to file frame `frame`, which becomes virtual frame `frame`; false when it cannot.
    virtual bool seek(int64_t frame) = 0;
};

} // namespace platform
