#pragma once
#include "io/Stream.h"

namespace platform {
class ReadOnlyFile;
}

// The bytes of one raw archive entry, read in place from the mounted archive; it ends where the entry
// ends.
class WadEntryStream : public Stream {
public:
    WadEntryStream(const platform::ReadOnlyFile& archive, int32_t offset, int32_t size);

    int32_t read(void* target, int32_t count) override;
    void seek(int32_t position) override;

private:
    const platform::ReadOnlyFile& archive;
    int32_t offset;
    int32_t position = 0;
};
