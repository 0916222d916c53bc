/*
 * Stands in for the Direct3D 9 adapter: it describes one display and its driver, and creates
 * devices. On creation it starts SDL video and asks a temporary context about the driver; the
 * answers feed the identifier and the capabilities and decide whether a device can be made at all.
 * The probing context is then handed to the first device. On the headless platform no SDL video
 * exists, fixed facts replace the probe, and the absent video object is what later calls go by.
 */
#include "ryx/platform/Direct3D.h"
#include "ryx/platform/Headless.h"

#include "../sdl/SdlVideo.h"
#include "../sdl/WindowImpl.h"
#include "DeviceImpl.h"
#include "GlFunctions.h"
#include "ryx/platform/ResultCodes.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t PRIMARY_DISPLAY = 0;
constexpr uint32_t HEADLESS_REFRESH_RATE = 60;
constexpr uint32_t HEADLESS_MAX_TEXTURE_SIZE = 4096;

// What a GL context told about the driver.
struct DriverFacts {
    // Gates getDeviceCaps and createDevice; the texts and the size below mean something only when
    // it is set.
    bool bAvailable = false;
    std::string vendor;
    std::string renderer;
    std::string version;
    uint32_t maxTextureSize = 0;
};

// A null answer from GL becomes an empty text, since a std::string cannot be built from null.
std::string glText(PFNGLGETSTRINGPROC getString, GLenum name) {
    const auto* text = reinterpret_cast<const char*>(getString(name));
    return text ? text : "";
}

// Asks a new context, made on a hidden window of its own, about the driver. The context outlives that
// window (windows of the video system's one pixel format can use it) and goes to the caller: null when the
// driver could not be asked.
DriverFacts probeDriver(SDL_GLContext& context) {
    DriverFacts facts;
    context = nullptr;
    // GL answers questions only with a current context, and a context needs a window to be made
    // on.
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        return facts;
    }
    context = SDL_GL_CreateContext(window);
    if (context) {
        // Fetched directly through SDL, because the shared function table is loaded later, in
        // createDevice.
        const auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
        const auto getIntegerv =
            reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
        if (getString && getIntegerv) {
            facts.bAvailable = true;
            facts.vendor = glText(getString, GL_VENDOR);
            facts.renderer = glText(getString, GL_RENDERER);
            facts.version = glText(getString, GL_VERSION);
            GLint size = 0;
            getIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            // The size starts at 0 and is raised to at least 1, so a query that wrote nothing
            // still gives a usable unsigned limit.
            facts.maxTextureSize = static_cast<uint32_t>(std::max(size, 1));
        } else {
            // Keeps the two results in step: a context is handed out only together with available
            // facts.
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
    }
    SDL_DestroyWindow(window);
    return facts;
}

// A context current on the window: the spare one when it can draw there, else a new one; null when none
// can be made.
SDL_GLContext currentContextFor(SDL_Window* window, SDL_GLContext spare) {
    // Takes ownership of the spare context: it is either returned or deleted here, so the caller
    // must not use its old handle again.
    if (spare && SDL_GL_MakeCurrent(window, spare) == 0) {
        return spare;
    }
    if (spare) {
        SDL_GL_DeleteContext(spare);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Creating a context does not by itself prove it can be made current on the window, hence the
    // second check.
    if (context && SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return context;
}

D3DFORMAT formatOf(Uint32 sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB888:
        return D3DFMT_X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888:
        return D3DFMT_A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
        return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
        return D3DFMT_X1R5G5B5;
    // modesOf drops such modes, while the desktop mode is reported with the unknown format as it
    // is.
    default:
        return D3DFMT_UNKNOWN;
    }
}

D3DDISPLAYMODE displayModeOf(const SDL_DisplayMode& mode) {
    D3DDISPLAYMODE result;
    // Negative values are cut to 0 before the cast, which would otherwise turn them into huge
    // unsigned numbers.
    result.Width = static_cast<uint32_t>(std::max(mode.w, 0));
    result.Height = static_cast<uint32_t>(std::max(mode.h, 0));
    result.RefreshRate = static_cast<uint32_t>(std::max(mode.refresh_rate, 0));
    result.Format = formatOf(mode.format);
    return result;
}

// The headless adapter's one mode.
D3DDISPLAYMODE headlessMode() {
    D3DDISPLAYMODE mode;
    mode.Width = HEADLESS_WIDTH;
    mode.Height = HEADLESS_HEIGHT;
    mode.RefreshRate = HEADLESS_REFRESH_RATE;
    mode.Format = D3DFMT_X8R8G8B8;
    return mode;
}

// The display's modes of that format, smallest first; size 0 and unknown formats left out.
std::vector<D3DDISPLAYMODE> modesOf(D3DFORMAT format) {
    // The list is built anew on every call, so the count and the indices used for enumeration
    // agree as long as the display's modes and the format stay the same.
    std::vector<D3DDISPLAYMODE> modes;
    if (isHeadlessPlatform()) {
        if (format == D3DFMT_X8R8G8B8) {
            modes.push_back(headlessMode());
        }
        return modes;
    }
    // An error gives a negative count, which skips the loop and yields an empty list.
    const int count = SDL_GetNumDisplayModes(PRIMARY_DISPLAY);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(PRIMARY_DISPLAY, i, &mode) != 0) {
            continue;
        }
        const D3DDISPLAYMODE converted = displayModeOf(mode);
        if (converted.Width > 0 && converted.Height > 0 && converted.Format != D3DFMT_UNKNOWN &&
            converted.Format == format) {
            modes.push_back(converted);
        }
    }
    // Orders by width, then height, then refresh rate; modes equal in all three keep SDL's order.
    std::stable_sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return a.Width != b.Width     ? a.Width < b.Width
               : a.Height != b.Height ? a.Height < b.Height
                                      : a.RefreshRate < b.RefreshRate;
    });
    return modes;
}

// Up to four numbers of a version text, in order ("4.5 (Core Profile) Mesa 22.3.6" gives 4, 5, 22, 3).
std::vector<uint32_t> versionNumbers(const std::string& text) {
    std::vector<uint32_t> numbers;
    uint32_t value = 0;
    bool bInNumber = false;
    // The added space ends a number that stands at the very end of the text.
    for (const char c : text + " ") {
        if (c >= '0' && c <= '9') {
            // Capped at 16 bits because getAdapterIdentifier packs two numbers into one 32-bit
            // word. The cap also keeps value * 10 from overflowing on long digit runs.
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), 0xFFFF);
            bInNumber = true;
        } else if (bInNumber) {
            numbers.push_back(value);
            value = 0;
            bInNumber = false;
            if (numbers.size() == 4) {
                break;
            }
        }
    }
    // Missing numbers become 0: "4.6" gives 4, 6, 0, 0.
    numbers.resize(4, 0);
    return numbers;
}

// A stable identifier made from the driver's texts (FNV-1a over them).
D3DGUID identifierOf(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    D3DGUID guid;
    uint8_t bytes[16];
    // The second pass goes on from the first pass's hash instead of starting over, which stretches
    // a 64-bit hash to the 16 bytes a GUID needs.
    for (int part = 0; part < 2; ++part) {
        for (const char c : text) {
            hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
        }
        for (int i = 0; i < 8; ++i) {
            // Bytes are taken from the lowest up by shifting, so the identifier does not depend on
            // the machine's byte order.
            bytes[part * 8 + i] = static_cast<uint8_t>(hash >> (8 * i));
        }
    }
    // The top byte is widened to unsigned before its shift, as shifting it as an int could reach
    // the sign bit.
    guid.Data1 = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    guid.Data2 = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
    guid.Data3 = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    std::copy(bytes + 8, bytes + 16, guid.Data4);
    return guid;
}

void fillCaps(D3DCAPS9& caps, uint32_t maxTextureSize) {
    // Starts from a fresh structure, so nothing the caller had in it survives.
    caps = D3DCAPS9();
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                                 D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE |
                                 D3DPRESENT_INTERVAL_FOUR;
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                   D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                   D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                   D3DDEVCAPS_HWRASTERIZATION;
    caps.PrimitiveMiscCaps =
        D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_BLENDOP;
    caps.RasterCaps = D3DPRASTERCAPS_COLORPERSPECTIVE;
    // No depth comparison is offered.
    caps.ZCmpCaps = 0;
    caps.AlphaCmpCaps = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL | D3DPCMPCAPS_LESSEQUAL |
                        D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL | D3DPCMPCAPS_GREATEREQUAL |
                        D3DPCMPCAPS_ALWAYS;
    caps.SrcBlendCaps = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR |
                        D3DPBLENDCAPS_INVSRCCOLOR | D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA |
                        D3DPBLENDCAPS_DESTALPHA | D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR |
                        D3DPBLENDCAPS_INVDESTCOLOR | D3DPBLENDCAPS_SRCALPHASAT;
    // Source and destination accept the same blend factors.
    caps.DestBlendCaps = caps.SrcBlendCaps;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                             D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                              D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP;
    caps.MaxTextureWidth = maxTextureSize;
    caps.MaxTextureHeight = maxTextureSize;
    caps.MaxTextureRepeat = 8192;
    // Equal to the largest side, so a texture as wide as the limit and one texel high is still
    // allowed.
    caps.MaxTextureAspectRatio = maxTextureSize;
    caps.MaxAnisotropy = 1;
    caps.MaxVertexW = 1e10f;
    caps.FVFCaps = 1;
    caps.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                         D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                         D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_ADDSIGNED2X |
                         D3DTEXOPCAPS_SUBTRACT;
    // One texture stage and, further down, one vertex stream: the device keeps a single texture
    // and a single stream.
    caps.MaxTextureBlendStages = 1;
    caps.MaxSimultaneousTextures = 1;
    caps.MaxPointSize = 1;
    // Keeps the vertex count of a triangle list within 32 bits: 1431655765 triangles times 3 is
    // exactly 0xFFFFFFFF.
    caps.MaxPrimitiveCount = 0xFFFFFFFF / 3;
    caps.MaxVertexIndex = 0xFFFFFFFF;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 24;
}

} // namespace

// The destructor's body runs before the members are destroyed, so a leftover context is deleted
// while the video system still exists.
struct Direct3D::Impl {
    ~Impl();

    // None on the headless platform.
    std::optional<SdlVideo> video;
    // Filled once in Direct3D::create and read by the queries afterwards.
    DriverFacts driver;
    // The context that asked the driver, kept for the first device to draw with.
    SDL_GLContext probeContext = nullptr;
};

Direct3D::Impl::~Impl() {
    // Null once a device has taken the context over, and on the headless platform.
    if (probeContext) {
        SDL_GL_DeleteContext(probeContext);
    }
}

// Null for a foreign SDK version or when SDL video cannot start. A driver that could not be asked
// still gives an object: its modes can be listed, but capabilities and devices are refused.
std::unique_ptr<Direct3D> Direct3D::create(uint32_t sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (isHeadlessPlatform()) {
        impl->driver = {true, "Ryx", "Headless device", "1.0", HEADLESS_MAX_TEXTURE_SIZE};
        return std::unique_ptr<Direct3D>(new Direct3D(std::move(impl)));
    }
    // Video has to be up before the probe, which creates a window.
    impl->video.emplace();
    if (!impl->video->isReady()) {
        return nullptr;
    }
    impl->driver = probeDriver(impl->probeContext);
    return std::unique_ptr<Direct3D>(new Direct3D(std::move(impl)));
}

Direct3D::Direct3D(std::unique_ptr<Impl> impl) : pImpl(std::move(impl)) {}

Direct3D::~Direct3D() = default;

uint32_t Direct3D::getAdapterCount() const {
    return 1;
}

uint32_t Direct3D::getAdapterModeCount(uint32_t adapter, D3DFORMAT format) const {
    return adapter == D3DADAPTER_DEFAULT ? static_cast<uint32_t>(modesOf(format).size()) : 0;
}

int32_t Direct3D::enumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                                   D3DDISPLAYMODE& displayMode) const {
    if (adapter != D3DADAPTER_DEFAULT) {
        return D3DERR_INVALIDCALL;
    }
    const std::vector<D3DDISPLAYMODE> modes = modesOf(format);
    // Asking with a rising index until this error walks the whole list.
    if (mode >= modes.size()) {
        return D3DERR_INVALIDCALL;
    }
    displayMode = modes[mode];
    return D3D_OK;
}

int32_t Direct3D::getAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE& displayMode) const {
    // Answered before any SDL call, as the headless platform has no video system to ask.
    if (adapter == D3DADAPTER_DEFAULT && !pImpl->video) {
        displayMode = headlessMode();
        return D3D_OK;
    }
    SDL_DisplayMode mode;
    // A wrong adapter is rejected before SDL is asked, so mode is read below only after a
    // successful call has filled it.
    if (adapter != D3DADAPTER_DEFAULT || SDL_GetDesktopDisplayMode(PRIMARY_DISPLAY, &mode) != 0) {
        return D3DERR_INVALIDCALL;
    }
    displayMode = displayModeOf(mode);
    return D3D_OK;
}

int32_t Direct3D::getAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER9& identifier) const {
    if (adapter != D3DADAPTER_DEFAULT) {
        return D3DERR_INVALIDCALL;
    }
    const DriverFacts& driver = pImpl->driver;
    identifier = D3DADAPTER_IDENTIFIER9();
    identifier.Driver = driver.vendor;
    identifier.Description = driver.renderer;
    const char* displayName = pImpl->video ? SDL_GetDisplayName(PRIMARY_DISPLAY) : nullptr;
    identifier.DeviceName = displayName ? displayName : "";
    // Product and version from GL's version, subversion and build from the driver's own numbers.
    const std::vector<uint32_t> numbers = versionNumbers(driver.version);
    // Two 16-bit numbers share a word: 4, 5, 22, 3 give 0x00040005 here and 0x00160003 below.
    identifier.DriverVersionHighPart = numbers[0] << 16 | numbers[1];
    identifier.DriverVersionLowPart = numbers[2] << 16 | numbers[3];
    // The version text is part of the hash, so a driver update changes the identifier.
    identifier.DeviceIdentifier = identifierOf(driver.vendor + driver.renderer + driver.version);
    return D3D_OK;
}

int32_t Direct3D::getDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9& caps) const {
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL) {
        return D3DERR_INVALIDCALL;
    }
    if (!pImpl->driver.bAvailable) {
        return D3DERR_NOTAVAILABLE;
    }
    fillCaps(caps, pImpl->driver.maxTextureSize);
    return D3D_OK;
}

// The device argument is replaced only on success; every error return leaves it as it was. The
// parameters go to applyPresentation by reference, so it can change what the caller passed in.
int32_t Direct3D::createDevice(uint32_t adapter, D3DDEVTYPE type, Window* focusWindow, uint32_t,
                               D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<Direct3DDevice>& device) {
    const bool bHeadless = !pImpl->video;
    // A window is required unless the platform is headless.
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || (focusWindow == nullptr && !bHeadless)) {
        return D3DERR_INVALIDCALL;
    }
    if (!pImpl->driver.bAvailable) {
        return D3DERR_NOTAVAILABLE;
    }
    auto impl = std::make_unique<Direct3DDevice::Impl>();
    if (bHeadless) {
        impl->bHeadless = true;
        impl->maxTextureSize = pImpl->driver.maxTextureSize;
        // With no GL to ask, the fixed texture limit bounds the back buffer as well.
        impl->maxBackBufferSize = pImpl->driver.maxTextureSize;
        const int32_t result = impl->applyPresentation(parameters);
        if (FAILED(result)) {
            return result;
        }
        impl->resetStates();
        device.reset(new Direct3DDevice(std::move(impl)));
        return D3D_OK;
    }
    impl->window = focusWindow;
    impl->sdlWindow = focusWindow->impl().window;
    // The exchange clears probeContext, so the first device takes it over and this object's
    // destructor does not delete it as well. Later devices find null and get a context of their
    // own.
    impl->context = currentContextFor(impl->sdlWindow, std::exchange(pImpl->probeContext, nullptr));
    std::string failure;
    // The order matters: function loading comes after a context is current, and createGlObjects
    // needs both.
    if (!impl->context || !loadGlFunctions(failure)) {
        return D3DERR_NOTAVAILABLE;
    }
    impl->createGlObjects();
    const int32_t result = impl->applyPresentation(parameters);
    if (FAILED(result)) {
        return result;
    }
    impl->resetStates();
    device.reset(new Direct3DDevice(std::move(impl)));
    return D3D_OK;
}

} // namespace platform
