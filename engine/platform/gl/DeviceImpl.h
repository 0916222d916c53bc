#pragma once
#include "BackBufferTarget.h"
#include "ClipTransform.h"
#include "DrawBatch.h"
#include "RenderStateTables.h"
#include "StageShader.h"
#include "ryx/platform/Direct3DDevice.h"

#include <SDL2/SDL.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

// GL objects of one device, freed while its context is still current.
struct DeviceGlObjects {
    ~DeviceGlObjects();

    StageShader shader;
    BackBufferTarget backBuffer;
    DrawBatch batch;
    GLuint whiteTexture = 0;
    GLuint sampler = 0;
    // The sampler's twin that reads the nearest texel, for batches whose texels lie on pixel centres.
    GLuint nearestSampler = 0;
    GLuint boundSampler = 0;
    // Frames whose screen-aligned rectangles were handed to GL before their other triangles.
    uint32_t submissions = 0;
};

struct Direct3DDevice::Impl {
    ~Impl();

    // Builds the GL side in the current context.
    void createGlObjects();
    int32_t applyPresentation(D3DPRESENT_PARAMETERS& parameters);
    // Draws go straight to the window's drawable when it has the back buffer's size and the format keeps
    // no alpha, else to an off-screen buffer that presenting copies over; false when that cannot be made.
    bool chooseBackBuffer(int width, int height, D3DFORMAT format);
    void resetStates();
    void makeCurrent() const;

    // Draws the queued vertices.
    void flush();
    // The first batch of a frame that is not screen-aligned rectangles hands the rectangles queued before
    // it to GL on their own: the software rasteriser draws a tile of rectangles alone along its fast
    // path, but shades the whole tile pixel by pixel once any other triangle touches it.
    void submitRectanglesBefore(const DrawBatch& batch);
    // Draws the queued vertices when they use this texture.
    void flushIfDrawing(const Direct3DTexture* candidate);
    void applyPipeline();
    // Whether the alpha test is on and can change a pixel.
    bool isAlphaTestActive() const;
    // Whether the alpha test cannot change a pixel under the current blending.
    bool isAlphaTestRedundant() const;
    void applySampler();
    // Binds the nearest-texel sampler for a batch whose texels lie on pixel centres, else the sampler.
    void bindSamplerFor(const DrawBatch& batch);
    void applyViewport();
    // The scissor rectangle cut to the back buffer, in GL's rows from the bottom; false when empty.
    bool scissorBox(const D3DRECT& area, GLint box[4]) const;
    void queueVertices(D3DPRIMITIVETYPE type, uint32_t firstByte, uint32_t vertexCount,
                       uint32_t primitiveCount);
    bool isLost() const;
    int32_t applyHeadlessPresentation(D3DPRESENT_PARAMETERS& parameters);
    void recordHeadlessDraw(D3DPRIMITIVETYPE type, uint32_t firstByte, uint32_t primitiveCount);
    void recordHeadlessClear(D3DCOLOR color);

    Window* window = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<DeviceGlObjects> glObjects;
    uint32_t maxTextureSize = 0;
    uint32_t maxBackBufferSize = 0;

    D3DPRESENT_PARAMETERS presentation;
    RenderStateTables states;
    ClipTransform transform;
    D3DVIEWPORT9 viewport;
    D3DRECT scissor{};
    Direct3DTexture* texture = nullptr;
    Direct3DVertexBuffer* stream = nullptr;
    uint32_t streamOffset = 0;
    uint32_t streamStride = 0;
    std::set<Direct3DResource*> resources;

    // The headless device: states kept, draws counted (and recorded on request), nothing drawn.
    bool bHeadless = false;
    uint64_t headlessDrawCalls = 0;
    bool bInScene = false;
    bool bPresentationChangePending = false;
    int32_t simulatedLevel = 0;
    bool bPipelineStale = true;
    bool bSamplerStale = true;
    // This frame's rectangles: some drawn; handed to GL before its other triangles.
    bool bRectanglesQueued = false;
    bool bRectanglesSubmitted = false;
    std::vector<uint32_t> order;
    std::vector<BatchVertex> transformed;
};

} // namespace platform
