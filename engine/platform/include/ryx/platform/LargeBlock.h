#pragma once
#include <cstddef>

namespace platform {

// Zero-filled memory for big buffers that come and go, such as decoded pictures. A block of
// LARGE_BLOCK_BYTES or more lies on pages of its own that freeing hands back to the system: the heap
// would keep them, and would take the size of such a freed block as the size it keeps for itself from
// then on. Smaller blocks come from the heap. Null when the memory cannot be had.
constexpr size_t LARGE_BLOCK_BYTES = size_t(128) * 1024;

void* allocateBlock(size_t bytes);
// Frees a block of allocateBlock; null is ignored.
void freeBlock(void* block);

} // namespace platform
