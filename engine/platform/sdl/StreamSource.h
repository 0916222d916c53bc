#pragma once
#include "AudioDecoder.h"
#include "MixerSource.h"

#include <memory>
#include <vector>

namespace platform {

// A file decoded a piece ahead of the frames being played. A looping stream goes on decoding from the
// file's start after its end, so the timeline runs on without a gap.
class StreamSource : public MixerSource {
  public:
    StreamSource(std::unique_ptr<AudioDecoder> decoder, bool bLoop);

    uint32_t channels() const override { return decoder->channels(); }
    int64_t lengthFrames() const override { return decoder->totalFrames(); }
    int64_t window(int64_t v, const int16_t*& frames) override;
    int64_t fileFrame(int64_t v) const override;
    bool seek(int64_t frame) override;

    uint32_t rate() const { return decoder->rate(); }

  private:
    int64_t bufferEnd() const;
    void refill(int64_t v);
    void dropBefore(int64_t v);
    bool decodeMore();

    std::unique_ptr<AudioDecoder> decoder;
    bool bLoop;
    std::vector<int16_t> buffer; // virtual frames from bufferStart on
    int64_t bufferStart = 0;
    std::vector<int64_t> wraps; // virtual frames at which the file started again
    int64_t decoderFrame = 0;   // file frame the decoder reads next
    bool bEnded = false;
};

} // namespace platform
