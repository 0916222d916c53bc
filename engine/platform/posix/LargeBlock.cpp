#include "ryx/platform/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace platform {
namespace {

// In front of each block: the length of its own mapping, 0 for a block from the heap. The size keeps
// the block aligned as the heap's are.
constexpr size_t HEADER_BYTES = alignof(std::max_align_t);

} // namespace

void* allocateBlock(size_t bytes) {
    if (bytes > SIZE_MAX - HEADER_BYTES) {
        return nullptr;
    }
    const size_t total = bytes + HEADER_BYTES;
    void* base = nullptr;
    size_t mapped = 0;
    if (bytes >= LARGE_BLOCK_BYTES) {
        base = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base = base == MAP_FAILED ? nullptr : base;
        mapped = total;
    } else {
        base = std::calloc(1, total);
    }
    if (base == nullptr) {
        return nullptr;
    }
    *static_cast<size_t*>(base) = mapped;
    return static_cast<uint8_t*>(base) + HEADER_BYTES;
}

void freeBlock(void* block) {
    if (block == nullptr) {
        return;
    }
    void* base = static_cast<uint8_t*>(block) - HEADER_BYTES;
    const size_t mapped = *static_cast<size_t*>(base);
    if (mapped != 0) {
        munmap(base, mapped);
    } else {
        std::free(base);
    }
}

} // namespace platform
