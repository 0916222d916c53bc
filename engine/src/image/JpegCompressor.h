#pragma once
#include "image/JpegErrorTrap.h"
#include "util/UColor.h"

#include <cstdint>
#include <vector>

class FileStream;

// One libjpeg compressor writing to an open file. compress returns false when the library failed
// (the trap holds the message); the compressor is destroyed with this object either way.
class JpegCompressor {
  public:
    explicit JpegCompressor(FileStream& file);
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;
    ~JpegCompressor();

    // Pixels 0xAARRGGBB, rows top to bottom; alpha is dropped.
    bool compress(const UColor* pixels, int32_t width, int32_t height, int quality);

    const JpegErrorTrap& error() const { return trap; }

  private:
    static JpegCompressor& ownerOf(j_compress_ptr info);
    static void startDestination(j_compress_ptr info);
    static boolean writeFullBuffer(j_compress_ptr info);
    static void writeRest(j_compress_ptr info);
    void setUp(int32_t width, int32_t height, int quality);
    void writeRows(const UColor* pixels, int32_t width, int32_t height);

    JpegErrorTrap trap;
    jpeg_compress_struct compressor{};
    jpeg_destination_mgr destination{};
    FileStream& file;
    std::vector<JOCTET> buffer;
};
