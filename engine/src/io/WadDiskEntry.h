#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Archive file layout: an 8-byte header (version, entry count), then the directory of 92-byte records.
constexpr int32_t WAD_VERSION = 2;
constexpr int32_t WAD_HEADER_BYTESIZE = 8;
constexpr int32_t WADDISKENTRY_FILENAME_BYTESIZE = 80;
constexpr int32_t WADDISKENTRY_BYTESIZE = 92;

// One directory record: the name field, then the data's offset, file size and stored size.
class WadDiskEntry {
public:
    // The byte every name field is combined with by exclusive-or when scrambled (top bit set).
    static uint8_t nameScrambleByte();

    static WadDiskEntry decode(const uint8_t* record);
    void encode(uint8_t* record) const;

    // Fills the field with random filler (0..254 per byte, in field order), puts the UTF-8 name and
    // its zero byte at its start, and scrambles all of it. The name must fit with its zero byte.
    void setScrambledName(std::string_view utf8Name);
    // The name up to the first zero byte, unscrambled when the first byte has its top bit set;
    // nothing when the field holds no zero byte.
    std::optional<std::u16string> readName() const;

    std::array<uint8_t, WADDISKENTRY_FILENAME_BYTESIZE> nameField{};
    int32_t offset = 0;
    int32_t fileSize = 0;
    int32_t storedSize = 0;
};

// Little-endian 32-bit fields of the archive format.
int32_t readInt32LE(const uint8_t* bytes);
void writeInt32LE(uint8_t* bytes, int32_t value);
