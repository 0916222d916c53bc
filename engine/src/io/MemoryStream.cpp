/*
 * Serves reads from an owned heap block at a position that seek stores as given, so read does the
 * bounds checking.
 */
#include "io/MemoryStream.h"

#include <algorithm>
#include <cstring>

MemoryStream::MemoryStream(uint8_t* data, int32_t size) : data(data) { this->size = size; }

MemoryStream::~MemoryStream() { delete[] data; }

int32_t MemoryStream::read(void* target, int32_t count) {
    if (position < 0) {
        return 0;
    }
    const int64_t available = static_cast<int64_t>(size) - position;
    // A position past the end makes available negative, and the clamp turns that into 0: size 10
    // with position 12 copies nothing.
    const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(count, available), 0, INT32_MAX));
    if (n > 0) {
        std::memcpy(target, data + position, static_cast<size_t>(n));
        position += n;
    }
    return n;
}

void MemoryStream::seek(int32_t position) { this->position = position; }

uint8_t* MemoryStream::releaseData() {
    uint8_t* block = data;
    data = nullptr;
    size = 0;
    position = 0;
    return block;
}
