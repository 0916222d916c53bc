/*
 * Backs a one-level, 32-bit Direct3D texture with a GL texture. Pixels arrive either through
 * lockRect and unlockRect, which lend out a temporary copy in pixels and write the locked area
 * back, or through loadFromMemory, which checks and if needed converts the caller's rows. Both end
 * in upload, the one place that changes texels after construction. Without a GL texture, name is
 * 0: locks work on zeroed memory, and uploads do nothing. Methods that bind the texture on unit 0
 * set bPipelineStale on the device, since they change GL state it also uses.
 */
#include "ryx/platform/Direct3DTexture.h"

#include "DeviceImpl.h"
#include "GlFunctions.h"
#include "ZeroPages.h"
#include "ryx/platform/ResultCodes.h"

#include <cstring>

namespace platform {
namespace {

constexpr uint32_t OPAQUE_ALPHA = 0xFF000000;

int32_t rectWidth(const D3DRECT& rect) {
    return rect.x2 - rect.x1;
}
int32_t rectHeight(const D3DRECT& rect) {
    return rect.y2 - rect.y1;
}

} // namespace

// With no owner or a headless device no GL texture is made, and the other methods take their name
// == 0 paths. Otherwise the whole of level 0 is allocated here, so later uploads only replace
// parts of it.
Direct3DTexture::Direct3DTexture(Direct3DDevice* owner, uint32_t width, uint32_t height, uint32_t usage,
                                 D3DFORMAT format, D3DPOOL pool)
    : Direct3DResource(owner), width(width), height(height), usage(usage), format(format), pool(pool) {
    if (!owner || owner->impl().bHeadless) {
        return;
    }
    gl.GenTextures(1, &name);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, name);
    // Level 0 is the only one that exists. GL's default maximum level is far higher, and a
    // mipmapping filter would then treat the texture as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // X8R8G8B8 has no meaningful alpha, but a caller may write anything into that byte through a
    // lock. The swizzle makes shaders read alpha as 1 whatever is stored.
    if (format == D3DFMT_X8R8G8B8) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    // Zeros on untouched pages: the start costs the process no memory beside GL's own copy.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    const ZeroPages zeros(bytes);
    // The vector is filled only when ZeroPages has no memory to give; otherwise it stays empty. A
    // 256 x 256 texture needs 262144 zero bytes from one or the other.
    std::vector<uint8_t> zeroFallback(zeros.data() ? 0 : bytes);
    // The bytes of 0xAARRGGBB in memory are B, G, R, A: uploaded as they are. The unsized format lets GL
    // keep them in that order too, which the software rasteriser copies and blends without converting.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                  GL_BGRA, GL_UNSIGNED_BYTE, zeros.data() ? zeros.data() : zeroFallback.data());
    owner->impl().bPipelineStale = true;
}

void Direct3DTexture::releaseDeviceObjects() {
    // Covers textures that never had a GL object as well as repeated calls, since name is set back
    // to 0 below. The device is looked up only after this test.
    if (name == 0) {
        return;
    }
    Direct3DDevice::Impl& device = this->device()->impl();
    device.flushIfDrawing(this);
    device.makeCurrent();
    gl.DeleteTextures(1, &name);
    name = 0;
}

Direct3DTexture::~Direct3DTexture() {
    // Released here and not left to the base destructor, which runs when the texture's own members
    // are already gone. After detachFromDevice there is no device, and the GL texture has been
    // deleted.
    if (device()) {
        releaseDeviceObjects();
    }
}

// Only level 0 exists; for another level desc is left untouched. Fields not set below keep their
// value-initialised state.
int32_t Direct3DTexture::getLevelDesc(uint32_t level, D3DSURFACE_DESC& desc) const {
    if (level != 0) {
        return D3DERR_INVALIDCALL;
    }
    desc = D3DSURFACE_DESC();
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.Width = width;
    desc.Height = height;
    return D3D_OK;
}

// Accepts only non-empty rectangles within the texture. The sign and order tests come first, so x2
// and y2 are known to be positive when they are cast to unsigned; a negative value can't pass as a
// huge one.
bool Direct3DTexture::isInside(const D3DRECT& rect) const {
    return rect.x1 >= 0 && rect.y1 >= 0 && rect.x1 < rect.x2 && rect.y1 < rect.y2 &&
           static_cast<uint32_t>(rect.x2) <= width && static_cast<uint32_t>(rect.y2) <= height;
}

// Lends out CPU memory for an area, or for the whole texture when rect is null. Only one lock can
// be held at a time, and the flags argument is ignored. The pointer in locked is valid until
// unlockRect, which frees the memory.
int32_t Direct3DTexture::lockRect(uint32_t level, D3DLOCKED_RECT& locked, const D3DRECT* rect, uint32_t) {
    const D3DRECT area =
        rect ? *rect : D3DRECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    if (level != 0 || bLocked || !isInside(area)) {
        return D3DERR_INVALIDCALL;
    }
    bLocked = true;
    lockedRect = area;
    if (name != 0) {
        readPixels();
    } else {
        // Rows above the area are allocated too, so the offset below is the same as in a full
        // image. For width 64 and an area from (8, 4) to (16, 12) this makes 64 * 12 = 768 pixels,
        // pBits points at pixel 4 * 64 + 8 = 264, and the pitch is 256 bytes.
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(area.y2), 0);
    }
    locked.Pitch = static_cast<int32_t>(width * 4);
    locked.pBits = pixels.data() + static_cast<size_t>(area.y1) * width + area.x1;
    return D3D_OK;
}

int32_t Direct3DTexture::unlockRect(uint32_t level) {
    if (level != 0 || !bLocked) {
        return D3DERR_INVALIDCALL;
    }
    bLocked = false;
    // Only the locked area goes back to GL, though readPixels fetched the whole image. The row
    // length is the full texture width because the rows in pixels are that far apart.
    upload(lockedRect, pixels.data() + static_cast<size_t>(lockedRect.y1) * width + lockedRect.x1, width);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // GL has already read the pixels when upload returns.
    std::vector<uint32_t>().swap(pixels);
    return D3D_OK;
}

// Copies a rectangle of the caller's pixels without scaling, so source and destination must have
// the same size. The arguments are checked even when there is no GL texture, so a bad call fails
// the same way on a headless device.
int32_t Direct3DTexture::loadFromMemory(const D3DRECT* destRect, const void* source, D3DFORMAT sourceFormat,
                                        uint32_t sourcePitch, const D3DRECT& sourceRect) {
    const D3DRECT dest =
        destRect ? *destRect : D3DRECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    const bool bKnownFormat = sourceFormat == D3DFMT_A8R8G8B8 || sourceFormat == D3DFMT_X8R8G8B8;
    // The product is taken in 64 bits so that it can't wrap. An x2 of 256 needs a pitch of at
    // least 1024 bytes, while a negative x2 turns into a huge value and is rejected.
    const bool bSourceValid =
        sourceRect.x1 >= 0 && sourceRect.y1 >= 0 && static_cast<uint64_t>(sourceRect.x2) * 4 <= sourcePitch;
    if (source == nullptr || bLocked || !bKnownFormat || !bSourceValid || !isInside(dest) ||
        rectWidth(dest) != rectWidth(sourceRect) || rectHeight(dest) != rectHeight(sourceRect)) {
        return D3DERR_INVALIDCALL;
    }
    if (name == 0) {
        return D3D_OK;
    }
    const auto* first = static_cast<const uint8_t*>(source) +
                        static_cast<size_t>(sourceRect.y1) * sourcePitch +
                        static_cast<size_t>(sourceRect.x1) * 4;
    // GL counts the row length in pixels, so the source can be passed directly only if its pitch
    // is a whole number of them: 1024 bytes become 256 pixels, but 1026 bytes must take the
    // copying path.
    if (sourceFormat == D3DFMT_A8R8G8B8 && sourcePitch % 4 == 0) {
        upload(dest, first, sourcePitch / 4);
        return D3D_OK;
    }
    // Rows copied next to each other, opaque when the source has no alpha.
    const uint32_t opaque = sourceFormat == D3DFMT_X8R8G8B8 ? OPAQUE_ALPHA : 0;
    const auto rowPixels = static_cast<size_t>(rectWidth(dest));
    std::vector<uint32_t> rows(rowPixels * static_cast<size_t>(rectHeight(dest)));
    for (int32_t row = 0; row < rectHeight(dest); ++row) {
        uint32_t* to = rows.data() + static_cast<size_t>(row) * rowPixels;
        // memcpy also copes with rows that don't start on a 4-byte boundary, as happens with an
        // odd pitch.
        std::memcpy(to, first + static_cast<size_t>(row) * sourcePitch, rowPixels * 4);
        for (size_t column = 0; column < rowPixels; ++column) {
            // A source pixel 0x00123456 without alpha becomes 0xFF123456. For a source with alpha,
            // opaque is 0 and the pixel stays as it is.
            to[column] |= opaque;
        }
    }
    upload(dest, rows.data(), static_cast<uint32_t>(rowPixels));
    return D3D_OK;
}

// Reads all of level 0, even for a small lock, because GetTexImage can't fetch a part. The result
// is tightly packed, width pixels to a row, which lockRect's offset and pitch rely on.
void Direct3DTexture::readPixels() {
    Direct3DDevice::Impl& owner = device()->impl();
    owner.makeCurrent();
    pixels.resize(static_cast<size_t>(width) * height);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    owner.bPipelineStale = true;
}

// first points at the rectangle's top left pixel, not at the start of the source image, and
// rowLength is the distance between source rows in pixels. Requires a rectangle that has passed
// isInside.
void Direct3DTexture::upload(const D3DRECT& rect, const void* first, uint32_t rowLength) {
    if (name == 0) {
        return;
    }
    Direct3DDevice::Impl& owner = device()->impl();
    // DrawBatch holds vertices back until it is drawn, so this call has to come before the texels
    // change.
    owner.flushIfDrawing(this);
    owner.makeCurrent();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowLength));
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, rect.x1, rect.y1, rectWidth(rect), rectHeight(rect), GL_BGRA,
                     GL_UNSIGNED_BYTE, first);
    // Row length 0 means rows as long as the uploaded rectangle is wide. The constructor's
    // TexImage2D depends on this default for its packed zeros.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    owner.bPipelineStale = true;
}

} // namespace platform
