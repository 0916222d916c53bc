#pragma once
#include <cstdint>

// A readable source of bytes with a known size from its start.
class Stream {
public:
    virtual ~Stream() = default;
    // Copies up to count bytes and advances; the number copied, or -1 when the stream is not open.
    virtual int32_t read(void* target, int32_t count) = 0;
    // Absolute position from the start.
    virtual void seek(int32_t position) = 0;
    // The bytes in place, when a stream can offer them; readers copy through read otherwise.
    virtual const uint8_t* getDirectData() { return nullptr; }

    int32_t size = 0;
};
