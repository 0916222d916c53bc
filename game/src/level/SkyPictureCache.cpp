/*
 * Saves redrawing a sky that stays the same by keeping its pixels in a texture. Each draw builds a
 * key from the sprite, transforms and screen; a new key draws normally, the next frame with an
 * equal key draws the sky and copies the back buffer, and later equal frames draw that copy as one
 * quad. A changed key, or a frame without a usable device, drops the kept state. Whenever copying
 * is impossible the sky is drawn the ordinary way.
 */
#include "level/SkyPictureCache.h"

#include "core/Ryx.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "render/Vertex.h"

#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/Direct3DTexture.h>
#include <ryx/platform/Direct3DVertexBuffer.h>
#include <ryx/platform/ResultCodes.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr int QUAD_VERTICES = 4;
// World and view are identity and the projection leaves z alone, so this is the final depth,
// midway between the clip planes at 0 and 1.
constexpr float QUAD_DEPTH = 0.5f;

platform::Direct3DDevice* drawingDevice() {
    RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    // Null turns the cache off for this frame. A null ryx makes graphics null too, so the test
    // stops before debugLevel is read.
    if (!graphics || !graphics->dxDevice || graphics->bAlphaMaskPass || ryx->debugLevel != 0) {
        return nullptr;
    }
    return graphics->dxDevice.get();
}

// Positions in pixels of the viewport, y downward: a vertex at whole numbers lies on a pixel's centre.
D3DXMATRIX viewportPixels(const D3DVIEWPORT9& viewport) {
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    projection._11 = 2.0f / static_cast<float>(viewport.Width);
    projection._22 = -2.0f / static_cast<float>(viewport.Height);
    // In a viewport 800 wide, x = 0 becomes -1 and x = 800 becomes 1; the negative _22 turns y
    // over, so 0 is the top.
    projection._41 = -1.0f;
    projection._42 = 1.0f;
    return projection;
}

// A device state set for the copy's draw and put back afterwards.
template <class Get, class Set> class SavedState {
  public:
    // The old value has to be read before the new one is set, or the destructor would put back the
    // copy's own value.
    SavedState(Get get, Set set, uint32_t value) : set(set) {
        get(saved);
        set(value);
    }
    ~SavedState() { set(saved); }
    // A copied object would restore the state twice. The helpers in drawCopy can still return one,
    // because it is built directly in the caller's variable.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    Set set;
    uint32_t saved = 0;
};

} // namespace

SkyPictureCache::SkyPictureCache() = default;
SkyPictureCache::~SkyPictureCache() = default;

// Whatever can change the sky's pixels belongs in the key. A new influence that is left out here
// would let an outdated copy stay on screen.
SkyPictureCache::Key SkyPictureCache::keyOf(const Renderable& sprite,
                                            const platform::Direct3DDevice& device) {
    Key key;
    // The sprite's world matrix fills the first place; view and projection overwrite the other
    // two. Flattened, they make 3 * 16 = 48 floats.
    std::array<D3DXMATRIX, 3> transforms{sprite.xform};
    device.getTransform(D3DTS_VIEW, transforms[1]);
    device.getTransform(D3DTS_PROJECTION, transforms[2]);
    float* next = key.transforms.data();
    for (const D3DXMATRIX& matrix : transforms) {
        next = std::copy(&matrix.m[0][0], &matrix.m[0][0] + 16, next);
    }
    key.skin = sprite.pSkin;
    key.color = sprite.color;
    key.bHidden = sprite.bHidden;
    device.getSamplerState(0, D3DSAMP_MAGFILTER, key.filter);
    D3DVIEWPORT9 viewport;
    device.getViewport(viewport);
    const D3DPRESENT_PARAMETERS& presentation = device.getPresentParameters();
    // The viewport's corner counts as well as its size, since the copy is read from that part of
    // the back buffer.
    key.screen = {viewport.X,
                  viewport.Y,
                  viewport.Width,
                  viewport.Height,
                  presentation.BackBufferWidth,
                  presentation.BackBufferHeight};
    return key;
}

void SkyPictureCache::draw(const Renderable& sprite, const std::function<void()>& drawSky,
                           const DrawAround& drawAround) {
    bDrewFromCopy = false;
    platform::Direct3DDevice* device = drawingDevice();
    if (!device) {
        // lastKey stays, so when the device is usable again with the same key, that very frame may
        // make the copy.
        bKept = false;
        bCopyTried = false;
        drawAround(drawSky);
        return;
    }
    const Key key = keyOf(sprite, *device);
    if (bKept && key == lastKey) {
        drawAround([this, device] { drawCopy(*device); });
        bDrewFromCopy = true;
        return;
    }
    bKept = false;
    // One frame alone is not worth a copy. With keys A, A, A the first draws, the second draws and
    // copies, the third uses the copy; with A, B, C nothing is ever copied.
    if (!(key == lastKey)) {
        lastKey = key;
        bCopyTried = false;
        drawAround(drawSky);
        return;
    }
    D3DVIEWPORT9 viewport;
    device->getViewport(viewport);
    // Reached only with an unchanged key and no kept copy. A failed prepareCopy leaves bCopyTried
    // false, so it is tried again next frame, while a failed back buffer copy is not repeated for
    // this key.
    if (bCopyTried || !prepareCopy(*device, viewport)) {
        drawAround(drawSky);
        return;
    }
    // The second frame alike: the whole sky, then its copy.
    bCopyTried = true;
    // Called directly instead of through drawAround, because the back buffer must hold the full
    // picture before it is copied.
    drawSky();
    const auto left = static_cast<int32_t>(viewport.X);
    const auto top = static_cast<int32_t>(viewport.Y);
    // Right and bottom are the first pixels outside: a viewport at 10, 20 of 800 by 600 gives 10,
    // 20, 810, 620.
    const D3DRECT source{left, top, left + static_cast<int32_t>(viewport.Width),
                         top + static_cast<int32_t>(viewport.Height)};
    // Only a successful copy may be drawn next frame; otherwise the sky goes on being drawn
    // normally.
    bKept = SUCCEEDED(device->copyBackBuffer(source, *copy));
}

bool SkyPictureCache::prepareCopy(platform::Direct3DDevice& device, const D3DVIEWPORT9& viewport) {
    // The texture is reused while the viewport keeps its size. After creation the size is checked
    // again, because the quad's coordinates from 0 to 1 fit only a texture exactly as large as the
    // viewport.
    if (!copy || copy->getWidth() != viewport.Width || copy->getHeight() != viewport.Height) {
        copy.reset();
        if (FAILED(device.createTexture(viewport.Width, viewport.Height, 1, 0, D3DFMT_A8R8G8B8,
                                        D3DPOOL_MANAGED, copy)) ||
            copy->getWidth() != viewport.Width || copy->getHeight() != viewport.Height) {
            copy.reset();
            return false;
        }
    }
    // A device that draws nothing keeps no pixels to copy.
    return copy->glName() != 0 && makeQuad(device, viewport.Width, viewport.Height);
}

bool SkyPictureCache::makeQuad(platform::Direct3DDevice& device, uint32_t width, uint32_t height) {
    // The buffer is created once, but its corners are written on each call, as they depend on the
    // viewport's size.
    if (!quad && FAILED(device.createVertexBuffer(QUAD_VERTICES * sizeof(Vertex), D3DUSAGE_WRITEONLY,
                                                  D3DFVF_RYXVERTEX, D3DPOOL_MANAGED, quad))) {
        return false;
    }
    // Each texel's centre on its pixel's centre.
    const float right = static_cast<float>(width) - 0.5f;
    const float bottom = static_cast<float>(height) - 0.5f;
    // For a width of 800, x runs from -0.5 to 799.5 while u runs from 0 to 1, so pixel 0 reads u =
    // 0.5 / 800, the middle of texel 0. The corners are in strip order: top left, top right,
    // bottom left, bottom right.
    const Vertex corners[QUAD_VERTICES] = {{-0.5f, -0.5f, QUAD_DEPTH, WHITE, 0.0f, 0.0f},
                                           {right, -0.5f, QUAD_DEPTH, WHITE, 1.0f, 0.0f},
                                           {-0.5f, bottom, QUAD_DEPTH, WHITE, 0.0f, 1.0f},
                                           {right, bottom, QUAD_DEPTH, WHITE, 1.0f, 1.0f}};
    void* data = nullptr;
    if (FAILED(quad->lock(0, 0, &data, 0))) {
        return false;
    }
    std::memcpy(data, corners, sizeof(corners));
    quad->unlock();
    return true;
}

void SkyPictureCache::drawCopy(platform::Direct3DDevice& device) const {
    D3DXMATRIX world;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    // The three transforms are saved by hand and put back at the end, so that whatever is drawn
    // next finds the scene's own matrices.
    device.getTransform(D3DTS_WORLD, world);
    device.getTransform(D3DTS_VIEW, view);
    device.getTransform(D3DTS_PROJECTION, projection);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DVIEWPORT9 viewport;
    device.getViewport(viewport);
    device.setTransform(D3DTS_WORLD, identity);
    device.setTransform(D3DTS_VIEW, identity);
    device.setTransform(D3DTS_PROJECTION, viewportPixels(viewport));
    {
        // The helpers return objects that restore their state when this block ends. Each result
        // needs a named variable: a discarded one would undo its state before the draw.
        const auto renderState = [&device](D3DRENDERSTATETYPE state, uint32_t value) {
            return SavedState([&device, state](uint32_t& saved) { device.getRenderState(state, saved); },
                              [&device, state](uint32_t set) { device.setRenderState(state, set); }, value);
        };
        const auto stageState = [&device](D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
            return SavedState(
                [&device, type](uint32_t& saved) { device.getTextureStageState(0, type, saved); },
                [&device, type](uint32_t set) { device.setTextureStageState(0, type, set); }, value);
        };
        const auto samplerState = [&device](D3DSAMPLERSTATETYPE type, uint32_t value) {
            return SavedState([&device, type](uint32_t& saved) { device.getSamplerState(0, type, saved); },
                              [&device, type](uint32_t set) { device.setSamplerState(0, type, set); }, value);
        };
        // Texels past the edges are never read: clamping spares the renderer the wrapping of a texture
        // whose sides are no powers of two.
        const auto addressU = samplerState(D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        const auto addressV = samplerState(D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        // The copy replaces the pixels beneath it; with blending or the alpha test on, the alpha
        // taken from the back buffer would affect the result.
        const auto blending = renderState(D3DRS_ALPHABLENDENABLE, 0);
        const auto alphaTest = renderState(D3DRS_ALPHATESTENABLE, 0);
        // Selecting argument 1, the texture, passes the texels on unchanged and leaves the vertex
        // colour out.
        const auto colour = stageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        const auto colourArgument = stageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
        const auto alpha = stageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        const auto alphaArgument = stageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device.setTexture(0, copy.get());
        device.setStreamSource(0, quad.get(), 0, sizeof(Vertex));
        device.drawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        // Texture stage 0 is left empty and stream 0 on the quad; neither goes back to its earlier
        // binding.
        device.setTexture(0, nullptr);
    }
    device.setTransform(D3DTS_WORLD, world);
    device.setTransform(D3DTS_VIEW, view);
    device.setTransform(D3DTS_PROJECTION, projection);
}
