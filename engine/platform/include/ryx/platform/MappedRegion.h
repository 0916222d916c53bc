#pragma once
#include "ryx/platform/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Part of a file mapped read-only into memory: its pages are read from the file when first touched and
// belong to the file, not to the program's own memory. The file must not shrink while it is mapped.
class MappedRegion {
  public:
    // The length bytes at the offset of the open file; null when they are not all inside the file or
    // cannot be mapped.
    static std::unique_ptr<MappedRegion> map(const ReadOnlyFile& file, int64_t offset, int64_t length);
    ~MappedRegion();
    MappedRegion(const MappedRegion&) = delete;
    MappedRegion& operator=(const MappedRegion&) = delete;

    const uint8_t* data() const { return static_cast<const uint8_t*>(mapping) + lead; }
    int64_t size() const { return length; }

  private:
    MappedRegion(void* mapping, size_t mappedBytes, size_t lead, int64_t length);

    void* mapping;
    size_t mappedBytes;
    // Bytes of the first page before the region: mappings start on a page.
    size_t lead;
    int64_t length;
};

} // namespace platform
