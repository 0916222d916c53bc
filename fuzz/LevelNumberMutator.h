#pragma once
#include "WorldLevelReader.h"
#include "core/ErrorManager.h"
#include "net/Packet.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// libFuzzer's own mutation, from the fuzzing runtime.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Byte flips seldom give a level the values that break it: a count of 2^30, a size of 1e30. Half the
// mutations therefore rewrite one number of the level's property records whole (found by reading the
// level as "ryxtool world" does), to a value at an edge of what its encoding holds, and keep every
// other record as it was; the other half are libFuzzer's own. The engine must exist.
namespace levelnumbers {

constexpr int32_t EXTREME_INTS[] = {0,
                                    -1,
                                    1,
                                    2,
                                    1 << 16,
                                    100000000,
                                    (1 << 30) - 1,
                                    1 << 30,
                                    std::numeric_limits<int32_t>::max(),
                                    std::numeric_limits<int32_t>::min()};
constexpr float EXTREME_FLOATS[] = {0.0f,
                                    -0.0f,
                                    1e-6f,
                                    -1e-6f,
                                    1e5f,
                                    1e7f,
                                    2147483648.0f,
                                    1e30f,
                                    -1e30f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    INFINITY,
                                    -INFINITY,
                                    NAN};

template <class T, size_t N> T pick(const T (&values)[N], std::minstd_rand& random) {
    return values[random() % N];
}

// The number written as the field writes it.
inline std::vector<uint8_t> encode(WorldLevelReader::NumberField::Kind kind, std::minstd_rand& random) {
    Packet packet(Packet::LEVEL_FILE, 16);
    int32_t integer = pick(EXTREME_INTS, random);
    uint32_t pattern = static_cast<uint32_t>(integer);
    float real = pick(EXTREME_FLOATS, random);
    switch (kind) {
    case WorldLevelReader::NumberField::SIGNED_VARINT:
        packet.doInt(integer);
        break;
    case WorldLevelReader::NumberField::UNSIGNED_VARINT:
        packet.doUInt(pattern);
        break;
    case WorldLevelReader::NumberField::FLOAT:
        packet.doFloat(real);
        break;
    case WorldLevelReader::NumberField::HALF_FLOAT:
        packet.doFloat16(real);
        break;
    }
    return std::vector<uint8_t>(packet.data(), packet.data() + packet.getLength());
}

inline std::vector<WorldLevelReader::NumberField> numberFields(const uint8_t* data, size_t size) {
    WorldLevelReader reader;
    try {
        reader.read(std::vector<uint8_t>(data, data + size));
    } catch (const FatalError&) {
    }
    return reader.numberFields;
}

inline size_t mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    if (random() % 2 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::vector<WorldLevelReader::NumberField> fields = numberFields(data, size);
    if (fields.empty()) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const WorldLevelReader::NumberField& field = fields[random() % fields.size()];
    const std::vector<uint8_t> number = encode(field.kind, random);
    const size_t tail = size - static_cast<size_t>(field.offset + field.size);
    const size_t newSize = static_cast<size_t>(field.offset) + number.size() + tail;
    if (newSize > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memmove(data + field.offset + number.size(), data + field.offset + field.size, tail);
    std::memcpy(data + field.offset, number.data(), number.size());
    return newSize;
}

} // namespace levelnumbers
