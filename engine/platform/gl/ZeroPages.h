#pragma once
#include <cstddef>

namespace platform {

// Zero bytes on fresh pages of their own, never written: reading them maps the system's shared zero
// page, so they cost the process no memory (zeros from the heap are written over reused memory, which
// the heap then keeps). Null data when the pages cannot be had.
class ZeroPages {
  public:
    explicit ZeroPages(size_t bytes);
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    const void* data() const { return pages; }

  private:
    void* pages = nullptr;
    size_t bytes;
};

} // namespace platform
