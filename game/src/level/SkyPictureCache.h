#pragma once
#include <ryx/platform/D3DTypes.h>

#include <array>
#include <functional>
#include <memory>

namespace platform {
class Direct3DDevice;
class Direct3DTexture;
class Direct3DVertexBuffer;
} // namespace platform
class Renderable;

// The sky as it last came out on the back buffer, kept in a texture of the viewport's size. The sky's
// camera stands still, so its sprite draws the same pixels frame after frame: the copy drawn texel for
// pixel shows them again without filtering the sky picture. The copy is taken in the second frame running
// whose sprite, camera, filter and viewport are alike, and used while they stay so.
class SkyPictureCache {
  public:
    // Draws an uncovered part of the screen by calling its argument (the scissor rectangle set to it).
    using DrawAround = std::function<void(const std::function<void()>&)>;

    SkyPictureCache();
    ~SkyPictureCache();
    SkyPictureCache(const SkyPictureCache&) = delete;
    SkyPictureCache& operator=(const SkyPictureCache&) = delete;

    // Draws the sky sprite (drawSky draws it in the current camera) through drawAround, or its copy.
    void draw(const Renderable& sprite, const std::function<void()>& drawSky, const DrawAround& drawAround);
    // Whether the last draw came from the copy.
    bool drewFromCopy() const { return bDrewFromCopy; }

  private:
    // Everything the sprite's pixels depend on.
    struct Key {
        std::array<float, 48> transforms{};
        const void* skin = nullptr;
        uint32_t color = 0;
        bool bHidden = false;
        uint32_t filter = 0;
        std::array<uint32_t, 6> screen{};
        bool operator==(const Key&) const = default;
    };

    static Key keyOf(const Renderable& sprite, const platform::Direct3DDevice& device);
    // The texture and quad for a copy of the viewport; false when the device cannot keep one.
    bool prepareCopy(platform::Direct3DDevice& device, const D3DVIEWPORT9& viewport);
    bool makeQuad(platform::Direct3DDevice& device, uint32_t width, uint32_t height);
    void drawCopy(platform::Direct3DDevice& device) const;

    std::unique_ptr<platform::Direct3DTexture> copy;
    std::unique_ptr<platform::Direct3DVertexBuffer> quad;
    Key lastKey;
    bool bKept = false;
    bool bCopyTried = false;
    bool bDrewFromCopy = false;
};
