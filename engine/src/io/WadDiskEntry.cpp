/*
 * Converts one directory record between its bytes and its fields: a fixed-size name followed by
 * three little-endian numbers. decode and encode copy the name field as it is, while
 * setScrambledName and readName handle the scrambling, so a decoded record can be written back
 * unchanged.
 */
#include "io/WadDiskEntry.h"

#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// Shared by the archive writer and reader; changing it makes every existing archive unreadable.
constexpr uint8_t WAD_NAME_SCRAMBLE = RYX_WAD_NAME_SCRAMBLE;
// With the top bit set, an ASCII first byte becomes 0x80 or higher once scrambled, which is how
// readName tells a scrambled name from a plain one.
static_assert((WAD_NAME_SCRAMBLE & 0x80) != 0, "the name scramble byte must have its top bit set");

constexpr int32_t OFFSET_FIELD = 80;
constexpr int32_t FILE_SIZE_FIELD = 84;
constexpr int32_t STORED_SIZE_FIELD = 88;
constexpr uint8_t FIRST_SCRAMBLED_BYTE = 0x80;
constexpr uint32_t FILLER_MODULUS = 255;

} // namespace

uint8_t WadDiskEntry::nameScrambleByte() {
    return WAD_NAME_SCRAMBLE;
}

WadDiskEntry WadDiskEntry::decode(const uint8_t* record) {
    WadDiskEntry entry;
    std::memcpy(entry.nameField.data(), record, entry.nameField.size());
    entry.offset = readInt32LE(record + OFFSET_FIELD);
    entry.fileSize = readInt32LE(record + FILE_SIZE_FIELD);
    entry.storedSize = readInt32LE(record + STORED_SIZE_FIELD);
    return entry;
}

void WadDiskEntry::encode(uint8_t* record) const {
    std::memcpy(record, nameField.data(), nameField.size());
    writeInt32LE(record + OFFSET_FIELD, offset);
    writeInt32LE(record + FILE_SIZE_FIELD, fileSize);
    writeInt32LE(record + STORED_SIZE_FIELD, storedSize);
}

// Fills the whole field with random bytes first, so what follows the terminator is filler. A name
// too long for the field is cut to leave room for the zero, and the zero is scrambled too.
void WadDiskEntry::setScrambledName(std::string_view utf8Name) {
    for (uint8_t& byte : nameField) {
        byte = static_cast<uint8_t>(randomNext() % FILLER_MODULUS);
    }
    const size_t length = std::min(utf8Name.size(), nameField.size() - 1);
    std::memcpy(nameField.data(), utf8Name.data(), length);
    nameField[length] = 0;
    for (uint8_t& byte : nameField) {
        byte ^= WAD_NAME_SCRAMBLE;
    }
}

std::optional<std::u16string> WadDiskEntry::readName() const {
    // Unscrambles a copy, so the entry still encodes to the same bytes.
    std::array<uint8_t, WADDISKENTRY_FILENAME_BYTESIZE> plain = nameField;
    if (plain[0] >= FIRST_SCRAMBLED_BYTE) {
        for (uint8_t& byte : plain) {
            byte ^= WAD_NAME_SCRAMBLE;
        }
    }
    // The search comes after unscrambling because the terminator is stored scrambled; stopping at
    // the first zero drops the filler.
    const auto end = std::find(plain.begin(), plain.end(), 0);
    if (end == plain.end()) {
        return std::nullopt;
    }
    return utf8ToWide(std::string_view(reinterpret_cast<const char*>(plain.data()),
                                       static_cast<size_t>(end - plain.begin())));
}

// Assembles the value from single bytes, independent of the host's byte order and alignment: 00 01
// 00 00 gives 256.
int32_t readInt32LE(const uint8_t* bytes) {
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

void writeInt32LE(uint8_t* bytes, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}
