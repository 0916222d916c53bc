#pragma once
#include "render/SkinRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ByteBuffer;
class MemoryIniFile;

constexpr int32_t SKININFO_VERSION = 1;
constexpr size_t SKININFO_HEADER_BYTES = 20;
constexpr size_t SKININFO_RECORD_BYTES = 24;

// The frames of one image and the image's size and alpha: the content of a skin information block
// (a 20-byte header, then 24 bytes per frame, 32-bit little-endian fields).
class SkinInfo {
  public:
    // One frame covering the whole image.
    static SkinInfo wholeImage(int32_t width, int32_t height, bool bHasAlpha);
    // One frame per section of the ini file, from "Skin 0" on; a missing rectangle key is fatal.
    static SkinInfo fromIni(MemoryIniFile& ini, int32_t width, int32_t height, bool bHasAlpha);
    // Reads a block; fatal, naming the block, when its length does not match its record count.
    static SkinInfo fromBlock(const uint8_t* bytes, size_t size, const std::u16string& name);

    std::unique_ptr<ByteBuffer> toBlock() const;

    int32_t width = 0;
    int32_t height = 0;
    bool bHasAlpha = false;
    // In frame order, frame 0 first.
    std::vector<SkinRecord> records;
};
