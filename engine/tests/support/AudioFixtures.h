/*
 * Builds sound data in memory for audio tests and measures what comes out. The wave makers return
 * interleaved 16-bit samples, which makeWav and encodeOgg turn into complete files. The encoder
 * helper drives libvorbisenc from headers to end of stream, and appendPage copies each finished
 * page into the result. The crossing counter works on interleaved samples, so a test can judge the
 * pitch of a tone.
 */
#pragma once
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

// Sound files made in the tests: tones, WAV files and Ogg Vorbis files encoded with libvorbisenc.
namespace audiotest {

// Appends the low size bytes of value, lowest first: 0x1234 with size 2 gives 34 12. Size may be
// at most 4, since a shift by 32 is undefined.
inline void appendLe(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A sine tone, the same in every channel.
inline std::vector<int16_t> sineWave(double toneHz, uint32_t rate, uint32_t frames, uint32_t channels,
                                     double amplitude = 16000) {
    std::vector<int16_t> pcm;
    // The cast comes before the product, so a long wave is counted in size_t rather than wrapping
    // at 32 bits.
    pcm.reserve(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        // At 8000 frames per second a 1000 Hz tone has 8 frames per cycle, so frame 2 holds the
        // peak, 16000. The amplitude must stay within 32767 to fit the sample.
        const auto value =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * toneHz * i / rate)));
        for (uint32_t c = 0; c < channels; ++c) {
            pcm.push_back(value);
        }
    }
    return pcm;
}

// Frame i holds the value i in every channel (wrapping at 16 bits): shows exactly which frame played.
inline std::vector<int16_t> rampWave(uint32_t frames, uint32_t channels) {
    std::vector<int16_t> pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            // Frame 40000 is stored as -25536, and frames 65536 apart look the same.
            pcm.push_back(static_cast<int16_t>(i));
        }
    }
    return pcm;
}

inline std::vector<uint8_t> makeWav(const std::vector<int16_t>& pcm, uint32_t channels, uint32_t rate) {
    const auto dataSize = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36.
    appendLe(bytes, 36 + dataSize, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    appendLe(bytes, 16, 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, channels, 2);
    appendLe(bytes, rate, 4);
    // Bytes per second: stereo at 44100 gives 176400. The next field is the bytes per frame, here
    // 4.
    appendLe(bytes, rate * channels * 2, 4);
    appendLe(bytes, channels * 2, 2);
    appendLe(bytes, 16, 2);
    for (char c : {'d', 'a', 't', 'a'}) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    appendLe(bytes, dataSize, 4);
    for (int16_t value : pcm) {
        appendLe(bytes, static_cast<uint16_t>(value), 2);
    }
    return bytes;
}

// Copies header and body at once, because the page only points into the stream's buffers, which
// later calls reuse.
inline void appendPage(std::vector<uint8_t>& bytes, const ogg_page& page) {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

// Encodes interleaved PCM as Ogg Vorbis at a low variable bit rate. Parts of a chained file need
// serial numbers of their own.
inline std::vector<uint8_t> encodeOgg(const std::vector<int16_t>& pcm, uint32_t channels, uint32_t rate,
                                      float quality = 0.0f, int serial = 1234) {
    std::vector<uint8_t> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), quality) != 0) {
        std::abort();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing closes the header pages, so the audio packets begin on a fresh page as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(bytes, page);
    }
    const size_t frames = pcm.size() / channels;
    constexpr size_t CHUNK = 1024;
    size_t start = 0;
    bool bLast = false;
    // 2500 frames go in as 1024, 1024 and 452, then a count of 0 makes the last pass. Empty input
    // goes straight to that pass.
    while (!bLast) {
        const size_t count = std::min(CHUNK, frames - start);
        bLast = count == 0;
        if (bLast) {
            // Writing zero frames marks the end of the stream, which lets the encoder release the
            // blocks it still holds below.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (uint32_t c = 0; c < channels; ++c) {
                    // Turns interleaved samples into one float array per channel, from -1.0 up to
                    // just under 1.0.
                    buffer[c][i] = pcm[(start + i) * channels + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            start += count;
        }
        // One chunk may complete no block or several, so everything ready is drained before more
        // is written.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the bitrate manager receives the block and hands out the
            // packets.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(bytes, page);
                }
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(bytes, page);
    }
    // The block and the analysis state are cleared before the info they were set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

// Sign changes from negative to non-negative of one channel of interleaved output.
inline int countRisingCrossings(const std::vector<int16_t>& out, size_t stride, size_t first, size_t last) {
    int crossings = 0;
    // Starts at first + 1 so that both samples of a pair lie within first to last, last excluded.
    // A 100 Hz sine at rate 1000 over 1000 frames gives 99, not 100: its opening zero has no
    // negative sample before it.
    for (size_t i = first + 1; i < last; ++i) {
        if (out[(i - 1) * stride] < 0 && out[i * stride] >= 0) {
            ++crossings;
        }
    }
    return crossings;
}

} // namespace audiotest
