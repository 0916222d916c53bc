#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

#include <ryx/platform/Direct3DTexture.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MemoryImageFile;
class Skin;
class SkinInfo;
struct PixelPoint;
struct PixelRect;

// An image on the graphics device: a texture of 32-bit pixels, sized for hardware limited to 256 by 256
// texels while that is simulated, loaded on first use and given up when the device is lost.
class Texture : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int FLAG_FORCE_ALPHA = 0x01;
    static constexpr int FLAG_HALVE_TO_FIT = 0x02;
    static constexpr int FLAG_ALLOW_512 = 0x04;
    static constexpr int FLAG_KEEP_SOURCE = 0x08;
    static constexpr int FLAG_NEVER_DITHER = 0x10;
    static constexpr int SIMULATED_TEXTURE_LIMIT = 256;

    // Bytes of all device textures together.
    static int64_t deviceBytes;

    // An image file's texture: sized, with one quad per frame of its skin information, halved or split
    // when larger than the device allows; the pixels come on first use unless delayed loading is off.
    Texture(int flags, const std::u16string& fileName);
    // An empty texture of at least width by height texels, filled by its user.
    Texture(int width, int height, int flags);
    // A texture showing a copy of an image in memory.
    explicit Texture(MemoryImageFile* source);
    ~Texture() override;

    // Going from paused to frozen means the device is lost: the device texture goes, the next bind
    // brings it back.
    void onRYXmodeChange(int oldMode, int newMode) override;
    // Gives up the device texture when it was bound neither in this frame nor in the previous one.
    void onPurge() override;

    // Puts the pixels on the device when needed, sets the texture on stage 0, and counts it once a frame.
    void bind();
    // Texture coordinates (left, top, right, bottom) of a pixel rectangle.
    std::array<float, 4> getUVRect(int left, int top, int bottom, int right) const;
    // The device size for a request; unless bSizeOnly, also the device texture.
    void createEmptyTexture(int width, int height, int flags, bool bSizeOnly);
    void ensureLoaded();
    // Copies a rectangle of an image (null: all of it) into the device texture at a point (null: the
    // rectangle's own top left).
    void copyImageData(MemoryImageFile* source, const PixelRect* sourceRect, const PixelPoint* destPoint);
    // The pixels kept in memory, read again when they were purged.
    MemoryImageFile* getSavedSourceData();

    int32_t width = 0;
    int32_t height = 0;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    // The frames, owned.
    std::vector<Skin*> skins;
    bool bHasAlpha = true;
    // Every texel came from an image file whose pixels are all fully opaque, so a draw at full colour
    // alpha covers what lies beneath and needs no blending.
    bool bOpaqueTexels = false;
    RyxBase* pPieces = nullptr;
    std::u16string name;
    int32_t lastUsedFrame = 0;
    int32_t realWidth = 0;
    int32_t realHeight = 0;
    int32_t scaleFactor = 1;
    std::unique_ptr<MemoryImageFile> pSavedSourceData;
    std::u16string fileName;
    int32_t flags = 0;
    bool bDiskOnlyAtCreation = false;
    std::unique_ptr<platform::Direct3DTexture> dxTexture;

  private:
    // The texture whose device texture holds this one's pixels: the owner of a piece, else itself.
    Texture* pixelOwner();
    void createDeviceTexture();
    void uploadPixels();
    // The image file's pixels, dithered for a display of 16 bits or less.
    std::unique_ptr<MemoryImageFile> loadImageFile() const;
    void addQuad(const PixelRect& rect, const V3& anchor);
    // The nominal size of an image halved until it fits the device size.
    void halveSizeToFit(int32_t w, int32_t h);
    void finishFileConstruction();
    // Pieces of the device size, and a tiled mesh over them in place of every frame.
    void splitIntoPieces(const SkinInfo& info);
    // The image into the pieces, each with a border of one texel on a split axis.
    void copyPieces(MemoryImageFile& image);
    void halveToFit(MemoryImageFile& image);
    static bool isOpaqueImage(const MemoryImageFile& image);
    // Sets bOpaqueTexels of the texture and of its pieces.
    void markOpaqueTexels(bool bOpaque);
    void releaseDeviceTexture();
};
