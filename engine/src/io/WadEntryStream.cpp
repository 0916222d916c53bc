/*
 * Reads a window of the archive through reads at explicit offsets, so each stream's own position
 * decides what comes next.
 */
#include "io/WadEntryStream.h"

#include <ryx/platform/ReadOnlyFile.h>

#include <algorithm>

WadEntryStream::WadEntryStream(const platform::ReadOnlyFile& archive, int32_t offset, int32_t size)
    : archive(archive), offset(offset) {
    this->size = size;
}

int32_t WadEntryStream::read(void* target, int32_t count) {
    if (position < 0 || position >= size || count <= 0) {
        return 0;
    }
    // With size 100 and position 90, a request for 50 bytes is cut to 10.
    const int32_t wanted = std::min(count, size - position);
    const auto got = static_cast<int32_t>(archive.readAt(static_cast<int64_t>(offset) + position, target, wanted));
    position += got;
    return got;
}

void WadEntryStream::seek(int32_t newPosition) { position = newPosition; }
