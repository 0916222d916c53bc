/*
 * Puts integers, booleans and floating-point numbers into a byte array and gets them back, one
 * byte at a time with the lowest byte first. Working by bytes makes the result independent of the
 * host's byte order and of the alignment of the offset. Signed and floating-point values pass
 * through the unsigned functions of the same width. Nothing checks bounds: the caller must make
 * sure that the offset plus the width of the field fits in the record.
 */
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// Little-endian fields of persisted records, read and written at their offsets.
namespace record {

inline void putU8(uint8_t* record, size_t offset, uint8_t value) {
    record[offset] = value;
}
inline uint8_t getU8(const uint8_t* record, size_t offset) {
    return record[offset];
}

// Writes exactly 1 or 0, so a flag read from a byte of 5 is written back as 1.
inline void putBool(uint8_t* record, size_t offset, bool value) {
    record[offset] = value ? 1 : 0;
}
// Any byte but 0 reads as true.
inline bool getBool(const uint8_t* record, size_t offset) {
    return record[offset] != 0;
}

// 0x1234 is stored as the bytes 34 12.
inline void putU16(uint8_t* record, size_t offset, uint16_t value) {
    record[offset] = static_cast<uint8_t>(value);
    record[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline uint16_t getU16(const uint8_t* record, size_t offset) {
    return static_cast<uint16_t>(record[offset] | record[offset + 1] << 8);
}

// Byte i takes bits 8 * i and up: 0x11223344 becomes 44 33 22 11.
inline void putU32(uint8_t* record, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
inline uint32_t getU32(const uint8_t* record, size_t offset) {
    uint32_t value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one.
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | record[offset + i];
    }
    return value;
}

inline void putU64(uint8_t* record, size_t offset, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
inline uint64_t getU64(const uint8_t* record, size_t offset) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | record[offset + i];
    }
    return value;
}

// The bit pattern is kept: -1 is stored as four FF bytes and getI32 turns them back into -1.
inline void putI32(uint8_t* record, size_t offset, int32_t value) {
    putU32(record, offset, static_cast<uint32_t>(value));
}
inline int32_t getI32(const uint8_t* record, size_t offset) {
    return static_cast<int32_t>(getU32(record, offset));
}
inline void putI64(uint8_t* record, size_t offset, int64_t value) {
    putU64(record, offset, static_cast<uint64_t>(value));
}
inline int64_t getI64(const uint8_t* record, size_t offset) {
    return static_cast<int64_t>(getU64(record, offset));
}
// Stores the bits of the float, not a converted number: 1.0f is 0x3F800000, stored as 00 00 80 3F.
inline void putF32(uint8_t* record, size_t offset, float value) {
    putU32(record, offset, std::bit_cast<uint32_t>(value));
}
inline float getF32(const uint8_t* record, size_t offset) {
    return std::bit_cast<float>(getU32(record, offset));
}
inline void putF64(uint8_t* record, size_t offset, double value) {
    putU64(record, offset, std::bit_cast<uint64_t>(value));
}
inline double getF64(const uint8_t* record, size_t offset) {
    return std::bit_cast<double>(getU64(record, offset));
}

} // namespace record
