#pragma once
#include "D3DTypes.h"
#include "Direct3DResource.h"

#include <cstdint>
#include <vector>

namespace platform {

// A texture of one level in D3DFMT_A8R8G8B8 or D3DFMT_X8R8G8B8: 32-bit pixels 0xAARRGGBB, rows top
// to bottom, row 0 at v = 0, starting as zeros. The pixels live in the device (a reset keeps them); a
// lock copies them into memory until the unlock. A texture of the headless device, or one whose device
// has gone, has its size and no pixels: a locked area reads as zeros.
class Direct3DTexture : public Direct3DResource {
  public:
    Direct3DTexture(Direct3DDevice* owner, uint32_t width, uint32_t height, uint32_t usage, D3DFORMAT format,
                    D3DPOOL pool);
    ~Direct3DTexture() override;

    uint32_t getLevelCount() const { return 1; }
    int32_t getLevelDesc(uint32_t level, D3DSURFACE_DESC& desc) const;
    // Level 0 only; rect null for the whole level. The device sees the pixels at unlockRect.
    int32_t lockRect(uint32_t level, D3DLOCKED_RECT& locked, const D3DRECT* rect, uint32_t flags);
    int32_t unlockRect(uint32_t level);
    // Copies sourceRect of a 32-bit image (rows of sourcePitch bytes starting at source) into destRect
    // (the whole texture when null) without filtering: both rectangles must have the same size and lie
    // inside their images. D3DFMT_X8R8G8B8 sources arrive opaque.
    int32_t loadFromMemory(const D3DRECT* destRect, const void* source, D3DFORMAT sourceFormat,
                           uint32_t sourcePitch, const D3DRECT& sourceRect);

    uint32_t glName() const { return name; }
    uint32_t getWidth() const { return width; }
    uint32_t getHeight() const { return height; }

  private:
    void releaseDeviceObjects() override;
    bool isInside(const D3DRECT& rect) const;
    // rect's pixels, rows rowLength pixels apart from the first.
    void upload(const D3DRECT& rect, const void* first, uint32_t rowLength);
    void readPixels();

    uint32_t width;
    uint32_t height;
    uint32_t usage;
    D3DFORMAT format;
    D3DPOOL pool;
    // Only while locked.
    std::vector<uint32_t> pixels;
    uint32_t name = 0;
    bool bLocked = false;
    D3DRECT lockedRect;
};

} // namespace platform
