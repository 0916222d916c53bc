/*
 * Manages a texture's sizes and its device memory, which is created on demand and given back when
 * unused. Construction only works out sizes; the first bind creates the device texture. A texture
 * may instead be split into pieces, kept as children of pPieces, and then the pieces hold the
 * device textures. The byte total shared by all textures rises on creation and falls on release.
 */
#include "Texture.h"

#include "ErrorManager.h"
#include "FileManager.h"
#include "Ryx.h"
#include "RyxGraphics.h"

#include <ryx/platform/ResultCodes.h>

#include <algorithm>

RuntimeClass Texture::classRecord(u"Texture", &RyxBase::classRecord, nullptr);

int64_t Texture::deviceBytes = 0;

namespace {

constexpr int LARGE_TEXTURE_LIMIT = 512;

// The art resolution factor; engines without a static configuration draw base art.
int32_t artScale() {
    // At least 1, because sizes are divided by it.
    return std::max(ryx->hq2x, 1);
}

bool simulatesSmallTextureHardware() {
    // Without a graphics object the limits apply as well.
    return !ryx->pRyxGraphics || ryx->pRyxGraphics->bSimulate256x256TextureHW;
}

bool hasDevice() {
    return ryx->pRyxGraphics && ryx->pRyxGraphics->dxDevice;
}

int32_t roundUpToLimitMultiple(int32_t size) {
    // With a limit of L, sizes 1 to L give L and L + 1 gives 2L.
    return ((size - 1) / Texture::SIMULATED_TEXTURE_LIMIT + 1) * Texture::SIMULATED_TEXTURE_LIMIT;
}

} // namespace

Texture::Texture(int width, int height, int flags) : flags(flags) {
    bDiskOnlyAtCreation = ryx->pFileManager && ryx->pFileManager->bDiskOnly;
    pPieces = addChild(new RyxBase);
    createEmptyTexture(width, height, flags, true);
    // Fails for a request above the simulated hardware's cap, which createEmptyTexture would cut
    // down.
    RYX_ASSERT(realWidth >= requestedWidth);
    RYX_ASSERT(realHeight >= requestedHeight);
}

Texture::~Texture() {
    releaseDeviceTexture();
}

void Texture::createEmptyTexture(int w, int h, int newFlags, bool bSizeOnly) {
    width = realWidth = requestedWidth = w;
    height = realHeight = requestedHeight = h;
    if (simulatesSmallTextureHardware()) {
        const int32_t limit =
            ((newFlags & FLAG_ALLOW_512) ? LARGE_TEXTURE_LIMIT : SIMULATED_TEXTURE_LIMIT) * artScale();
        // The cap grows with the art scale, since real sizes count scaled pixels.
        realWidth = std::min(roundUpToLimitMultiple(w), limit);
        realHeight = std::min(roundUpToLimitMultiple(h), limit);
    }
    if (!bSizeOnly && hasDevice()) {
        const int32_t result = ryx->pRyxGraphics->dxDevice->createTexture(
            static_cast<uint32_t>(realWidth), static_cast<uint32_t>(realHeight), 1, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_MANAGED, dxTexture);
        if (FAILED(result)) {
            RYX_CHECK_CALL("D3DXCreateTexture( ryx->pRyxGraphics->dxDevice, realWidth, realHeight, 1, 0, "
                           "D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture)",
                           ErrorManager::hresultToString(result));
        }
        D3DSURFACE_DESC description;
        dxTexture->getLevelDesc(0, description);
        // The device may choose another size than asked, so the real size is read back before
        // anything is derived from it.
        realWidth = static_cast<int32_t>(description.Width);
        realHeight = static_cast<int32_t>(description.Height);
        // Four bytes per A8R8G8B8 pixel: 512 by 512 adds 1048576. releaseDeviceTexture subtracts
        // the same product, so the real size must not change while the device texture exists.
        deviceBytes += static_cast<int64_t>(realWidth) * realHeight * 4;
    }
    // Back to unscaled units: a real width of 512 at art scale 2 gives 256.
    width = realWidth / artScale();
    height = realHeight / artScale();
    scaleFactor = 1;
}

Texture* Texture::pixelOwner() {
    // A piece's parent is the pPieces node, so the owning texture is two levels up.
    BasicLink* grandParent = parent ? parent->parent : nullptr;
    if (grandParent && grandParent->getClass()->isKindOf(&Texture::classRecord)) {
        return static_cast<Texture*>(grandParent);
    }
    return this;
}

void Texture::ensureLoaded() {
    if (dxTexture) {
        return;
    }
    Texture* owner = pixelOwner();
    if (owner != this && owner->dxTexture) {
        return;
    }
    owner->createDeviceTexture();
}

void Texture::createDeviceTexture() {
    // A texture with pieces gets no device texture of its own. The loop below casts without a
    // check, so pPieces may hold nothing but textures.
    if (!dxTexture && !pPieces->firstChild) {
        createEmptyTexture(requestedWidth, requestedHeight, flags, false);
    }
    for (BasicLink* piece = pPieces->firstChild; piece; piece = piece->next) {
        static_cast<Texture*>(piece)->createDeviceTexture();
    }
}

void Texture::releaseDeviceTexture() {
    if (dxTexture) {
        deviceBytes -= static_cast<int64_t>(realWidth) * realHeight * 4;
        dxTexture.reset();
    }
}

void Texture::bind() {
    ensureLoaded();
    ryx->pRyxGraphics->dxDevice->setTexture(0, dxTexture.get());
    // Counts a texture once per frame, however often it is bound.
    if (lastUsedFrame < ryx->frameCounter) {
        ++ryx->statTexturesUsed;
        ryx->statTexturePixelsUsed += realWidth * realHeight;
        lastUsedFrame = ryx->frameCounter;
    }
}

// The arguments end in bottom, right but the result in right, bottom. Coordinates are in scaled
// pixels: with width 256 and art scale 2, left 128 gives 0.25.
std::array<float, 4> Texture::getUVRect(int left, int top, int bottom, int right) const {
    const auto w = static_cast<float>(width * artScale());
    const auto h = static_cast<float>(height * artScale());
    return {static_cast<float>(left) / w, static_cast<float>(top) / h, static_cast<float>(right) / w,
            static_cast<float>(bottom) / h};
}

void Texture::onRYXmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        // A later bind creates it again through ensureLoaded.
        releaseDeviceTexture();
    }
}

void Texture::onPurge() {
    // In frame 10, a texture last used in frame 9 stays and one from frame 8 is released.
    if (lastUsedFrame < ryx->frameCounter - 1) {
        releaseDeviceTexture();
    }
}
