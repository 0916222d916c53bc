/*
 * Keeps vertex data in ordinary memory and makes no GL calls. lock lends out a pointer straight
 * into contents, so writes take effect at once and unlock only ends the lock. One lock can be held
 * at a time.
 */
#include "ryx/platform/Direct3DVertexBuffer.h"

#include "ryx/platform/ResultCodes.h"

namespace platform {

Direct3DVertexBuffer::Direct3DVertexBuffer(Direct3DDevice* owner, uint32_t length, uint32_t usage,
                                           uint32_t fvf, D3DPOOL pool)
    : Direct3DResource(owner), contents(length), usage(usage), fvf(fvf), pool(pool) {}

int32_t Direct3DVertexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t) {
    // Summed in 64 bits: offset 16 with size 0xFFFFFFF0 gives 4294967296 and fails the test below,
    // where a 32-bit sum would wrap to 0. Size 0 passes for an offset inside the buffer; an empty
    // buffer can't be locked.
    const uint64_t end = static_cast<uint64_t>(offset) + (size == 0 ? 0 : size);
    if (data == nullptr || bLocked || offset >= contents.size() || end > contents.size()) {
        return D3DERR_INVALIDCALL;
    }
    bLocked = true;
    *data = contents.data() + offset;
    return D3D_OK;
}

int32_t Direct3DVertexBuffer::unlock() {
    if (!bLocked) {
        return D3DERR_INVALIDCALL;
    }
    bLocked = false;
    return D3D_OK;
}

int32_t Direct3DVertexBuffer::getDesc(D3DVERTEXBUFFER_DESC& desc) const {
    desc = D3DVERTEXBUFFER_DESC();
    desc.Usage = usage;
    desc.Pool = pool;
    desc.Size = length();
    desc.FVF = fvf;
    return D3D_OK;
}

} // namespace platform
