/*
 * Grows an owned byte block by allocating the exact new size on each append and copying the
 * earlier bytes over.
 */
#include "io/ByteBuffer.h"

#include <cstring>

ByteBuffer::~ByteBuffer() { delete[] data; }

void ByteBuffer::append(const void* bytes, int32_t count) {
    if (count <= 0) {
        return;
    }
    uint8_t* grown = new uint8_t[static_cast<size_t>(size) + static_cast<size_t>(count)];
    if (size > 0) {
        std::memcpy(grown, data, static_cast<size_t>(size));
    }
    std::memcpy(grown + size, bytes, static_cast<size_t>(count));
    // Freed only after both copies, so bytes may point into this buffer.
    delete[] data;
    data = grown;
    size += count;
}
