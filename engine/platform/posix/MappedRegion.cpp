/*
 * Maps a byte range of an open file read-only, and unmaps it when the object is destroyed.
 */
#include "ryx/platform/MappedRegion.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

MappedRegion::MappedRegion(void* mapping, size_t mappedBytes, size_t lead, int64_t length)
    : mapping(mapping), mappedBytes(mappedBytes), lead(lead), length(length) {}

MappedRegion::~MappedRegion() {
    munmap(mapping, mappedBytes);
}

std::unique_ptr<MappedRegion> MappedRegion::map(const ReadOnlyFile& file, int64_t offset, int64_t length) {
    // Subtracting offset from the size avoids the overflow that offset + length could cause.
    if (!file.isOpen() || offset < 0 || length <= 0 || offset > file.size() || length > file.size() - offset) {
        return nullptr;
    }
    const auto page = static_cast<int64_t>(sysconf(_SC_PAGESIZE));
    // mmap needs a page-aligned offset: with 4096-byte pages, offset 5000 and length 100 give
    // start 4096, lead 904 and 1004 mapped bytes.
    const int64_t start = offset / page * page;
    const auto lead = static_cast<size_t>(offset - start);
    const size_t mappedBytes = lead + static_cast<size_t>(length);
    void* mapping = mmap(nullptr, mappedBytes, PROT_READ, MAP_PRIVATE, file.descriptor, start);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    return std::unique_ptr<MappedRegion>(new MappedRegion(mapping, mappedBytes, lead, length));
}

} // namespace platform
