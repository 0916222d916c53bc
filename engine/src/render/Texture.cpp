/*
 * Turns an image file, a saved image or a blank size into device textures and the skins that draw
 * from them. Constructors settle sizes and skins first; pixels reach the device through
 * ensureLoaded, which bind and copyImageData call on demand. An image larger than the real texture
 * size is either halved until it fits or cut into piece textures kept under pPieces, and a piece
 * asks the texture two levels up to load for it. Releasing the device texture leaves sizes and
 * skins intact, and the next bind runs the same load path again.
 */
#include "render/Texture.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "render/Quad.h"
#include "render/RyxGraphics.h"
#include "render/SkinInfoFile.h"
#include "render/TiledTextureMesh.h"
#include "util/PixelPoint.h"
#include "util/StringUtils.h"

#include <ryx/platform/ResultCodes.h>

#include <algorithm>

RuntimeClass Texture::classRecord(u"Texture", &RyxBase::classRecord, nullptr);

int64_t Texture::deviceBytes = 0;

namespace {

constexpr int LARGE_TEXTURE_LIMIT = 512;

// The art resolution factor; engines without a static configuration draw base art.
int32_t artScale() {
    return std::max(ryx->hq2x, 1);
}

bool simulatesSmallTextureHardware() {
    return !ryx->pRyxGraphics || ryx->pRyxGraphics->bSimulate256x256TextureHW;
}

int32_t roundUpToLimitMultiple(int32_t size) {
    return ((size - 1) / Texture::SIMULATED_TEXTURE_LIMIT + 1) * Texture::SIMULATED_TEXTURE_LIMIT;
}

// How a split image is laid over its pieces along one axis: the step between pieces' areas, the border
// of one texel on a split axis, and the number of pieces.
struct SplitAxis {
    int32_t step;
    int32_t border;
    int32_t pieces;

    SplitAxis(int32_t imageSize, int32_t deviceSize) {
        const bool bSplit = imageSize > deviceSize;
        // A split piece gives up 2 * artScale() texels of its size to borders, so neighbouring
        // areas lie closer than the piece size. At art scale 1, a 600 texel image on 256 texel
        // pieces has step 254 and 599 / 254 + 1 = 3 pieces.
        step = bSplit ? deviceSize - 2 * artScale() : deviceSize;
        border = bSplit ? 1 : 0;
        pieces = (imageSize - 1) / step + 1;
    }

    // The texel range in the piece at origin that an image range [from, to) covers.
    std::pair<int32_t, int32_t> within(int32_t origin, int32_t from, int32_t to) const {
        // Clamping cuts the range at the piece's own area, and the border shifts it past the edge
        // texel. With step 254 and border 1, the range [200, 300) becomes [201, 255) in the piece
        // at 0 and [1, 47) in the piece at 254.
        return {std::clamp(from - origin, 0, step) + border, std::clamp(to - origin, 0, step) + border};
    }
};

} // namespace

Texture::Texture(int flags, const std::u16string& fileName) : fileName(fileName), flags(flags) {
    // Remembered because the pixels may be loaded much later, when the file manager's mode can
    // differ; loadImageFile puts this mode back for the read.
    bDiskOnlyAtCreation = ryx->pFileManager && ryx->pFileManager->bDiskOnly;
    pPieces = addChild(new RyxBase);
    const SkinInfo info = SkinInfoFile::read(fileName);
    bHasAlpha = info.bHasAlpha || (flags & FLAG_FORCE_ALPHA) != 0;
    // Works out sizes only: the real size decides between plain quads, halving and splitting
    // before any device memory is taken.
    createEmptyTexture(info.width, info.height, flags, true);
    if (realWidth < info.width || realHeight < info.height) {
        if (flags & FLAG_HALVE_TO_FIT) {
            halveSizeToFit(info.width, info.height);
        } else {
            splitIntoPieces(info);
            finishFileConstruction();
            return;
        }
    }
    for (const SkinRecord& record : info.records) {
        addQuad(record.sourceRect(), record.anchor(artScale()));
    }
    finishFileConstruction();
}

Texture::Texture(int width, int height, int flags) : flags(flags) {
    bDiskOnlyAtCreation = ryx->pFileManager && ryx->pFileManager->bDiskOnly;
    pPieces = addChild(new RyxBase);
    createEmptyTexture(width, height, flags, true);
    RYX_ASSERT(realWidth >= requestedWidth);
    RYX_ASSERT(realHeight >= requestedHeight);
    addQuad({0, 0, height, width}, V3());
    if (flags & FLAG_KEEP_SOURCE) {
        pSavedSourceData = std::make_unique<MemoryImageFile>(realWidth, realHeight);
    }
}

Texture::Texture(MemoryImageFile* source) {
    bDiskOnlyAtCreation = ryx->pFileManager && ryx->pFileManager->bDiskOnly;
    pPieces = addChild(new RyxBase);
    source->unpurge();
    pSavedSourceData = std::make_unique<MemoryImageFile>(source->width, source->height);
    pSavedSourceData->blit(source, nullptr, nullptr);
    bHasAlpha = source->bHasAlpha;
    createEmptyTexture(source->width, source->height, 0, true);
    RYX_ASSERT(realWidth >= requestedWidth);
    RYX_ASSERT(realHeight >= requestedHeight);
    addQuad({0, 0, source->height, source->width}, V3());
}

Texture::~Texture() {
    for (Skin* skin : skins) {
        delete skin;
    }
    releaseDeviceTexture();
}

void Texture::halveSizeToFit(int32_t w, int32_t h) {
    // Only the factor is worked out here, from the sizes, so that getUVRect is right before any
    // pixels exist. At art scale 1, a 1000 texel side on a 512 texel texture halves once:
    // scaleFactor is 2 and width 1024, so texel 1000 maps to 1000 / 1024, the same place as 500 /
    // 512 in the halved image.
    while (realWidth < w || realHeight < h) {
        w /= 2;
        h /= 2;
        scaleFactor *= 2;
    }
    width *= scaleFactor;
    height *= scaleFactor;
}

void Texture::finishFileConstruction() {
    if (flags & FLAG_KEEP_SOURCE) {
        pSavedSourceData = std::make_unique<MemoryImageFile>(MEMORYFILE_DELAYED, fileName);
    }
    if (!ryx->bEnableDelayedLoad) {
        ensureLoaded();
    } else if (ryx->pFileManager) {
        ryx->pFileManager->verifyFile(fileName);
    }
}

void Texture::splitIntoPieces(const SkinInfo& info) {
    const SplitAxis across(info.width, realWidth);
    const SplitAxis down(info.height, realHeight);
    std::vector<Texture*> pieces;
    for (int32_t row = 0; row < down.pieces; ++row) {
        for (int32_t column = 0; column < across.pieces; ++column) {
            // A piece has no file name and no saved pixels, so it cannot fill itself; its texels
            // arrive through copyPieces on this texture.
            auto* piece = new Texture(realWidth, realHeight, 0);
            piece->name = formatString(u"%s@(%d,%d)", fileName, column * across.step, row * down.step);
            piece->bHasAlpha = bHasAlpha;
            pPieces->addChild(piece);
            pieces.push_back(piece);
        }
    }
    for (const SkinRecord& record : info.records) {
        const PixelRect frame = record.sourceRect();
        // The piece indexes below are computed from the frame's edges, so a frame beyond the image
        // would reach outside the pieces vector.
        if (frame.left < 0 || frame.top < 0 || frame.width() <= 0 || frame.height() <= 0 ||
            frame.right > info.width || frame.bottom > info.height) {
            RYX_ERROR(u"Frame %d of %s lies outside the image.", int32_t(skins.size()), fileName);
        }
        // Right and bottom are exclusive, hence the - 1 when finding the last piece. With step
        // 254, a frame from 200 to 300 runs from column 0 to 299 / 254 = 1 and needs two columns,
        // while one ending at 254 stays in column 0.
        const int32_t c0 = frame.left / across.step;
        const int32_t r0 = frame.top / down.step;
        auto* mesh = new TiledTextureMesh((frame.right - 1) / across.step - c0 + 1,
                                          (frame.bottom - 1) / down.step - r0 + 1);
        for (int32_t r = 0; r < mesh->rows; ++r) {
            for (int32_t c = 0; c < mesh->cols; ++c) {
                Texture* piece = pieces[static_cast<size_t>((r0 + r) * across.pieces + c0 + c)];
                const auto [left, right] = across.within((c0 + c) * across.step, frame.left, frame.right);
                const auto [top, bottom] = down.within((r0 + r) * down.step, frame.top, frame.bottom);
                auto* quad = new Quad;
                quad->pTexture = piece;
                quad->setSourceRect(left, top, bottom, right);
                // The piece's skins list owns the quad and deletes it in the destructor; the mesh
                // gets the same pointer.
                piece->skins.push_back(quad);
                mesh->quads[static_cast<size_t>(r * mesh->cols + c)] = quad;
            }
        }
        mesh->build();
        mesh->anchor = record.anchor(artScale());
        skins.push_back(mesh);
    }
}

// Repeats the split arithmetic of splitIntoPieces and walks the pieces in the row-major order in
// which they were added, so the two methods have to change together.
void Texture::copyPieces(MemoryImageFile& image) {
    const SplitAxis across(image.width, realWidth);
    const SplitAxis down(image.height, realHeight);
    BasicLink* node = pPieces->firstChild;
    for (int32_t row = 0; row < down.pieces && node; ++row) {
        for (int32_t column = 0; column < across.pieces && node; ++column, node = node->next) {
            auto* piece = static_cast<Texture*>(node);
            const int32_t x = column * across.step;
            const int32_t y = row * down.step;
            // On a split axis the copied area reaches one texel into each neighbour, so that
            // filtering at a seam reads the real adjoining texel.
            PixelRect rect{x - across.border, y - down.border,
                           std::min(y + down.step, image.height) + down.border,
                           std::min(x + across.step, image.width) + across.border};
            PixelPoint dest{0, 0};
            const bool bLeftClipped = rect.left < 0;
            const bool bTopClipped = rect.top < 0;
            const bool bRightClipped = rect.right > image.width;
            const bool bBottomClipped = rect.bottom > image.height;
            // There is no neighbour at the image's outer edge, so the copy is clipped and starts
            // at 1, leaving texel 0 free for a repeated edge column.
            if (bLeftClipped) {
                rect.left = 0;
                dest.x = 1;
            }
            if (bTopClipped) {
                rect.top = 0;
                dest.y = 1;
            }
            rect.right = std::min(rect.right, image.width);
            rect.bottom = std::min(rect.bottom, image.height);
            piece->copyImageData(&image, &rect, &dest);
            const PixelRect firstColumn{rect.left, rect.top, rect.bottom, rect.left + 1};
            const PixelRect lastColumn{rect.right - 1, rect.top, rect.bottom, rect.right};
            const PixelRect firstRow{rect.left, rect.top, rect.top + 1, rect.right};
            const PixelRect lastRow{rect.left, rect.bottom - 1, rect.bottom, rect.right};
            // Fills the borders left free by clipping with the outermost columns and rows. In the
            // last of three 254-step pieces of a 600 texel image, columns 507 to 599 land on 0 to
            // 92 and column 599 is repeated at 93.
            if (bLeftClipped) {
                const PixelPoint at{dest.x - 1, dest.y};
                piece->copyImageData(&image, &firstColumn, &at);
            }
            if (bTopClipped) {
                const PixelPoint at{dest.x, dest.y - 1};
                piece->copyImageData(&image, &firstRow, &at);
            }
            if (bRightClipped) {
                const PixelPoint at{dest.x + rect.width(), dest.y};
                piece->copyImageData(&image, &lastColumn, &at);
            }
            if (bBottomClipped) {
                const PixelPoint at{dest.x, dest.y + rect.height()};
                piece->copyImageData(&image, &lastRow, &at);
            }
        }
    }
}

void Texture::addQuad(const PixelRect& rect, const V3& anchor) {
    auto* quad = new Quad;
    quad->pTexture = this;
    quad->setSourceRect(rect.left, rect.top, rect.bottom, rect.right);
    quad->anchor = anchor;
    skins.push_back(quad);
}

// Keeps three sizes: the requested one, from which a reload starts, the real one in device texels,
// and width and height, which are the real size divided by the art scale. It also resets
// scaleFactor to 1, so halving has to be applied again after each call.
void Texture::createEmptyTexture(int w, int h, int newFlags, bool bSizeOnly) {
    width = realWidth = requestedWidth = w;
    height = realHeight = requestedHeight = h;
    if (simulatesSmallTextureHardware()) {
        const int32_t limit =
            ((newFlags & FLAG_ALLOW_512) ? LARGE_TEXTURE_LIMIT : SIMULATED_TEXTURE_LIMIT) * artScale();
        realWidth = std::min(roundUpToLimitMultiple(w), limit);
        realHeight = std::min(roundUpToLimitMultiple(h), limit);
    }
    if (!bSizeOnly && RyxGraphics::hasDevice()) {
        const int32_t result = ryx->pRyxGraphics->dxDevice->createTexture(
            static_cast<uint32_t>(realWidth), static_cast<uint32_t>(realHeight), 1, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_MANAGED, dxTexture);
        if (FAILED(result)) {
            RYX_CHECK_CALL("D3DXCreateTexture( ryx->pRyxGraphics->dxDevice, realWidth, realHeight, 1, 0, "
                           "D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture)",
                           ErrorManager::hresultToString(result));
        }
        // The device may have chosen another size than asked for, and both the byte count and the
        // texture coordinates have to follow the actual one.
        D3DSURFACE_DESC description;
        dxTexture->getLevelDesc(0, description);
        realWidth = static_cast<int32_t>(description.Width);
        realHeight = static_cast<int32_t>(description.Height);
        deviceBytes += static_cast<int64_t>(realWidth) * realHeight * 4;
    }
    width = realWidth / artScale();
    height = realHeight / artScale();
    scaleFactor = 1;
}

// A piece hangs under its owner's pPieces node, so the owner is the grandparent; a texture whose
// grandparent is something else loads its own pixels.
Texture* Texture::pixelOwner() {
    BasicLink* grandParent = parent ? parent->parent : nullptr;
    if (grandParent && grandParent->getClass()->isKindOf(&Texture::classRecord)) {
        return static_cast<Texture*>(grandParent);
    }
    return this;
}

void Texture::ensureLoaded() {
    if (dxTexture || !RyxGraphics::hasDevice()) {
        return;
    }
    Texture* owner = pixelOwner();
    if (owner != this && owner->dxTexture) {
        return;
    }
    // The order matters: uploading goes through copyImageData, which calls ensureLoaded again, and
    // an existing device texture is what ends that recursion.
    owner->createDeviceTexture();
    owner->uploadPixels();
}

// A split texture gets no device texture of its own; its pieces do, and those still holding one
// are left alone.
void Texture::createDeviceTexture() {
    if (!dxTexture && !pPieces->firstChild) {
        createEmptyTexture(requestedWidth, requestedHeight, flags, false);
    }
    for (BasicLink* piece = pPieces->firstChild; piece; piece = piece->next) {
        static_cast<Texture*>(piece)->createDeviceTexture();
    }
}

void Texture::uploadPixels() {
    if (fileName.empty() && !pSavedSourceData) {
        return;
    }
    std::unique_ptr<MemoryImageFile> loaded;
    MemoryImageFile* image = nullptr;
    if (!fileName.empty()) {
        loaded = loadImageFile();
        image = loaded.get();
    } else {
        image = getSavedSourceData();
    }
    if (realWidth >= image->width && realHeight >= image->height) {
        copyImageData(image, nullptr, nullptr);
    } else if (flags & FLAG_HALVE_TO_FIT) {
        halveToFit(*image);
        copyImageData(image, nullptr, nullptr);
    } else {
        copyPieces(*image);
    }
    // Has to follow the copies, since copyImageData clears the flag. Pieces take the verdict on
    // the whole image, so one translucent texel anywhere makes all of them count as not opaque.
    markOpaqueTexels(isOpaqueImage(*image));
}

bool Texture::isOpaqueImage(const MemoryImageFile& image) {
    const UColor* pixels = image.pImageData.get();
    return pixels && std::all_of(pixels, pixels + size_t(image.width) * size_t(image.height),
                                 [](UColor pixel) { return (pixel >> 24) == 0xFFu; });
}

void Texture::markOpaqueTexels(bool bOpaque) {
    bOpaqueTexels = bOpaque;
    for (BasicLink* piece = pPieces->firstChild; piece; piece = piece->next) {
        static_cast<Texture*>(piece)->bOpaqueTexels = bOpaque;
    }
}

void Texture::halveToFit(MemoryImageFile& image) {
    while (realWidth < image.width || realHeight < image.height) {
        image.halveSize();
        scaleFactor *= 2;
    }
    width *= scaleFactor;
    height *= scaleFactor;
}

std::unique_ptr<MemoryImageFile> Texture::loadImageFile() const {
    FileManager* files = ryx->pFileManager.get();
    const bool bSavedDiskOnly = files && files->bDiskOnly;
    if (files) {
        files->bDiskOnly = bDiskOnlyAtCreation;
    }
    auto image = std::make_unique<MemoryImageFile>(0, fileName);
    if (files) {
        files->bDiskOnly = bSavedDiskOnly;
    }
    if (ryx->pRyxGraphics->displayBits <= 16 && !(flags & FLAG_NEVER_DITHER)) {
        if (ryx->ditherDepth == 15) {
            image->ditherDiffusion15bpp();
        } else if (ryx->ditherDepth == 12) {
            image->ditherDiffusion12bpp();
        }
    }
    return image;
}

void Texture::copyImageData(MemoryImageFile* source, const PixelRect* sourceRect,
                            const PixelPoint* destPoint) {
    ensureLoaded();
    bOpaqueTexels = false;
    const PixelRect rect = sourceRect ? *sourceRect : PixelRect{0, 0, source->height, source->width};
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    const PixelPoint dest = destPoint ? *destPoint : PixelPoint{rect.left, rect.top};
    if (sourceRect) {
        RYX_ASSERT(scaleFactor == 1);
    }
    RYX_ASSERT(rect.left >= 0 && rect.top >= 0 && rect.right <= source->width &&
               rect.bottom <= source->height);
    RYX_ASSERT(dest.x >= 0 && dest.y >= 0);
    RYX_ASSERT(dest.x + rect.width() <= realWidth && dest.y + rect.height() <= realHeight);
    if (!dxTexture) {
        return;
    }
    // D3DRECT lists right before bottom, the reverse of PixelRect, so the edges are passed one by
    // one.
    const D3DRECT destRect{dest.x, dest.y, dest.x + rect.width(), dest.y + rect.height()};
    const D3DRECT sourceRectDX{rect.left, rect.top, rect.right, rect.bottom};
    const int32_t result =
        dxTexture->loadFromMemory(&destRect, source->pImageData.get(), D3DFMT_A8R8G8B8,
                                  static_cast<uint32_t>(source->width) * sizeof(UColor), sourceRectDX);
    if (FAILED(result)) {
        RYX_CHECK_CALL("D3DXLoadSurfaceFromMemory( pSurfaceLevel, NULL, &destRectDX, sourceData->pImageData, "
                       "D3DFMT_A8R8G8B8, sourceData->width * sizeof(UColor), NULL, &sourceRectDX, "
                       "D3DX_FILTER_NONE, 0 )",
                       ErrorManager::hresultToString(result));
    }
}

MemoryImageFile* Texture::getSavedSourceData() {
    RYX_ASSERT(pSavedSourceData != NULL);
    pSavedSourceData->unpurge();
    return pSavedSourceData.get();
}

void Texture::releaseDeviceTexture() {
    if (dxTexture) {
        // Subtracts what createEmptyTexture added, which relies on the real size staying unchanged
        // while the device texture exists.
        deviceBytes -= static_cast<int64_t>(realWidth) * realHeight * 4;
        dxTexture.reset();
    }
}

void Texture::bind() {
    ensureLoaded();
    ryx->pRyxGraphics->dxDevice->setTexture(0, dxTexture.get());
    // Counts a texture once per frame however often it is bound; onPurge reads the same mark to
    // tell how recently it was used.
    if (lastUsedFrame < ryx->frameCounter) {
        ++ryx->stats.texturesUsed;
        ryx->stats.texturePixelsUsed += realWidth * realHeight;
        lastUsedFrame = ryx->frameCounter;
    }
}

std::array<float, 4> Texture::getUVRect(int left, int top, int bottom, int right) const {
    // Width times the art scale is the real width, multiplied by scaleFactor for a halved image,
    // so the edges are given in texels of the full-size image.
    const auto w = static_cast<float>(width * artScale());
    const auto h = static_cast<float>(height * artScale());
    return {static_cast<float>(left) / w, static_cast<float>(top) / h, static_cast<float>(right) / w,
            static_cast<float>(bottom) / h};
}

void Texture::onRYXmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        releaseDeviceTexture();
    }
}

void Texture::onPurge() {
    // Spares textures bound in this frame or the one before: at frame 10, a last use in frame 9
    // keeps the device texture and one in frame 8 releases it.
    if (lastUsedFrame < ryx->frameCounter - 1) {
        releaseDeviceTexture();
    }
}
