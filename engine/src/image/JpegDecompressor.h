#pragma once
#include "image/JpegErrorTrap.h"

#include <cstddef>
#include <cstdint>

// One libjpeg decompressor over a whole file held in memory. Each step returns false when the library
// failed (the trap holds the message); the decompressor is destroyed with this object either way.
class JpegDecompressor {
  public:
    JpegDecompressor(const uint8_t* bytes, size_t size);
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;
    ~JpegDecompressor();

    bool readHeader();
    bool start(J_COLOR_SPACE outColorSpace);
    // Reads every remaining scanline into consecutive rows of rowBytes bytes each.
    bool readRows(uint8_t* firstRow, size_t rowBytes);
    bool finish();

    const jpeg_decompress_struct& info() const { return decompressor; }
    const JpegErrorTrap& error() const { return trap; }

  private:
    bool create();

    JpegErrorTrap trap;
    jpeg_decompress_struct decompressor{};
    const uint8_t* bytes;
    size_t size;
    bool created = false;
};
