/*
 * Decodes Ogg Vorbis from memory into interleaved 16-bit samples. The open function builds a
 * decoder and runs start, which opens the stream over the memory callbacks and fixes the channel
 * count, rate and length that read and seek rely on. The bytes are not copied, so they must
 * outlive the decoder.
 */
#include "OggDecoder.h"

#include "ryx/platform/Audio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Bytes asked of ov_read at a time: well inside its int length.
constexpr int64_t MAX_READ_BYTES = 1 << 16;

} // namespace

OggDecoder::OggDecoder(const uint8_t* data, size_t size) {
    reader.data = data;
    reader.size = size;
}

OggDecoder::~OggDecoder() {
    // Only a successfully opened file is cleared here, which includes one that start rejected
    // afterwards.
    if (bOpen) {
        ov_clear(&file);
    }
}

std::unique_ptr<AudioDecoder> OggDecoder::open(const uint8_t* data, size_t size, int32_t& error) {
    std::unique_ptr<OggDecoder> decoder(new OggDecoder(data, size));
    if (!decoder->start()) {
        error = AUDIO_ERROR_FILEFORM;
        return nullptr;
    }
    return decoder;
}

bool OggDecoder::start() {
    // The close callback is null because the decoder doesn't own the bytes. The library keeps the
    // address of reader, so the object must stay where it is.
    const ov_callbacks callbacks = {readBytes, seekBytes, nullptr, tellBytes};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        return false;
    }
    bOpen = true;
    const vorbis_info* info = ov_info(&file, 0);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0 || total < 0 || !hasUniformLayout()) {
        return false;
    }
    channelCount = static_cast<uint32_t>(info->channels);
    sampleRate = static_cast<uint32_t>(std::min<long>(info->rate, 0x7FFFFFFF));
    frameCount = total;
    return true;
}

// Output has one fixed format, so a chained link that differs is refused. The caller has already
// checked that the first link's info is not null.
bool OggDecoder::hasUniformLayout() {
    const vorbis_info* first = ov_info(&file, 0);
    for (long link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (info == nullptr || info->channels != first->channels || info->rate != first->rate) {
            return false;
        }
    }
    return true;
}

int64_t OggDecoder::read(int16_t* out, int64_t maxFrames) {
    const int64_t frameBytes = static_cast<int64_t>(channelCount) * 2;
    // The request is cut to whole frames: with 6-byte frames, 65536 becomes 65532. One call may
    // therefore return fewer frames than asked for, and callers have to loop.
    const int64_t wanted = std::min(maxFrames * frameBytes, MAX_READ_BYTES / frameBytes * frameBytes);
    if (wanted <= 0) {
        return 0;
    }
    for (;;) {
        int link = 0;
        const long bytes =
            ov_read(&file, reinterpret_cast<char*>(out), static_cast<int>(wanted), 0, 2, 1, &link);
        // A hole marks an interruption in the data; decoding resumes after it, so the read is
        // tried again.
        if (bytes == OV_HOLE) {
            continue;
        }
        if (bytes < 0 || bytes % frameBytes != 0) {
            return -1;
        }
        // Zero here means the end of the stream.
        return bytes / frameBytes;
    }
}

bool OggDecoder::seek(int64_t frame) {
    return frame >= 0 && frame <= frameCount && ov_pcm_seek(&file, frame) == 0;
}

size_t OggDecoder::readBytes(void* target, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) {
        return 0;
    }
    // Only whole items are copied. The subtraction cannot wrap, since reads and seeks keep offset
    // within size.
    const size_t items = std::min(count, (reader->size - reader->offset) / size);
    std::memcpy(target, reader->data + reader->offset, items * size);
    reader->offset += items * size;
    return items;
}

int OggDecoder::seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(reader->offset);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(reader->size);
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // Checking against the remaining room avoids overflow in base + offset. From position 100 of
    // 1000 bytes, offsets -100 to 900 are accepted.
    if (offset < -base || offset > static_cast<ogg_int64_t>(reader->size) - base) {
        return -1;
    }
    reader->offset = static_cast<size_t>(base + offset);
    return 0;
}

long OggDecoder::tellBytes(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->offset);
}

} // namespace platform
