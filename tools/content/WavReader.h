#pragma once
#include "PcmAudio.h"

#include <string>

// Reads the PCM WAV files that the music synthesiser writes (16-bit or 32-bit integer, or 32-bit float).
class WavReader {
  public:
    // Throws ContentError for anything else.
    static PcmAudio read(const std::string& path);
};
