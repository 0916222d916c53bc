#pragma once
#include "PcmAudio.h"

#include <string>

// Ogg Vorbis files of the game's sounds and music.
class OggVorbisCodec {
  public:
    // Variable bit rate at a quality of -0.1 .. 1; the same samples give the same bytes. Throws ContentError.
    static void encode(const PcmAudio& audio, float quality, const std::string& path);
    // The whole file; throws ContentError when it is not a readable Ogg Vorbis stream.
    static PcmAudio decode(const std::string& path);
    static PcmAudio decode(const unsigned char* bytes, size_t size, const std::string& name);
};
