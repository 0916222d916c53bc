#pragma once
#include "D3DTypes.h"
#include "D3DXMath.h"

#include <cstdint>
#include <memory>

namespace platform {

class Direct3DResource;
class Direct3DTexture;
class Direct3DVertexBuffer;
class Window;

// A Direct3D 9-style device drawing with the fixed function pipeline of one texture stage, on
// OpenGL 3.3. Vertices are D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 (24 bytes: x, y, z floats,
// the ARGB colour, u, v floats). Pixel centres, depth range and matrices follow Direct3D: a vertex
// at whole pixel coordinates lies on a pixel's centre, clip depth runs from 0 to w, and matrices are
// row-major and multiply row vectors. Consecutive draws that share texture and render state are
// drawn together; the pixels come out as if each was drawn alone.
// Every call returns D3D_OK or a D3DERR_ code.
class Direct3DDevice {
  public:
    struct Impl;

    ~Direct3DDevice();
    Direct3DDevice(const Direct3DDevice&) = delete;
    Direct3DDevice& operator=(const Direct3DDevice&) = delete;

    // D3D_OK, D3DERR_DEVICELOST (full screen and minimised, or simulated) or D3DERR_DEVICENOTRESET
    // (a full-screen window came back from being minimised, or simulated).
    int32_t testCooperativeLevel();
    // Applies new presentation parameters (back-buffer size and format, full screen, interval) and
    // puts every state back to its default. Back-buffer sizes of 0 in a window take its client size.
    int32_t reset(D3DPRESENT_PARAMETERS& parameters);
    // Shows the back buffer: 1:1 in a window of its size, else scaled to fit and centred.
    int32_t present();
    int32_t beginScene();
    int32_t endScene();

    // Clears the rectangles (all of the viewport without rectangles), each cut to the viewport and,
    // while D3DRS_SCISSORTESTENABLE is set, to the scissor rectangle.
    // Only D3DCLEAR_TARGET: there is no depth or stencil buffer.
    int32_t clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                  uint32_t stencil);
    int32_t setViewport(const D3DVIEWPORT9& viewport);
    int32_t getViewport(D3DVIEWPORT9& viewport) const;
    // While D3DRS_SCISSORTESTENABLE is set, draws and clears change only the back-buffer pixels inside
    // this rectangle (right and bottom exclusive); the whole back buffer after a reset.
    int32_t setScissorRect(const D3DRECT& rect);
    int32_t getScissorRect(D3DRECT& rect) const;
    int32_t setTransform(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX& matrix);
    int32_t getTransform(D3DTRANSFORMSTATETYPE type, D3DXMATRIX& matrix) const;
    int32_t setRenderState(D3DRENDERSTATETYPE state, uint32_t value);
    int32_t getRenderState(D3DRENDERSTATETYPE state, uint32_t& value) const;
    // Stage 0 only.
    int32_t setTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
    int32_t getTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t& value) const;
    // Sampler 0 only.
    int32_t setSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
    int32_t getSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t& value) const;
    int32_t setFVF(uint32_t fvf);
    int32_t getFVF(uint32_t& fvf) const;
    // Stage 0 only; null draws with an opaque white texture.
    int32_t setTexture(uint32_t stage, Direct3DTexture* texture);
    // Stream 0 only, stride 24.
    int32_t setStreamSource(uint32_t stream, Direct3DVertexBuffer* buffer, uint32_t offset, uint32_t stride);
    int32_t drawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount);

    int32_t createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                               std::unique_ptr<Direct3DVertexBuffer>& buffer);
    // One level of D3DFMT_A8R8G8B8 or D3DFMT_X8R8G8B8; sizes above the device's limit are cut to it.
    int32_t createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, std::unique_ptr<Direct3DTexture>& texture);

    // D3D_OK with one pass, or the error naming the unsupported stage setting.
    int32_t validateDevice(uint32_t& passes) const;
    uint32_t getAvailableTextureMem() const;
    // Loaded in full screen only, like a device's gamma ramp.
    void setGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP& ramp);
    // The back buffer as it stands (before present): width x height 32-bit pixels 0xFFRRGGBB, rows top to
    // bottom, each row at destination + row * pitch.
    int32_t readBackBuffer(void* destination, uint32_t pitch);
    // Copies the back buffer's pixels in source (right and bottom exclusive) as they stand into the
    // texture, pixel for pixel from its top left texel. D3DERR_INVALIDCALL when source is empty, leaves
    // the back buffer or is larger than the texture; D3DERR_NOTAVAILABLE on the headless device.
    int32_t copyBackBuffer(const D3DRECT& source, Direct3DTexture& destination);
    const D3DPRESENT_PARAMETERS& getPresentParameters() const;

    // Test hook: what testCooperativeLevel reports from now on. D3DERR_DEVICELOST also makes reset and
    // present fail; D3DERR_DEVICENOTRESET lasts until the next successful reset; D3D_OK ends it.
    void simulateCooperativeLevel(int32_t result);
    // The number of GL draw calls so far (batching merges draws into one).
    uint32_t getDrawCallCount() const;
    // The number of frames so far whose screen-aligned rectangles went to GL ahead of their other
    // triangles.
    uint32_t getEarlySubmissionCount() const;

    Impl& impl() { return *pImpl; }
    // Resources tell their device when they are created and when they die.
    void attach(Direct3DResource* resource);
    void detach(Direct3DResource* resource);

  private:
    friend class Direct3D;
    explicit Direct3DDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> pImpl;
};

} // namespace platform
