/*
 * Converts between interleaved float samples and Ogg Vorbis. Encoding writes the headers, feeds
 * the samples in blocks and, after each block, drains whatever packets and pages are ready into
 * the file. Decoding reads from memory through a callback and collects the samples until the
 * stream ends. Both directions rearrange the data, because the Vorbis libraries keep one array per
 * channel.
 */
#include "OggVorbisCodec.h"

#include "ContentError.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t ENCODE_BLOCK_FRAMES = 4096;
// The stream serial number is fixed so that a build writes the same bytes every time.
constexpr int STREAM_SERIAL = 0x46564c31;

class OggWriter {
  public:
    explicit OggWriter(const std::string& path) : file(path, std::ios::binary | std::ios::trunc), path(path) {
        if (!file) {
            throw ContentError(path + ": cannot be written");
        }
    }

    void write(const ogg_page& page) {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    void finish() {
        // A stream keeps its error state, so this one check also catches a write that failed
        // earlier.
        if (!file.flush()) {
            throw ContentError(path + ": cannot be written");
        }
    }

  private:
    std::ofstream file;
    std::string path;
};

// Everything libvorbis needs for one encoding, released in the right order.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    Encoder(int channels, int sampleRate, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
            // The destructor does not run for an object whose constructor throws, so the info is
            // released here.
            vorbis_info_clear(&info);
            throw ContentError("Vorbis cannot encode " + std::to_string(channels) + " channels at " +
                               std::to_string(sampleRate) + " Hz");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "ryxtool");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, STREAM_SERIAL);
    }

    // Release runs in reverse order of setup: the block depends on the dsp state and that on the
    // info, which must go last.
    ~Encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    void writeHeaders(OggWriter& out) {
        ogg_packet identification, commentPacket, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &commentPacket);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        // Flushing forces out pages that are not yet full, so the audio data begins on a new page,
        // as the Vorbis format in Ogg requires.
        while (ogg_stream_flush(&stream, &page) != 0) {
            out.write(page);
        }
    }

    // Passes each complete block through analysis and bitrate management into packets, and packets
    // into pages. Only pages that are ready get written; the remaining data waits in the encoder
    // for the next call, so a last call must follow the end mark.
    void drain(OggWriter& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    out.write(page);
                }
            }
        }
    }
};

// Works like fread on a pointer and remaining length, both moved forward by each read. Once
// nothing remains it returns 0, which the decoder takes as the end of the file.
size_t readCallback(void* target, size_t size, size_t count, void* source) {
    auto* in = static_cast<std::pair<const unsigned char*, size_t>*>(source);
    const size_t bytes = std::min(size * count, in->second);
    std::memcpy(target, in->first, bytes);
    in->first += bytes;
    in->second -= bytes;
    return size > 0 ? bytes / size : 0;
}

} // namespace

void OggVorbisCodec::encode(const PcmAudio& audio, float quality, const std::string& path) {
    OggWriter out(path);
    Encoder encoder(audio.channels, audio.sampleRate, quality);
    encoder.writeHeaders(out);
    const size_t frames = audio.frames();
    for (size_t done = 0; done < frames;) {
        const size_t block = std::min(ENCODE_BLOCK_FRAMES, frames - done);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, int(block));
        for (size_t i = 0; i < block; ++i) {
            for (int c = 0; c < audio.channels; ++c) {
                // Samples outside -1 to 1 are clamped. The source index steps over whole frames:
                // in stereo, channel 1 of frame 10 is sample 10 * 2 + 1 = 21.
                buffer[c][i] =
                    std::clamp(audio.samples[(done + i) * size_t(audio.channels) + size_t(c)], -1.0f, 1.0f);
            }
        }
        vorbis_analysis_wrote(&encoder.dsp, int(block));
        encoder.drain(out);
        done += block;
    }
    // Writing 0 frames marks the end of the audio. The encoder then releases the samples it still
    // holds and flags the last packet, and the second drain writes them; without this step the
    // tail would be lost.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    encoder.drain(out);
    out.finish();
}

PcmAudio OggVorbisCodec::decode(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ContentError(path + ": cannot be read");
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string data = bytes.str();
    return decode(reinterpret_cast<const unsigned char*>(data.data()), data.size(), path);
}

PcmAudio OggVorbisCodec::decode(const unsigned char* bytes, size_t size, const std::string& name) {
    std::pair<const unsigned char*, size_t> source(bytes, size);
    // Without seek and tell callbacks the stream is read strictly forward, and without a close
    // callback ov_clear leaves the caller's bytes alone.
    const ov_callbacks callbacks = {readCallback, nullptr, nullptr, nullptr};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&source, &vorbis, nullptr, 0, callbacks) != 0) {
        throw ContentError(name + ": not an Ogg Vorbis stream");
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    PcmAudio audio;
    audio.sampleRate = int(info->rate);
    audio.channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // The call returns at most 4096 frames, often fewer, and points pcm at buffers the decoder
        // owns, so the samples are copied before the next call.
        const long frames = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (frames == 0) {
            break;
        }
        // A negative count reports a gap or corrupt data. The decoder state is a C struct without
        // a destructor, so it is cleared before the throw.
        if (frames < 0) {
            ov_clear(&vorbis);
            throw ContentError(name + ": damaged Ogg Vorbis data");
        }
        // Frame by frame, the channel arrays are woven together: stereo ends up as left 0, right
        // 0, left 1, right 1.
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < audio.channels; ++c) {
                audio.samples.push_back(pcm[c][i]);
            }
        }
    }
    ov_clear(&vorbis);
    return audio;
}
