/*
 * Presents a Direct3D 9 style device on top of OpenGL and SDL. Setters check their arguments and
 * store the value; where queued vertices depend on the old value at draw time, they first call
 * flush() and then mark the pipeline or sampler stale. drawPrimitive checks the vertex range, then
 * queueVertices transforms the vertices on the CPU and adds them to a shared batch, so several
 * draws can leave as one. flush() brings stale GL state up to date and draws the batch, and
 * present() flushes, shows the frame and chooses the target for the next one. A headless device
 * keeps the same states and checks but writes draws, clears and presents to a log and uses no GL.
 */
#include "DeviceImpl.h"

#include "../sdl/WindowImpl.h"
#include "CommonDepthDivision.h"
#include "GlFunctions.h"
#include "ScreenAlignedTriangles.h"
#include "TexelAlignment.h"
#include "ryx/platform/Direct3DTexture.h"
#include "ryx/platform/Direct3DVertexBuffer.h"
#include "ryx/platform/Headless.h"
#include "ryx/platform/ResultCodes.h"
#include "ryx/platform/System.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

// The one vertex layout that drawPrimitive accepts: three position floats at byte 0, a packed
// colour at byte 12 and two texture coordinate floats at byte 16, which makes 12 + 4 + 8 = 24
// bytes.
constexpr uint32_t RYX_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t RYX_VERTEX_SIZE = 24;
constexpr uint32_t MEGABYTE = 1024 * 1024;
// The largest whole number of megabytes that fits in 32 bits: 4095 * 1048576.
constexpr uint64_t LARGEST_REPORTED_MEMORY = 0xFFF00000u;

struct ColorComponents {
    float red, green, blue, alpha;
};

// Splits a colour packed as 0xAARRGGBB and scales each byte to 0..1. For example 0x80FF0000 gives
// red 1.0, green and blue 0.0, and alpha 128 / 255, about 0.502.
ColorComponents componentsOf(D3DCOLOR color) {
    return {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
            (color >> 24) / 255.0f};
}

// D3DBLEND_ONE has no case of its own; it reaches GL_ONE through the default, together with values
// that are not listed.
GLenum glBlendFactor(uint32_t blend) {
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// D3DBLENDOP_ADD and unlisted values both end in the default, so an unknown operation blends by
// adding.
GLenum glBlendEquationOf(uint32_t operation) {
    switch (operation) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Both mirror modes map to the repeating mirror. D3DTADDRESS_WRAP and unlisted values take the
// default and repeat.
GLint glAddressMode(uint32_t address) {
    switch (address) {
    case D3DTADDRESS_MIRROR:
    case D3DTADDRESS_MIRRORONCE:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// Textures have one level, so the mip filter has nothing to choose from.
GLint glFilter(uint32_t filter) {
    // Anisotropic filtering is treated as linear; point, none and anything else become nearest.
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST;
}

// D3DFMT_UNKNOWN is accepted only for a window, where it means that the caller leaves the choice
// open; the apply functions then replace it with D3DFMT_X8R8G8B8 in the parameters.
bool isSupportedBackBufferFormat(D3DFORMAT format, bool bWindowed) {
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
        return true;
    case D3DFMT_UNKNOWN:
        return bWindowed;
    default:
        return false;
    }
}

// The default interval and D3DPRESENT_INTERVAL_ONE both wait for one vertical blank, as does any
// value not listed.
int swapIntervalOf(uint32_t presentationInterval) {
    switch (presentationInterval) {
    case D3DPRESENT_INTERVAL_IMMEDIATE:
        return 0;
    case D3DPRESENT_INTERVAL_TWO:
        return 2;
    case D3DPRESENT_INTERVAL_THREE:
        return 3;
    case D3DPRESENT_INTERVAL_FOUR:
        return 4;
    default:
        return 1;
    }
}

// The range test relies on the operations being numbered without gaps from D3DTOP_DISABLE (1) to
// D3DTOP_SUBTRACT (10).
bool isSupportedOperation(uint32_t operation) {
    return operation >= D3DTOP_DISABLE && operation <= D3DTOP_SUBTRACT;
}

// An argument is a source number in the low bits plus optional modifier bits. Any other bit fails,
// and so does a source above D3DTA_TFACTOR (3): 0x12, the texture complemented, passes, while
// 0x04, the specular colour, does not.
bool isSupportedArgument(uint32_t argument) {
    const uint32_t modifiers = D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE;
    return (argument & ~(D3DTA_SELECTMASK | modifiers)) == 0 &&
           (argument & D3DTA_SELECTMASK) <= D3DTA_TFACTOR;
}

// D3DTEXF_NONE is 0 and therefore fails; point, linear and anisotropic are 1 to 3.
bool isSupportedFilter(uint32_t filter) {
    return filter >= D3DTEXF_POINT && filter <= D3DTEXF_ANISOTROPIC;
}

// Copies the bytes instead of casting the pointer, because a stream offset can place a vertex at
// any address and a cast would break the alignment and aliasing rules. readFloat does the same.
uint32_t readUint32(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

float readFloat(const uint8_t* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// The names belong to the GL context, so it must still exist and be current here; ~Impl sees to
// that. The two samplers are generated together, so testing one covers both.
DeviceGlObjects::~DeviceGlObjects() {
    if (whiteTexture != 0) {
        gl.DeleteTextures(1, &whiteTexture);
    }
    if (sampler != 0) {
        gl.DeleteSamplers(1, &sampler);
        gl.DeleteSamplers(1, &nearestSampler);
    }
}

// The order matters: the context is made current first, resources detach while it still exists,
// then the device's own GL objects go, and the context is deleted last.
Direct3DDevice::Impl::~Impl() {
    makeCurrent();
    // Walks a copy, because a resource that leaves through detach() erases itself from the set,
    // which would invalidate an iterator over the original.
    const std::set<Direct3DResource*> remaining = resources;
    for (Direct3DResource* resource : remaining) {
        resource->detachFromDevice();
    }
    if (context) {
        // Has to precede SDL_GL_DeleteContext, since the destructor of these objects calls GL.
        glObjects.reset();
        SDL_GL_DeleteContext(context);
    }
    if (presentation.Windowed == false && sdlWindow) {
        SDL_SetWindowFullscreen(sdlWindow, 0);
    }
    // Takes back the size that applyPresentation stored in the window, since this device no longer
    // presents to it.
    if (window) {
        window->impl().presentedWidth = 0;
        window->impl().presentedHeight = 0;
    }
}

// Needs a current context. It must run before applyPresentation on a GL device, because that
// compares sizes with maxBackBufferSize and keeps its target in glObjects.
void Direct3DDevice::Impl::createGlObjects() {
    glObjects = std::make_unique<DeviceGlObjects>();
    glObjects->batch.create();
    // One opaque white texel, which applyPipeline binds when no texture is set. Multiplying by it
    // leaves a colour unchanged.
    const uint32_t white = 0xFFFFFFFF;
    gl.GenTextures(1, &glObjects->whiteTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, glObjects->whiteTexture);
    // Only level 0 exists; limiting the texture to it makes the texture complete whichever
    // minifying filter is used.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    gl.GenSamplers(1, &glObjects->sampler);
    gl.GenSamplers(1, &glObjects->nearestSampler);
    // These filters are set once and stay. applySampler changes only the wrap modes and border
    // colour of this sampler.
    gl.SamplerParameteri(glObjects->nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.SamplerParameteri(glObjects->nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.BindSampler(0, glObjects->sampler);
    // Mirrors the binding held by GL, so bindSamplerFor can skip a redundant call. Code that binds
    // another sampler to unit 0 has to update it too.
    glObjects->boundSampler = glObjects->sampler;
    gl.Disable(GL_DITHER);
    gl.Disable(GL_DEPTH_TEST);
    gl.PointSize(1.0f);
    gl.LineWidth(1.0f);
    GLint size = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // The lower bound of 1 keeps the limit usable as a size even if the query leaves 0 behind.
    maxTextureSize = static_cast<uint32_t>(std::max(size, 1));
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &size);
    maxBackBufferSize = static_cast<uint32_t>(std::max(size, 1));
}

// Does nothing without a context, so shared paths such as createTexture and ~Impl can call it on a
// headless device too.
void Direct3DDevice::Impl::makeCurrent() const {
    if (context) {
        SDL_GL_MakeCurrent(sdlWindow, context);
    }
}

// Makes the format, count and size checks of the GL path without a window. A zero width or height
// is replaced by the headless default, each on its own, in full-screen mode as well. The completed
// parameters go back to the caller, and a refused call leaves presentation as it was.
int32_t Direct3DDevice::Impl::applyHeadlessPresentation(D3DPRESENT_PARAMETERS& parameters) {
    if (!isSupportedBackBufferFormat(parameters.BackBufferFormat, parameters.Windowed) ||
        parameters.BackBufferCount > 1 || parameters.BackBufferWidth > maxBackBufferSize ||
        parameters.BackBufferHeight > maxBackBufferSize) {
        return D3DERR_INVALIDCALL;
    }
    parameters.BackBufferWidth = parameters.BackBufferWidth ? parameters.BackBufferWidth : HEADLESS_WIDTH;
    parameters.BackBufferHeight = parameters.BackBufferHeight ? parameters.BackBufferHeight : HEADLESS_HEIGHT;
    parameters.BackBufferCount = 1;
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    presentation = parameters;
    return D3D_OK;
}

// Counts each draw, both for this device and in the log, but stores details only while the log is
// recording. The position kept is that of the first vertex before any transform, with the world
// matrix beside it for whoever needs the placed position.
void Direct3DDevice::Impl::recordHeadlessDraw(D3DPRIMITIVETYPE type, uint32_t firstByte,
                                              uint32_t primitiveCount) {
    ++headlessDrawCalls;
    HeadlessDrawLog& log = headlessDrawLog();
    ++log.drawCalls;
    if (!log.bRecording) {
        return;
    }
    HeadlessDraw draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.texture = texture;
    draw.world = transform.get(D3DTS_WORLD);
    // Reading one whole vertex stays within the buffer: drawPrimitive has already checked the
    // range and turned away draws of zero primitives.
    const uint8_t* vertex = stream->bytes() + firstByte;
    draw.x = readFloat(vertex);
    draw.y = readFloat(vertex + 4);
    draw.z = readFloat(vertex + 8);
    draw.color = readUint32(vertex + 12);
    log.draws.push_back(draw);
}

// A clear goes into the same list as the draws, so the log keeps their relative order. Rectangles
// are not recorded.
void Direct3DDevice::Impl::recordHeadlessClear(D3DCOLOR color) {
    HeadlessDrawLog& log = headlessDrawLog();
    ++log.clears;
    if (log.bRecording) {
        HeadlessDraw clear;
        clear.bClear = true;
        clear.clearColor = color;
        log.draws.push_back(clear);
    }
}

// Works from the checks through the window mode and the size to the back buffer. presentation is
// assigned only after everything has succeeded, so a failed call leaves the recorded parameters
// unchanged. On success the caller's structure holds the values in force.
int32_t Direct3DDevice::Impl::applyPresentation(D3DPRESENT_PARAMETERS& parameters) {
    if (bHeadless) {
        return applyHeadlessPresentation(parameters);
    }
    const bool bWindowed = parameters.Windowed;
    int width = static_cast<int>(parameters.BackBufferWidth);
    int height = static_cast<int>(parameters.BackBufferHeight);
    // The sign is tested before the cast to unsigned, so a negative size cannot turn into a large
    // positive one.
    const auto isSizeValid = [this](int w, int h) {
        return w > 0 && h > 0 && static_cast<uint32_t>(std::max(w, h)) <= maxBackBufferSize;
    };
    // A count of 0 or 1 passes and both mean one back buffer. The sizes are compared while still
    // unsigned, so values too large for int are refused as well. A zero size is allowed only for a
    // window.
    if (!isSupportedBackBufferFormat(parameters.BackBufferFormat, bWindowed) ||
        parameters.BackBufferCount > 1 || parameters.BackBufferWidth > maxBackBufferSize ||
        parameters.BackBufferHeight > maxBackBufferSize || (!bWindowed && !isSizeValid(width, height))) {
        return D3DERR_INVALIDCALL;
    }
    if (!bWindowed) {
        window->impl().bFullScreenStyle = true;
        window->impl().coverDisplay();
    } else if (SDL_SetWindowFullscreen(sdlWindow, 0) != 0) {
        return D3DERR_NOTAVAILABLE;
    }
    // Each missing dimension is filled in separately: a request for 0 x 600 in a window of 800 x
    // 500 gives 800 x 600.
    if (bWindowed && (width == 0 || height == 0)) {
        int clientWidth = 0;
        int clientHeight = 0;
        SDL_GetWindowSize(sdlWindow, &clientWidth, &clientHeight);
        width = width ? width : clientWidth;
        height = height ? height : clientHeight;
    }
    // The check is repeated because the size may now come from the window, which can be empty or
    // larger than GL allows.
    if (!isSizeValid(width, height)) {
        return D3DERR_INVALIDCALL;
    }
    // Both the back buffer's GL objects and the swap interval apply to the current context, so it
    // has to be selected before either is touched.
    makeCurrent();
    if (!chooseBackBuffer(width, height, parameters.BackBufferFormat)) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    SDL_GL_SetSwapInterval(swapIntervalOf(parameters.PresentationInterval));
    parameters.BackBufferWidth = static_cast<uint32_t>(width);
    parameters.BackBufferHeight = static_cast<uint32_t>(height);
    parameters.BackBufferCount = 1;
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    presentation = parameters;
    window->impl().presentedWidth = width;
    window->impl().presentedHeight = height;
    return D3D_OK;
}

// Draws straight into the window when its drawable has exactly the requested size and the format
// has no alpha; otherwise an off-screen buffer is used and present() scales it. For instance, an
// 800 x 600 back buffer on a 1600 x 1200 drawable goes off screen. False means that the buffer
// could not be created.
bool Direct3DDevice::Impl::chooseBackBuffer(int width, int height, D3DFORMAT format) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    window->impl().drawableSize(drawableWidth, drawableHeight);
    BackBufferTarget& backBuffer = glObjects->backBuffer;
    if (drawableWidth == width && drawableHeight == height && format != D3DFMT_A8R8G8B8) {
        backBuffer.useDrawable(width, height);
        return true;
    }
    // present() asks again after each frame, so a buffer that still fits is kept instead of being
    // allocated anew.
    if (backBuffer.isOffScreen() && backBuffer.width == width && backBuffer.height == height) {
        return true;
    }
    return backBuffer.create(width, height);
}

// Takes the viewport and scissor from presentation, so it must follow a successful
// applyPresentation. The batch is not touched: reset() flushes before it comes here. The texture
// and stream pointers are not owned and are simply forgotten.
void Direct3DDevice::Impl::resetStates() {
    states = RenderStateTables();
    transform = ClipTransform();
    texture = nullptr;
    stream = nullptr;
    streamOffset = 0;
    streamStride = 0;
    viewport = D3DVIEWPORT9();
    viewport.Width = presentation.BackBufferWidth;
    viewport.Height = presentation.BackBufferHeight;
    scissor = {0, 0, static_cast<int32_t>(presentation.BackBufferWidth),
               static_cast<int32_t>(presentation.BackBufferHeight)};
    bInScene = false;
    // The GL state still reflects the old tables, so both flags force it to be set again at the
    // next flush.
    bPipelineStale = true;
    bSamplerStale = true;
    applyViewport();
}

// Only a loss counts here. A simulated D3DERR_DEVICENOTRESET does not, which is what lets reset()
// go ahead in that state.
bool Direct3DDevice::Impl::isLost() const {
    return simulatedLevel == D3DERR_DEVICELOST || (!presentation.Windowed && window && window->isMinimized());
}

// Has to be repeated whenever the viewport or the render target may have changed. The shader is
// told the size as well as GL.
void Direct3DDevice::Impl::applyViewport() {
    if (bHeadless) {
        return;
    }
    makeCurrent();
    // GL measures from the bottom edge, Direct3D from the top: with a height of 600, Y 100 and
    // Height 200 the viewport starts at 600 - 100 - 200 = 300.
    const GLint bottom = static_cast<GLint>(presentation.BackBufferHeight - viewport.Y - viewport.Height);
    glObjects->backBuffer.bind();
    gl.Viewport(static_cast<GLint>(viewport.X), bottom, static_cast<GLsizei>(viewport.Width),
                static_cast<GLsizei>(viewport.Height));
    glObjects->shader.setViewportSize(viewport.Width, viewport.Height);
}

// Copies the render states and the texture binding to GL. It expects the context to be current, as
// flush() arranges. The alpha comparison is set even when the test is off, because whether it is
// used is decided for each batch.
void Direct3DDevice::Impl::applyPipeline() {
    StageShader& shader = glObjects->shader;
    shader.setAlphaTest(states.renderState(D3DRS_ALPHAFUNC), states.renderState(D3DRS_ALPHAREF));
    if (states.renderState(D3DRS_ALPHABLENDENABLE) != 0) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(glBlendFactor(states.renderState(D3DRS_SRCBLEND)),
                     glBlendFactor(states.renderState(D3DRS_DESTBLEND)));
        gl.BlendEquation(glBlendEquationOf(states.renderState(D3DRS_BLENDOP)));
    } else {
        gl.Disable(GL_BLEND);
    }
    // Both draw the same picture, so a triangle turning clockwise on screen is clockwise in either;
    // Direct3D's front faces turn clockwise.
    const uint32_t cull = states.renderState(D3DRS_CULLMODE);
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        gl.Enable(GL_CULL_FACE);
        gl.FrontFace(GL_CW);
        // With clockwise as the front, counter-clockwise triangles are the back faces, so
        // D3DCULL_CCW removes GL_BACK.
        gl.CullFace(cull == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    } else {
        gl.Disable(GL_CULL_FACE);
    }
    GLint box[4] = {};
    if (states.renderState(D3DRS_SCISSORTESTENABLE) != 0) {
        gl.Enable(GL_SCISSOR_TEST);
        // The result can be ignored: an empty area gives a box without width or height, and GL
        // then discards every fragment, as an empty scissor should.
        scissorBox(scissor, box);
        gl.Scissor(box[0], box[1], box[2], box[3]);
    } else {
        gl.Disable(GL_SCISSOR_TEST);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture ? texture->glName() : glObjects->whiteTexture);
    bPipelineStale = false;
}

// Clips an area to the back buffer and converts it to GL's x, y, width and height, counted from
// the bottom. With a height of 600, y from 100 to 300 becomes y 300 and height 200. The result
// tells whether anything is left.
bool Direct3DDevice::Impl::scissorBox(const D3DRECT& area, GLint box[4]) const {
    const auto width = static_cast<int32_t>(presentation.BackBufferWidth);
    const auto height = static_cast<int32_t>(presentation.BackBufferHeight);
    const int32_t left = std::clamp(area.x1, 0, width);
    const int32_t top = std::clamp(area.y1, 0, height);
    // Using left as the lower bound turns an inverted area into an empty one instead of a negative
    // width, and keeps the bounds of std::clamp in order.
    const int32_t right = std::clamp(area.x2, left, width);
    const int32_t bottom = std::clamp(area.y2, top, height);
    box[0] = left;
    box[1] = height - bottom;
    box[2] = right - left;
    box[3] = bottom - top;
    return box[2] > 0 && box[3] > 0;
}

// Read while a draw is being queued, so the answer belongs to that draw and is passed on to the
// batch.
bool Direct3DDevice::Impl::isAlphaTestActive() const {
    return states.renderState(D3DRS_ALPHATESTENABLE) != 0 && !isAlphaTestRedundant();
}

// "Alpha above 0" under source-alpha blending: a fragment the test would drop has an 8-bit alpha of 0
// and adds less than half a step to any channel, so the target keeps its value either way and the
// per-pixel test can be left out.
bool Direct3DDevice::Impl::isAlphaTestRedundant() const {
    // All the conditions are needed. With a source factor of one, for example, a fragment of alpha
    // 0 would still add its colour, and dropping the test would change the picture. Only the low 8
    // bits of the reference count.
    return states.renderState(D3DRS_ALPHAFUNC) == D3DCMP_GREATER &&
           (states.renderState(D3DRS_ALPHAREF) & 0xFF) == 0 &&
           states.renderState(D3DRS_ALPHABLENDENABLE) != 0 &&
           states.renderState(D3DRS_SRCBLEND) == D3DBLEND_SRCALPHA &&
           states.renderState(D3DRS_DESTBLEND) == D3DBLEND_INVSRCALPHA &&
           states.renderState(D3DRS_BLENDOP) == D3DBLENDOP_ADD;
}

void Direct3DDevice::Impl::applySampler() {
    const ColorComponents border = componentsOf(states.samplerState(D3DSAMP_BORDERCOLOR));
    const float borderColor[] = {border.red, border.green, border.blue, border.alpha};
    // Wrapping and border colour apply to both samplers, so switching between them changes nothing
    // but the filter.
    for (const GLuint sampler : {glObjects->sampler, glObjects->nearestSampler}) {
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, glAddressMode(states.samplerState(D3DSAMP_ADDRESSU)));
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, glAddressMode(states.samplerState(D3DSAMP_ADDRESSV)));
        gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColor);
    }
    const GLuint sampler = glObjects->sampler;
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, glFilter(states.samplerState(D3DSAMP_MAGFILTER)));
    gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, glFilter(states.samplerState(D3DSAMP_MINFILTER)));
    bSamplerStale = false;
}

// A texel-exact batch samples at texel centres, where linear filtering would return the same
// texel, so the nearest sampler can stand in for the one the caller set up.
void Direct3DDevice::Impl::bindSamplerFor(const DrawBatch& batch) {
    const GLuint wanted = batch.isTexelExact() ? glObjects->nearestSampler : glObjects->sampler;
    if (glObjects->boundSampler != wanted) {
        gl.BindSampler(0, wanted);
        glObjects->boundSampler = wanted;
    }
}

// Must run before anything changes that the queued vertices still depend on: render states,
// sampler, texture, viewport or target. An empty batch costs nothing and leaves the stale flags
// set for the next one.
void Direct3DDevice::Impl::flush() {
    if (bHeadless || glObjects->batch.isEmpty()) {
        return;
    }
    makeCurrent();
    glObjects->backBuffer.bind();
    if (bPipelineStale) {
        applyPipeline();
    }
    if (bSamplerStale) {
        applySampler();
    }
    bindSamplerFor(glObjects->batch);
    submitRectanglesBefore(glObjects->batch);
    if (glObjects->shader.use(glObjects->batch.setup(), glObjects->batch.needsAlphaTest())) {
        glObjects->batch.draw();
    } else {
        // Without a usable shader the vertices are thrown away, so they do not come back in a
        // later flush under different state.
        glObjects->batch.drop();
    }
}

// Called just before a batch is drawn. The first batch that is not screen aligned, after at least
// one that is, sends the earlier work to the driver, once per frame. For aligned, aligned,
// rotated, aligned, rotated, the one glFlush comes before the third batch. present() clears both
// flags.
void Direct3DDevice::Impl::submitRectanglesBefore(const DrawBatch& batch) {
    if (batch.isScreenAligned()) {
        bRectanglesQueued = true;
    } else if (bRectanglesQueued && !bRectanglesSubmitted) {
        // glFlush starts the commands issued so far without waiting for them to finish.
        gl.Flush();
        ++glObjects->submissions;
        bRectanglesSubmitted = true;
    }
}

// The batch reads the bound texture only when it is drawn, so call this before changing the
// texture's contents. A null candidate matches nothing, even when no texture is bound.
void Direct3DDevice::Impl::flushIfDrawing(const Direct3DTexture* candidate) {
    if (candidate != nullptr && candidate == texture) {
        flush();
    }
}

// Turns one draw into batch vertices. Position, stage settings and texture factor are copied into
// each vertex here, which is why setTransform and setTextureStageState need no flush. The caller
// has checked that vertexCount vertices lie within the stream from firstByte on.
void Direct3DDevice::Impl::queueVertices(D3DPRIMITIVETYPE type, uint32_t firstByte, uint32_t vertexCount,
                                         uint32_t primitiveCount) {
    const uint32_t factor = states.renderState(D3DRS_TEXTUREFACTOR);
    const auto stage = [this](uint32_t operation, uint32_t arg1, uint32_t arg2) {
        return std::array<uint8_t, 4>{static_cast<uint8_t>(states.stageState(operation)),
                                      static_cast<uint8_t>(states.stageState(arg1)),
                                      static_cast<uint8_t>(states.stageState(arg2)), 0};
    };
    const auto colorStage = stage(D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2);
    const auto alphaStage = stage(D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2);
    const StageSetup setup =
        StageShader::setupOf(colorStage.data(), alphaStage.data(), factor, texture != nullptr);
    bool bAlphaTest = isAlphaTestActive();
    // Every pixel of a draw in the factor's colour has the factor's alpha: the test is decided here.
    if (bAlphaTest && setup == StageSetup::Factor) {
        // A failing comparison hides the whole draw, so nothing is queued; a passing one removes
        // the per-pixel test. With a factor of 0x40FFFFFF, the alpha compared is 0x40.
        if (!StageShader::passesAlphaTest(states.renderState(D3DRS_ALPHAFUNC),
                                          states.renderState(D3DRS_ALPHAREF), factor >> 24)) {
            return;
        }
        bAlphaTest = false;
    }
    DrawBatch& batch = glObjects->batch;
    const BatchMode mode = batchModeOf(type);
    // A batch holds one mode, so a change from triangles to lines, for instance, first draws what
    // is waiting.
    if (!batch.accepts(mode)) {
        flush();
    }
    if (batch.isEmpty()) {
        batch.begin(mode);
    }
    // A member serves as scratch space, so its memory is reused from draw to draw.
    transformed.resize(vertexCount);
    const uint8_t* source = stream->bytes() + firstByte;
    for (uint32_t i = 0; i < vertexCount; ++i, source += RYX_VERTEX_SIZE) {
        const ClipPosition p =
            transform.apply(readFloat(source), readFloat(source + 4), readFloat(source + 8));
        BatchVertex& vertex = transformed[i];
        // Texture coordinates come from bytes 16 and 20 and the colour from byte 12, matching
        // RYX_VERTEX_FVF.
        vertex = {
            p.x,    p.y, p.z, p.w, readFloat(source + 16), readFloat(source + 20), readUint32(source + 12),
            factor, {},  {}};
        std::copy(colorStage.begin(), colorStage.end(), vertex.colorStage);
        std::copy(alphaStage.begin(), alphaStage.end(), vertex.alphaStage);
    }
    // Has to come before the texel and alignment tests below, which look at the divided positions.
    divideByCommonW(transformed);
    // An untextured draw counts as exact because no filter can affect it. Lines with a texture
    // never do.
    const bool bTexelExact =
        texture == nullptr ||
        (mode == BatchMode::Triangles &&
         areTexelsOnPixelCentres(transformed, viewport, texture->getWidth(), texture->getHeight()));
    // Fills order with indices into transformed, so a vertex shared by several primitives is
    // transformed once and added as often as order names it.
    assemblePrimitives(type, primitiveCount, order);
    batch.noteSetup(setup, bAlphaTest, bTexelExact,
                    mode == BatchMode::Triangles && areScreenAlignedTriangles(transformed, order));
    for (const uint32_t index : order) {
        batch.add(transformed[index]);
    }
    // Drawn at once, because a second strip appended to this one would be joined to it by an
    // unwanted line.
    if (mode == BatchMode::LineStrip) {
        flush();
    }
}

Direct3DDevice::Direct3DDevice(std::unique_ptr<Impl> impl) : pImpl(std::move(impl)) {}

Direct3DDevice::~Direct3DDevice() = default;

// A simulated level takes precedence. Otherwise a minimised full-screen window reports a lost
// device and sets the pending flag, so once the window is restored the answer is
// D3DERR_DEVICENOTRESET until reset() succeeds. The flag is set here, so it depends on the caller
// polling.
int32_t Direct3DDevice::testCooperativeLevel() {
    if (pImpl->simulatedLevel != D3D_OK) {
        return pImpl->simulatedLevel;
    }
    if (!pImpl->presentation.Windowed && pImpl->window && pImpl->window->isMinimized()) {
        pImpl->bPresentationChangePending = true;
        return D3DERR_DEVICELOST;
    }
    return pImpl->bPresentationChangePending ? D3DERR_DEVICENOTRESET : D3D_OK;
}

int32_t Direct3DDevice::reset(D3DPRESENT_PARAMETERS& parameters) {
    if (pImpl->isLost()) {
        return D3DERR_DEVICELOST;
    }
    // Vertices queued so far belong to the old back buffer and states, so they are drawn before
    // either changes.
    pImpl->flush();
    const int32_t result = pImpl->applyPresentation(parameters);
    if (FAILED(result)) {
        return result;
    }
    // Runs only after success; a refused reset keeps the current states and the pending flag.
    pImpl->resetStates();
    pImpl->bPresentationChangePending = false;
    pImpl->simulatedLevel = D3D_OK;
    return D3D_OK;
}

int32_t Direct3DDevice::present() {
    // Happens even for a lost device, so the batch does not grow or carry over into a later frame.
    pImpl->flush();
    if (pImpl->isLost()) {
        return D3DERR_DEVICELOST;
    }
    if (pImpl->bHeadless) {
        ++headlessDrawLog().presents;
        return D3D_OK;
    }
    pImpl->makeCurrent();
    BackBufferTarget& backBuffer = pImpl->glObjects->backBuffer;
    if (backBuffer.isOffScreen()) {
        int width = 0;
        int height = 0;
        pImpl->window->impl().drawableSize(width, height);
        // Scales the off-screen picture to the drawable's present size, which can differ from the
        // back buffer's.
        backBuffer.copyToDrawable(PresentationScale::fit(backBuffer.width, backBuffer.height, width, height),
                                  width, height);
    }
    SDL_GL_SwapWindow(pImpl->sdlWindow);
    pImpl->bPipelineStale = true;
    // The next frame may again submit its rectangles early once.
    pImpl->bRectanglesQueued = false;
    pImpl->bRectanglesSubmitted = false;
    // The window may have changed size since the last frame. Without memory for an off-screen buffer the
    // frames go to the drawable as they are.
    const D3DPRESENT_PARAMETERS& presented = pImpl->presentation;
    if (!pImpl->chooseBackBuffer(static_cast<int>(presented.BackBufferWidth),
                                 static_cast<int>(presented.BackBufferHeight), presented.BackBufferFormat)) {
        backBuffer.useDrawable(backBuffer.width, backBuffer.height);
    }
    // Needed after the copy and the possible change of target, since both affect what is bound and
    // which viewport applies.
    pImpl->applyViewport();
    return D3D_OK;
}

// Scenes do not nest: a second call before endScene fails and leaves the open scene as it is.
int32_t Direct3DDevice::beginScene() {
    if (pImpl->bInScene) {
        return D3DERR_INVALIDCALL;
    }
    pImpl->bInScene = true;
    return D3D_OK;
}

int32_t Direct3DDevice::endScene() {
    if (!pImpl->bInScene) {
        return D3DERR_INVALIDCALL;
    }
    pImpl->flush();
    pImpl->bInScene = false;
    return D3D_OK;
}

// Clears colour only; the depth and stencil values are ignored, and asking for either buffer
// fails. The area is the viewport, cut by the scissor if that is enabled, and then by each
// rectangle. Without rectangles the whole area is cleared.
int32_t Direct3DDevice::clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float,
                              uint32_t) {
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 || (count > 0 && rects == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    if ((flags & D3DCLEAR_TARGET) == 0) {
        return D3D_OK;
    }
    if (pImpl->bHeadless) {
        pImpl->recordHeadlessClear(color);
        return D3D_OK;
    }
    // Earlier draws must reach the target before the clear, or they would appear on top of it.
    pImpl->flush();
    pImpl->makeCurrent();
    pImpl->glObjects->backBuffer.bind();
    const D3DVIEWPORT9& view = pImpl->viewport;
    D3DRECT whole{static_cast<int32_t>(view.X), static_cast<int32_t>(view.Y),
                  static_cast<int32_t>(view.X + view.Width), static_cast<int32_t>(view.Y + view.Height)};
    if (pImpl->states.renderState(D3DRS_SCISSORTESTENABLE) != 0) {
        const D3DRECT& cut = pImpl->scissor;
        // Areas that do not overlap give an inverted rectangle here; the test in the loop then
        // skips it.
        whole = {std::max(whole.x1, cut.x1), std::max(whole.y1, cut.y1), std::min(whole.x2, cut.x2),
                 std::min(whole.y2, cut.y2)};
    }
    const ColorComponents components = componentsOf(color);
    gl.ClearColor(components.red, components.green, components.blue, components.alpha);
    // glClear ignores the viewport but respects the scissor, so each rectangle is applied as a
    // scissor box.
    gl.Enable(GL_SCISSOR_TEST);
    const int32_t backBufferHeight = static_cast<int32_t>(pImpl->presentation.BackBufferHeight);
    // A count of zero still makes one pass, with the whole area as its rectangle.
    for (uint32_t i = 0; i < std::max(count, 1u); ++i) {
        const D3DRECT area = count == 0 ? whole : rects[i];
        const int32_t left = std::max(area.x1, whole.x1);
        const int32_t top = std::max(area.y1, whole.y1);
        const int32_t right = std::min(area.x2, whole.x2);
        const int32_t bottom = std::min(area.y2, whole.y2);
        if (left < right && top < bottom) {
            // The y axis is flipped: with a height of 600, a rectangle ending at 200 from the top
            // starts at 400 from the bottom.
            gl.Scissor(left, backBufferHeight - bottom, right - left, bottom - top);
            gl.Clear(GL_COLOR_BUFFER_BIT);
        }
    }
    gl.Disable(GL_SCISSOR_TEST);
    // The scissor settings of the render states were overwritten, so the next flush has to restore
    // them.
    pImpl->bPipelineStale = true;
    return D3D_OK;
}

int32_t Direct3DDevice::setViewport(const D3DVIEWPORT9& viewport) {
    // The sums are formed in 64 bits so that they cannot wrap: X 0xFFFFFFFF with Width 2 gives
    // 4294967297 and is refused, where 32 bits would give 1.
    const uint64_t right = static_cast<uint64_t>(viewport.X) + viewport.Width;
    const uint64_t bottom = static_cast<uint64_t>(viewport.Y) + viewport.Height;
    if (viewport.Width == 0 || viewport.Height == 0 || right > pImpl->presentation.BackBufferWidth ||
        bottom > pImpl->presentation.BackBufferHeight) {
        return D3DERR_INVALIDCALL;
    }
    pImpl->flush();
    pImpl->viewport = viewport;
    pImpl->applyViewport();
    return D3D_OK;
}

int32_t Direct3DDevice::getViewport(D3DVIEWPORT9& viewport) const {
    viewport = pImpl->viewport;
    return D3D_OK;
}

// An inverted rectangle is refused, while an empty one or one reaching outside the back buffer is
// kept as given; scissorBox clips it when it is used.
int32_t Direct3DDevice::setScissorRect(const D3DRECT& rect) {
    if (rect.x1 > rect.x2 || rect.y1 > rect.y2) {
        return D3DERR_INVALIDCALL;
    }
    const D3DRECT& current = pImpl->scissor;
    if (rect.x1 != current.x1 || rect.y1 != current.y1 || rect.x2 != current.x2 || rect.y2 != current.y2) {
        // With the test disabled the queued vertices do not depend on the rectangle, so they can
        // stay in the batch.
        if (pImpl->states.renderState(D3DRS_SCISSORTESTENABLE) != 0) {
            pImpl->flush();
        }
        pImpl->scissor = rect;
        pImpl->bPipelineStale = true;
    }
    return D3D_OK;
}

int32_t Direct3DDevice::getScissorRect(D3DRECT& rect) const {
    rect = pImpl->scissor;
    return D3D_OK;
}

// No flush is needed, because queued vertices have already been transformed with the matrices of
// their time.
int32_t Direct3DDevice::setTransform(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX& matrix) {
    if (!pImpl->transform.isValidType(type)) {
        return D3DERR_INVALIDCALL;
    }
    pImpl->transform.set(type, matrix);
    return D3D_OK;
}

int32_t Direct3DDevice::getTransform(D3DTRANSFORMSTATETYPE type, D3DXMATRIX& matrix) const {
    if (!pImpl->transform.isValidType(type)) {
        return D3DERR_INVALIDCALL;
    }
    matrix = pImpl->transform.get(type);
    return D3D_OK;
}

int32_t Direct3DDevice::setRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    if (!RenderStateTables::isValidRenderState(state)) {
        return D3DERR_INVALIDCALL;
    }
    // Setting the same value again keeps the batch together. The flush comes before the new value
    // is stored, because applyPipeline reads the table and would otherwise draw old vertices with
    // the new state.
    if (pImpl->states.renderState(state) != value && RenderStateTables::isPipelineRenderState(state)) {
        pImpl->flush();
        pImpl->bPipelineStale = true;
    }
    pImpl->states.setRenderState(state, value);
    return D3D_OK;
}

int32_t Direct3DDevice::getRenderState(D3DRENDERSTATETYPE state, uint32_t& value) const {
    if (!RenderStateTables::isValidRenderState(state)) {
        return D3DERR_INVALIDCALL;
    }
    value = pImpl->states.renderState(state);
    return D3D_OK;
}

// Only stage 0 exists. Its settings travel with each vertex, so a change leaves the batch alone;
// validateDevice, not this method, judges whether a value is supported.
int32_t Direct3DDevice::setTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
    if (stage != 0 || !RenderStateTables::isValidStageState(type)) {
        return D3DERR_INVALIDCALL;
    }
    pImpl->states.setStageState(type, value);
    return D3D_OK;
}

int32_t Direct3DDevice::getTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                             uint32_t& value) const {
    if (stage != 0 || !RenderStateTables::isValidStageState(type)) {
        return D3DERR_INVALIDCALL;
    }
    value = pImpl->states.stageState(type);
    return D3D_OK;
}

int32_t Direct3DDevice::setSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
    if (sampler != 0 || !RenderStateTables::isValidSamplerState(type)) {
        return D3DERR_INVALIDCALL;
    }
    if (pImpl->states.samplerState(type) != value) {
        // applySampler reads the table during the flush, so the old value must still be there.
        pImpl->flush();
        pImpl->bSamplerStale = true;
    }
    pImpl->states.setSamplerState(type, value);
    return D3D_OK;
}

int32_t Direct3DDevice::getSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t& value) const {
    if (sampler != 0 || !RenderStateTables::isValidSamplerState(type)) {
        return D3DERR_INVALIDCALL;
    }
    value = pImpl->states.samplerState(type);
    return D3D_OK;
}

// Any format is stored; drawPrimitive refuses to draw unless it is RYX_VERTEX_FVF.
int32_t Direct3DDevice::setFVF(uint32_t fvf) {
    pImpl->states.fvf = fvf;
    return D3D_OK;
}

int32_t Direct3DDevice::getFVF(uint32_t& fvf) const {
    fvf = pImpl->states.fvf;
    return D3D_OK;
}

// Accepts only stage 0 and a texture of this device; null removes the texture. The pointer is not
// owned, and detach() clears it when the texture leaves.
int32_t Direct3DDevice::setTexture(uint32_t stage, Direct3DTexture* texture) {
    if (stage != 0 || (texture != nullptr && texture->device() != this)) {
        return D3DERR_INVALIDCALL;
    }
    if (texture != pImpl->texture) {
        pImpl->flush();
        pImpl->texture = texture;
        pImpl->bPipelineStale = true;
    }
    return D3D_OK;
}

// Needs no flush, since vertices are copied out of the buffer as they are queued. The offset and
// stride are checked when drawing.
int32_t Direct3DDevice::setStreamSource(uint32_t stream, Direct3DVertexBuffer* buffer, uint32_t offset,
                                        uint32_t stride) {
    if (stream != 0 || (buffer != nullptr && buffer->device() != this)) {
        return D3DERR_INVALIDCALL;
    }
    pImpl->stream = buffer;
    pImpl->streamOffset = offset;
    pImpl->streamStride = stride;
    return D3D_OK;
}

// Refuses a draw without a stream, with another vertex layout or beyond the end of the buffer, so
// the code behind it can read without further checks. Zero primitives succeed and do nothing.
int32_t Direct3DDevice::drawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) {
    uint32_t vertexCount = 0;
    if (!pImpl->stream || pImpl->states.fvf != RYX_VERTEX_FVF || pImpl->streamStride != RYX_VERTEX_SIZE ||
        !primitiveVertexCount(type, primitiveCount, vertexCount)) {
        return D3DERR_INVALIDCALL;
    }
    if (primitiveCount == 0) {
        return D3D_OK;
    }
    // Computed in 64 bits, because 200000000 vertices of 24 bytes already exceed 32 bits. With
    // offset 48 and start vertex 2 the draw begins at byte 96, and three vertices end at 168,
    // which the buffer's length must reach.
    const uint64_t firstByte = pImpl->streamOffset + static_cast<uint64_t>(startVertex) * RYX_VERTEX_SIZE;
    if (firstByte + static_cast<uint64_t>(vertexCount) * RYX_VERTEX_SIZE > pImpl->stream->length()) {
        return D3DERR_INVALIDCALL;
    }
    if (pImpl->bHeadless) {
        pImpl->recordHeadlessDraw(type, static_cast<uint32_t>(firstByte), primitiveCount);
        return D3D_OK;
    }
    pImpl->queueVertices(type, static_cast<uint32_t>(firstByte), vertexCount, primitiveCount);
    return D3D_OK;
}

// The caller owns the new buffer. On failure the pointer passed in is left as it was.
int32_t Direct3DDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                           std::unique_ptr<Direct3DVertexBuffer>& buffer) {
    if (length == 0) {
        return D3DERR_INVALIDCALL;
    }
    buffer = std::make_unique<Direct3DVertexBuffer>(this, length, usage, fvf, pool);
    return D3D_OK;
}

// Levels 0 and 1 both give a single level. A size above the GL limit is reduced without an error,
// each side separately: with a limit of 4096, a request for 8192 x 512 becomes 4096 x 512, so the
// proportions can change.
int32_t Direct3DDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                      D3DFORMAT format, D3DPOOL pool,
                                      std::unique_ptr<Direct3DTexture>& texture) {
    if (width == 0 || height == 0 || levels > 1) {
        return D3DERR_INVALIDCALL;
    }
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) {
        return D3DERR_NOTAVAILABLE;
    }
    pImpl->makeCurrent();
    texture = std::make_unique<Direct3DTexture>(this, std::min(width, pImpl->maxTextureSize),
                                                std::min(height, pImpl->maxTextureSize), usage, format, pool);
    return D3D_OK;
}

// Reports the first unsupported setting it meets, colour before alpha before filters, and passes
// stays 0 in that case. Anything supported takes a single pass.
int32_t Direct3DDevice::validateDevice(uint32_t& passes) const {
    const RenderStateTables& states = pImpl->states;
    passes = 0;
    if (!isSupportedOperation(states.stageState(D3DTSS_COLOROP))) {
        return D3DERR_UNSUPPORTEDCOLOROPERATION;
    }
    if (!isSupportedArgument(states.stageState(D3DTSS_COLORARG1)) ||
        !isSupportedArgument(states.stageState(D3DTSS_COLORARG2))) {
        return D3DERR_UNSUPPORTEDCOLORARG;
    }
    if (!isSupportedOperation(states.stageState(D3DTSS_ALPHAOP))) {
        return D3DERR_UNSUPPORTEDALPHAOPERATION;
    }
    if (!isSupportedArgument(states.stageState(D3DTSS_ALPHAARG1)) ||
        !isSupportedArgument(states.stageState(D3DTSS_ALPHAARG2))) {
        return D3DERR_UNSUPPORTEDALPHAARG;
    }
    if (!isSupportedFilter(states.samplerState(D3DSAMP_MAGFILTER)) ||
        !isSupportedFilter(states.samplerState(D3DSAMP_MINFILTER))) {
        return D3DERR_UNSUPPORTEDTEXTUREFILTER;
    }
    passes = 1;
    return D3D_OK;
}

uint32_t Direct3DDevice::getAvailableTextureMem() const {
    // Textures live in the memory GL shares with the system; report what is free, in whole megabytes.
    MemoryStatus status;
    getMemoryStatus(status);
    const uint64_t available = std::min<uint64_t>(status.availPhys, LARGEST_REPORTED_MEMORY);
    // The division drops the remainder, so two and a half megabytes are reported as two.
    return static_cast<uint32_t>(available / MEGABYTE * MEGABYTE);
}

// A gamma ramp acts on the whole display, so it is ignored while the device shares the screen in a
// window.
void Direct3DDevice::setGammaRamp(uint32_t, uint32_t, const D3DGAMMARAMP& ramp) {
    if (!pImpl->presentation.Windowed && pImpl->sdlWindow) {
        SDL_SetWindowGammaRamp(pImpl->sdlWindow, ramp.red, ramp.green, ramp.blue);
    }
}

// pitch is in bytes and must hold at least four per pixel. The caller has to provide pitch times
// height bytes, as the size of the destination is not known here.
int32_t Direct3DDevice::readBackBuffer(void* destination, uint32_t pitch) {
    if (pImpl->bHeadless) {
        const D3DPRESENT_PARAMETERS& size = pImpl->presentation;
        if (destination == nullptr || pitch < size.BackBufferWidth * 4) {
            return D3DERR_INVALIDCALL;
        }
        // Nothing was drawn: the frame reads as opaque black.
        for (uint32_t row = 0; row < size.BackBufferHeight; ++row) {
            auto* pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(destination) + row * pitch);
            std::fill_n(pixels, size.BackBufferWidth, 0xFF000000u);
        }
        return D3D_OK;
    }
    const BackBufferTarget& backBuffer = pImpl->glObjects->backBuffer;
    if (destination == nullptr || pitch < static_cast<uint32_t>(backBuffer.width) * 4) {
        return D3DERR_INVALIDCALL;
    }
    // Queued draws belong to the picture being read, so they have to reach the buffer first.
    pImpl->flush();
    pImpl->makeCurrent();
    backBuffer.read(destination, pitch);
    return D3D_OK;
}

// Copies without scaling: the source must be non-empty and inside the back buffer, and the texture
// at least as large. The negative check comes before the casts to unsigned. Invalid arguments are
// reported before the lack of a GL texture.
int32_t Direct3DDevice::copyBackBuffer(const D3DRECT& source, Direct3DTexture& destination) {
    const D3DPRESENT_PARAMETERS& size = pImpl->presentation;
    const bool bInside = source.x1 >= 0 && source.y1 >= 0 && source.x1 < source.x2 && source.y1 < source.y2 &&
                         static_cast<uint32_t>(source.x2) <= size.BackBufferWidth &&
                         static_cast<uint32_t>(source.y2) <= size.BackBufferHeight;
    if (!bInside || static_cast<uint32_t>(source.x2 - source.x1) > destination.getWidth() ||
        static_cast<uint32_t>(source.y2 - source.y1) > destination.getHeight()) {
        return D3DERR_INVALIDCALL;
    }
    if (pImpl->bHeadless || destination.glName() == 0) {
        return D3DERR_NOTAVAILABLE;
    }
    pImpl->flush();
    pImpl->makeCurrent();
    pImpl->glObjects->backBuffer.copyToTexture(source.x1, source.y1, source.x2, source.y2,
                                               destination.glName());
    // Makes the next flush bind its texture and set its states again after the copy.
    pImpl->bPipelineStale = true;
    return D3D_OK;
}

const D3DPRESENT_PARAMETERS& Direct3DDevice::getPresentParameters() const {
    return pImpl->presentation;
}

// D3D_OK ends the simulation. While D3DERR_DEVICELOST is set reset() is refused, so a test has to
// move to another value, such as D3DERR_DEVICENOTRESET, before resetting.
void Direct3DDevice::simulateCooperativeLevel(int32_t result) {
    pImpl->simulatedLevel = result;
}

// A headless device counts every logged drawPrimitive, while a GL device returns its batch's
// counter, so the two are not comparable when draws are merged.
uint32_t Direct3DDevice::getDrawCallCount() const {
    if (pImpl->bHeadless) {
        return static_cast<uint32_t>(pImpl->headlessDrawCalls);
    }
    return pImpl->glObjects->batch.drawCalls;
}

// Counts the glFlush calls made by submitRectanglesBefore, at most one per frame.
uint32_t Direct3DDevice::getEarlySubmissionCount() const {
    return pImpl->bHeadless ? 0 : pImpl->glObjects->submissions;
}

// The set holds plain pointers without owning them; ~Impl uses it to detach whatever is still
// registered.
void Direct3DDevice::attach(Direct3DResource* resource) {
    pImpl->resources.insert(resource);
}

// Also unbinds the resource, so that no later draw follows a pointer to something already
// destroyed. The casts to the common base make the addresses comparable.
void Direct3DDevice::detach(Direct3DResource* resource) {
    pImpl->resources.erase(resource);
    if (static_cast<Direct3DResource*>(pImpl->texture) == resource) {
        pImpl->texture = nullptr;
        pImpl->bPipelineStale = true;
    }
    if (static_cast<Direct3DResource*>(pImpl->stream) == resource) {
        pImpl->stream = nullptr;
    }
}

} // namespace platform
