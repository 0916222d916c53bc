#pragma once
#include <cstdint>

// A growable block of bytes that owns its memory.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    virtual ~ByteBuffer();

    // Grows the block by count bytes copied from bytes.
    void append(const void* bytes, int32_t count);

    uint8_t* data = nullptr;
    int32_t size = 0;
};
