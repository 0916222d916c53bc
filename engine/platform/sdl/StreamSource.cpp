#include "StreamSource.h"

#include <algorithm>

namespace platform {

namespace {

// Frames kept decoded ahead of the playing position, and the size of one decoding step.
constexpr int64_t AHEAD_FRAMES = 8192;
constexpr int64_t REFILL_BELOW_FRAMES = 2048;
constexpr int64_t DECODE_PIECE_FRAMES = 2048;

} // namespace

StreamSource::StreamSource(std::unique_ptr<AudioDecoder> decoder, bool bLoop)
    : decoder(std::move(decoder)), bLoop(bLoop) {}

int64_t StreamSource::bufferEnd() const {
    return bufferStart + static_cast<int64_t>(buffer.size() / decoder->channels());
}

int64_t StreamSource::window(int64_t v, const int16_t*& frames) {
    if (v < bufferStart) {
        return 0;
    }
    if (!bEnded && bufferEnd() - v < REFILL_BELOW_FRAMES) {
        refill(v);
    }
    if (v >= bufferEnd()) {
        return 0;
    }
    frames = buffer.data() + (v - bufferStart) * decoder->channels();
    return bufferEnd() - v;
}

int64_t StreamSource::fileFrame(int64_t v) const {
    for (auto wrap = wraps.rbegin(); wrap != wraps.rend(); ++wrap) {
        if (*wrap <= v) {
            return v - *wrap;
        }
    }
    return v;
}

bool StreamSource::seek(int64_t frame) {
    if (!decoder->seek(frame)) {
        return false;
    }
    buffer.clear();
    bufferStart = frame;
    wraps.clear();
    decoderFrame = frame;
    bEnded = false;
    return true;
}

void StreamSource::refill(int64_t v) {
    // The frame before v stays: a channel between two frames may still read it.
    dropBefore(std::max(bufferStart, v - 1));
    while (bufferEnd() - v < AHEAD_FRAMES && decodeMore()) {
    }
}

void StreamSource::dropBefore(int64_t v) {
    const int64_t drop = std::min(v, bufferEnd()) - bufferStart;
    buffer.erase(buffer.begin(), buffer.begin() + drop * decoder->channels());
    bufferStart += drop;
    // Only the last wrap at or before the buffer's start still maps frames.
    auto firstNeeded = std::upper_bound(wraps.begin(), wraps.end(), bufferStart);
    if (firstNeeded != wraps.begin()) {
        wraps.erase(wraps.begin(), firstNeeded - 1);
    }
}

bool StreamSource::decodeMore() {
    const size_t oldSize = buffer.size();
    buffer.resize(oldSize + DECODE_PIECE_FRAMES * decoder->channels());
    const int64_t decoded = decoder->read(buffer.data() + oldSize, DECODE_PIECE_FRAMES);
    buffer.resize(oldSize + static_cast<size_t>(std::max<int64_t>(decoded, 0)) * decoder->channels());
    if (decoded > 0) {
        decoderFrame += decoded;
        return true;
    }
    // A file that decodes to nothing from its start never wraps, or the loop would never end.
    if (decoded == 0 && bLoop && decoderFrame > 0 && decoder->seek(0)) {
        wraps.push_back(bufferEnd());
        decoderFrame = 0;
        return true;
    }
    bEnded = true;
    return false;
}

} // namespace platform
