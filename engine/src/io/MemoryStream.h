#pragma once
#include "io/Stream.h"

// A block of memory read as a stream; the stream owns the block.
class MemoryStream : public Stream {
public:
    // Takes ownership of data (allocated with new[]).
    MemoryStream(uint8_t* data, int32_t size);
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() override;

    int32_t read(void* target, int32_t count) override;
    void seek(int32_t position) override;
    // Hands the block (allocated with new[]) to the caller, who then owns it; the stream is empty afterwards.
    uint8_t* releaseData();

private:
    uint8_t* data;
    int32_t position = 0;
};
