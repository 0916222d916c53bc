#pragma once
#include "D3DTypes.h"
#include "Direct3DResource.h"

#include <cstdint>
#include <vector>

namespace platform {

// A vertex buffer: the device reads its vertices when it draws, so every pool survives a reset.
class Direct3DVertexBuffer : public Direct3DResource {
  public:
    Direct3DVertexBuffer(Direct3DDevice* owner, uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool);

    // The bytes from offset on (size 0: to the end). D3DERR_INVALIDCALL when the range is outside the
    // buffer or the buffer is locked already.
    int32_t lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    int32_t unlock();
    int32_t getDesc(D3DVERTEXBUFFER_DESC& desc) const;

    const uint8_t* bytes() const { return contents.data(); }
    uint32_t length() const { return static_cast<uint32_t>(contents.size()); }

  private:
    std::vector<uint8_t> contents;
    uint32_t usage;
    uint32_t fvf;
    D3DPOOL pool;
    bool bLocked = false;
};

} // namespace platform
