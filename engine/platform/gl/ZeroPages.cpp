/*
 * Maps private read-only anonymous pages on construction and unmaps them on destruction.
 */
#include "ZeroPages.h"

#include <sys/mman.h>

namespace platform {

ZeroPages::ZeroPages(size_t bytes) : bytes(bytes) {
    // mmap rejects a zero length, so data() stays null.
    if (bytes == 0) {
        return;
    }
    void* mapped = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
        pages = mapped;
    }
}

ZeroPages::~ZeroPages() {
    if (pages) {
        munmap(pages, bytes);
    }
}

} // namespace platform
