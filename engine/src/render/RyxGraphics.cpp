/*
 * Brings up the Direct3D 9 device, works out which display mode, back buffer and viewport it uses,
 * and keeps the fixed render state that drawing depends on. Requests flow one way: the wanted size
 * and full-screen flag sit in videoModeWidth, videoModeHeight and bFullScreen,
 * calcClosestMatchParameters replaces them with what can be had, and buildPresentationParameters
 * copies the result into the structure used to create or reset the device. A change of options
 * stores new wishes and sets the engine's bDeviceLost; restorePresentation(true) later carries
 * them out. Pixel scale, render state and window placement are derived after that, in this order.
 * Screenshots read the back buffer, with a second white-on-black pass supplying alpha for TGA
 * files.
 */
#include "render/RyxGraphics.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/FileUtils.h"
#include "io/MemoryIniFile.h"
#include "render/DeviceCapsReport.h"
#include "render/Vertex.h"
#include "render/VideoMode.h"

#include <ryx/platform/ResultCodes.h>

#include <algorithm>
#include <cmath>
#include <limits>

RuntimeClass RyxGraphics::classRecord(u"RyxGraphics", &RyxGraphics::classRecord, nullptr);

namespace {

// The helpers that the constructor runs log and raise errors under this name, so their messages
// are attributed to the constructor rather than to the helper.
constexpr char16_t CONSTRUCTOR[] = u"RyxGraphics::RyxGraphics";
constexpr char16_t MATCH[] = u"RyxGraphics::calcClosestMatchParameters";
const std::u16string SECTION = u"RyxGraphics";

// Formats tried for full screen, in order of preference; the mode list is built from the same ones.
constexpr D3DFORMAT ADAPTER_FORMATS[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};

constexpr int SAFE_MODE_WIDTH = 800;
constexpr int SAFE_MODE_HEIGHT = 600;
// Space the window frame and the panels need around the client area.
constexpr int WORK_AREA_MARGIN_WIDTH = 20;
constexpr int WORK_AREA_MARGIN_HEIGHT = 40;

// Pairs a format with its log text; D3DFORMAT2string searches the table from the top and stops at
// the first match.
struct FormatName {
    D3DFORMAT format;
    const char16_t* name;
};

constexpr FormatName FORMAT_NAMES[] = {
    {D3DFMT_UNKNOWN, u"D3DFMT_UNKNOWN"},
    {D3DFMT_R8G8B8, u"D3DFMT_R8G8B8"},
    {D3DFMT_A8R8G8B8, u"D3DFMT_A8R8G8B8"},
    {D3DFMT_X8R8G8B8, u"D3DFMT_X8R8G8B8"},
    {D3DFMT_R5G6B5, u"D3DFMT_R5G6B5"},
    {D3DFMT_X1R5G5B5, u"D3DFMT_X1R5G5B5"},
    {D3DFMT_A1R5G5B5, u"D3DFMT_A1R5G5B5"},
    {D3DFMT_A4R4G4B4, u"D3DFMT_A4R4G4B4"},
    {D3DFMT_R3G3B2, u"D3DFMT_R3G3B2"},
    {D3DFMT_A8, u"D3DFMT_A8"},
    {D3DFMT_A8R3G3B2, u"D3DFMT_A8R3G3B2"},
    {D3DFMT_X4R4G4B4, u"D3DFMT_X4R4G4B4"},
    {D3DFMT_A2B10G10R10, u"D3DFMT_A2B10G10R10"},
    {D3DFMT_G16R16, u"D3DFMT_G16R16"},
    {D3DFMT_A8P8, u"D3DFMT_A8P8"},
    {D3DFMT_P8, u"D3DFMT_P8"},
    {D3DFMT_L8, u"D3DFMT_L8"},
    {D3DFMT_A8L8, u"D3DFMT_A8L8"},
    {D3DFMT_A4L4, u"D3DFMT_A4L4"},
    {D3DFMT_V8U8, u"D3DFMT_V8U8"},
    {D3DFMT_L6V5U5, u"D3DFMT_L6V5U5"},
    {D3DFMT_X8L8V8U8, u"D3DFMT_X8L8V8U8"},
    {D3DFMT_Q8W8V8U8, u"D3DFMT_Q8W8V8U8"},
    {D3DFMT_V16U16, u"D3DFMT_V16U16"},
    {D3DFMT_A2W10V10U10, u"D3DFMT_A2W10V10U10"},
    {D3DFMT_UYVY, u"D3DFMT_UYVY"},
    {D3DFMT_YUY2, u"D3DFMT_YUY2"},
    {D3DFMT_DXT1, u"D3DFMT_DXT1"},
    {D3DFMT_DXT2, u"D3DFMT_DXT2"},
    {D3DFMT_DXT3, u"D3DFMT_DXT3"},
    {D3DFMT_DXT4, u"D3DFMT_DXT4"},
    {D3DFMT_DXT5, u"D3DFMT_DXT5"},
    {D3DFMT_D16_LOCKABLE, u"D3DFMT_D16_LOCKABLE"},
    {D3DFMT_D32, u"D3DFMT_D32"},
    {D3DFMT_D15S1, u"D3DFMT_D15S1"},
    {D3DFMT_D24S8, u"D3DFMT_D24S8"},
    {D3DFMT_D16, u"D3DFMT_D16"},
    {D3DFMT_D24X8, u"D3DFMT_D24X8"},
    {D3DFMT_D24X4S4, u"D3DFMT_D24X4S4"},
    {D3DFMT_VERTEXDATA, u"D3DFMT_VERTEXDATA"},
    {D3DFMT_INDEX16, u"D3DFMT_INDEX16"},
    {D3DFMT_INDEX32, u"D3DFMT_INDEX32"},
};

// The image's alpha becomes the mask's red (the coverage the mask pass drew); partly covered pixels
// have their colour divided by that coverage.
void applyAlphaMask(MemoryImageFile& image, const MemoryImageFile& mask) {
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            // Both images come from grabBackBuffer at the same back buffer size, so one pair of
            // coordinates is valid in each. Red is bits 16 to 23 of a pixel; the mask is drawn in
            // white on black, which makes red as good as any other channel.
            const uint32_t coverage = (mask.pixel(x, y) >> 16) & 0xFF;
            uint32_t pixel = image.pixel(x, y);
            // Coverage 0 would divide by zero and 255 would change nothing, so both keep their
            // colour. In between, the colour was already blended with a dark background and is
            // scaled back up: at coverage 128 the factor is about 1.99, and a channel of 100
            // becomes 199.
            if (coverage >= 1 && coverage <= 254) {
                const float factor = 1.0f / (static_cast<float>(coverage) / 255.0f);
                uint32_t divided = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const auto channel =
                        static_cast<uint32_t>(static_cast<float>((pixel >> shift) & 0xFF) * factor);
                    // Dividing can push a channel past 8 bits: 200 at coverage 128 gives 398.
                    // Without the limit of 255 the excess bits would spill into the next channel.
                    divided |= std::min<uint32_t>(channel, 255) << shift;
                }
                pixel = divided;
            }
            // The old alpha byte is dropped and the coverage takes its place, so a pixel that
            // nothing covered ends up fully transparent with its colour still stored.
            image.pixel(x, y) = (pixel & 0x00FFFFFF) | coverage << 24;
        }
    }
}

const char16_t* fullScreenText(bool bFullScreen) {
    return bFullScreen ? u"fullscreen" : u"windowed";
}

// The user may have written anything: a value that is not a finite number falls back to the default.
float floatSetting(MemoryIniFile& config, const std::u16string& key, float defaultValue) {
    // A finite double beyond the float range would become infinity (or worse) when converted.
    const double value = config.doubleSetting(SECTION, key, defaultValue);
    // The finite test must come with the range test: 1e39 is a finite double but has no float
    // value, and NaN fails the first half. Both cases end at the default.
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
        return static_cast<float>(value);
    }
    RYX_LOG_AS(CONSTRUCTOR, u"Invalid value of '%s', using %f.", key, defaultValue);
    return defaultValue;
}

} // namespace

// The order matters. Safe mode must override what readConfig loaded, the capabilities must be
// there before the vertex processing choice, and the mode list, desktop format and work area must
// be ready before createDevice, because the match it triggers uses them.
RyxGraphics::RyxGraphics() {
    RYX_LOG(u"Starting...");
    fovWidth = FOV_WIDTH;
    fovHeight = FOV_HEIGHT;
    readConfig();
    applySafeMode();
    // Height over width, so 480 / 800 gives 0.6. The other aspect members and the DisplayLayout
    // calls use the same direction; only the log in calcClosestMatchParameters turns it round.
    fovAspect = static_cast<float>(fovHeight) / static_cast<float>(fovWidth);
    createDirect3D();
    dumpAdapterInfo();
    dumpCaps();
    enumerateAdapterModes();
    // These small sizes join the list whether or not the adapter reported them; a size already
    // present is not added twice.
    if (!ryx->bDebugLocked) {
        addVideoMode(320, 240);
        addVideoMode(480, 360);
    }
    logSortedModes();
    const bool bHardwareVertexProcessing = chooseHardwareVertexProcessing();
    readDesktop();
    createDevice(bHardwareVertexProcessing);
    RYX_LOG(u"Available texture memory: %lu", dxDevice->getAvailableTextureMem());
    resetGammaRamp();
    // The device was just created with fresh parameters, so no reset is asked for. This call sets
    // the pixel scale and the render state, and it does not notify the objects.
    restorePresentation(false);
    RYX_LOG(u"Started.");
}

RyxGraphics::~RyxGraphics() {
    if (bFullScreen && dxDevice) {
        // Clearing the flag first makes the match inside restorePresentation take the windowed
        // branch, so the reset gives the display back before the device is released. The result is
        // not needed, as the device goes next either way.
        bFullScreen = false;
        restorePresentation(true);
    }
    // The device is released before the Direct3D object that created it. The mode records were
    // allocated with new in addVideoMode and are deleted through their list.
    dxDevice.reset();
    dxD3D.reset();
    videoModes.deleteChildren();
}

// Without a configuration the members keep the initial values from the class. The size default of
// -1 is a marker that readDesktop later replaces with the desktop size.
void RyxGraphics::readConfig() {
    if (!ryx->pConfig) {
        return;
    }
    MemoryIniFile& config = *ryx->pConfig;
    videoModeWidth = config.intSetting(SECTION, u"videoModeWidth", -1);
    videoModeHeight = config.intSetting(SECTION, u"videoModeHeight", -1);
    texelAlignment.x = floatSetting(config, u"texelAlignment.x", 0.5f);
    texelAlignment.y = floatSetting(config, u"texelAlignment.y", -0.5f);
    texelAlignment.z = floatSetting(config, u"texelAlignment.z", 0.0f);
    bFullScreen = config.boolSetting(SECTION, u"bFullScreen", true);
    bBilinearFilter = config.boolSetting(SECTION, u"bBilinearFilter", true);
    bUseHardwareTL = config.boolSetting(SECTION, u"bUseHardwareTL", true);
    bUseVSync = config.boolSetting(SECTION, u"bUseVSync", false);
    bEnableFontCache = config.boolSetting(SECTION, u"bEnableFontCache", true);
    bSimulate256x256TextureHW = config.boolSetting(SECTION, u"bSimulate256x256TextureHW", true);
    bAllowLetterbox = config.boolSetting(SECTION, u"bAllowLetterbox", true);
}

// Writes the current state, not the original request: after a match, size and full-screen flag
// hold what was really chosen, and a session started with -safe holds the safe values.
// bUseHardwareTL, bEnableFontCache and bSimulate256x256TextureHW are read at start but not written
// here.
void RyxGraphics::saveConfig() {
    if (!ryx->pConfig) {
        return;
    }
    MemoryIniFile& config = *ryx->pConfig;
    config.setInt(videoModeWidth, SECTION, u"videoModeWidth");
    config.setInt(videoModeHeight, SECTION, u"videoModeHeight");
    config.setBool(bFullScreen, SECTION, u"bFullScreen");
    config.setBool(bBilinearFilter, SECTION, u"bBilinearFilter");
    config.setBool(bUseVSync, SECTION, u"bUseVSync");
    config.setBool(bAllowLetterbox, SECTION, u"bAllowLetterbox");
    config.setDouble(SECTION, u"texelAlignment.x", texelAlignment.x);
    config.setDouble(SECTION, u"texelAlignment.y", texelAlignment.y);
    config.setDouble(SECTION, u"texelAlignment.z", texelAlignment.z);
}

// Has to run after readConfig, which would otherwise overwrite these values, and before the device
// is created from them.
void RyxGraphics::applySafeMode() {
    if (hasCommandLineParameter(u"-safe")) {
        videoModeWidth = SAFE_MODE_WIDTH;
        videoModeHeight = SAFE_MODE_HEIGHT;
        bFullScreen = false;
    }
}

void RyxGraphics::createDirect3D() {
    dxD3D = platform::Direct3D::create(D3D_SDK_VERSION);
    if (!dxD3D) {
        RYX_ERROR_AS(
            CONSTRUCTOR,
            u"Could not create DirectX object. Make sure you have DirectX 9.0c (or later) installed.");
    }
    // caps is filled once here and read later by dumpCaps and chooseHardwareVertexProcessing, so
    // this step comes before both.
    if (FAILED(dxD3D->getDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps))) {
        RYX_ERROR_AS(CONSTRUCTOR,
                     u"Cannot find Direct3D hardware acceleration on your primary display device.");
    }
}

void RyxGraphics::enumerateAdapterModes() {
    RYX_LOG_AS(CONSTRUCTOR, u"Supported adapter modes:");
    for (const D3DFORMAT format : ADAPTER_FORMATS) {
        const uint32_t count = dxD3D->getAdapterModeCount(D3DADAPTER_DEFAULT, format);
        for (uint32_t i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode;
            if (FAILED(dxD3D->enumAdapterModes(D3DADAPTER_DEFAULT, format, i, mode))) {
                // One unreadable mode is passed over and the rest of the list is still collected.
                continue;
            }
            RYX_LOG_AS(CONSTRUCTOR, u" %dx%d %s @ %d Hz.", mode.Width, mode.Height,
                       D3DFORMAT2string(mode.Format), mode.RefreshRate);
            // The adapter reports a size once for each refresh rate and again for other formats.
            // addVideoMode folds these into one record, so the list holds sizes only.
            addVideoMode(static_cast<int>(mode.Width), static_cast<int>(mode.Height));
        }
    }
}

void RyxGraphics::logSortedModes() {
    RYX_LOG_AS(CONSTRUCTOR, u"Sorted adapter modes:");
    for (BasicLink* node = videoModes.firstChild; node; node = node->next) {
        RYX_LOG_AS(CONSTRUCTOR, u" %s", static_cast<VideoMode*>(node)->toString());
    }
}

bool RyxGraphics::chooseHardwareVertexProcessing() {
    // Both the user's setting and the device capability are needed; if either is missing the
    // device is created with software vertex processing.
    const bool bHardware = bUseHardwareTL && (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    if (bHardware) {
        RYX_LOG_AS(CONSTRUCTOR, u"Using hardware T&L.");
    } else {
        RYX_LOG_AS(CONSTRUCTOR, u"Hardware T&L is not available (or disabled).");
    }
    return bHardware;
}

// Supplies what a windowed match needs: the desktop format for the back buffer and the work area
// that limits the window. It also fills in a video mode size that the settings left open.
void RyxGraphics::readDesktop() {
    const int32_t result = dxD3D->getAdapterDisplayMode(D3DADAPTER_DEFAULT, desktopMode);
    if (FAILED(result)) {
        raiseAssertionFailure(ErrorManager::hresultToString(result),
                              "dxD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode)", CONSTRUCTOR,
                              __FILE__, __LINE__);
    }
    RYX_LOG_AS(CONSTRUCTOR, u"Desktop resolution is %dx%d %s @ %d Hz.", desktopMode.Width, desktopMode.Height,
               D3DFORMAT2string(desktopMode.Format), desktopMode.RefreshRate);
    // The user configuration may hold anything: a size of 0 means the desktop's as a negative one does.
    if (videoModeWidth <= 0) {
        videoModeWidth = static_cast<int32_t>(desktopMode.Width);
    }
    if (videoModeHeight <= 0) {
        videoModeHeight = static_cast<int32_t>(desktopMode.Height);
    }
    workArea = ryx->hWindowHandle ? ryx->hWindowHandle->getWorkArea() : platform::WorkArea();
    // A missing window or an empty rectangle would leave no room to fit a window into, so the
    // whole desktop stands in for the work area.
    if (workArea.right <= workArea.left || workArea.bottom <= workArea.top) {
        workArea = {0, 0, static_cast<int32_t>(desktopMode.Width), static_cast<int32_t>(desktopMode.Height)};
    }
}

// The window has its style and place first: a device made for a window of its back buffer's size draws
// straight into the window rather than into a buffer that presenting copies over.
void RyxGraphics::createDevice(bool bHardwareVertexProcessing) {
    D3DPRESENT_PARAMETERS d3dpp;
    // Comes before the window is placed, because this call computes the back buffer size that
    // applyWindowStyle gives to the window.
    buildPresentationParameters(d3dpp);
    applyWindowStyle();
    const uint32_t behavior =
        bHardwareVertexProcessing ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    const int32_t result = dxD3D->createDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, ryx->hWindowHandle,
                                               behavior, d3dpp, dxDevice);
    if (FAILED(result)) {
        raiseAssertionFailure(
            ErrorManager::hresultToString(result),
            "dxD3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, ryx->hWindowHandle, bAllowTL "
            "? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING, &d3dpp, "
            "&dxDevice)",
            CONSTRUCTOR, __FILE__, __LINE__);
    }
}

void RyxGraphics::resetGammaRamp() {
    // The ramp belongs to the whole display, so a windowed game leaves the desktop's ramp alone.
    if (!bFullScreen) {
        return;
    }
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i) {
        // Spreads 0 to 255 over the 16-bit range of a ramp entry: 1 becomes 256, 128 becomes 32768
        // and 255 becomes 65280.
        const auto value = static_cast<uint16_t>(i * 256);
        ramp.red[i] = value;
        ramp.green[i] = value;
        ramp.blue[i] = value;
    }
    dxDevice->setGammaRamp(0, 0, ramp);
}

// Needs to run again after a device reset, since a reset puts the states back to Direct3D's
// defaults, and on entering and leaving the alpha mask pass, since bAlphaMaskPass selects the
// colour operation.
void RyxGraphics::setGlobalRenderState() {
    platform::Direct3DDevice& device = *dxDevice;
    device.setRenderState(D3DRS_LIGHTING, 0);
    device.setRenderState(D3DRS_DITHERENABLE, 0);
    device.setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Ordinary transparency: source times alpha plus destination times one minus alpha. The mask
    // pass depends on it, because white blended this way over black leaves the coverage in the
    // colour channels.
    device.setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With a reference of 0 and the test "greater", pixels whose alpha is 0 are dropped before
    // blending.
    device.setRenderState(D3DRS_ALPHAREF, 0);
    device.setRenderState(D3DRS_ALPHATESTENABLE, 1);
    device.setRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device.setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (bAlphaMaskPass) {
        // In the mask pass the colour comes from argument 2, the texture factor, here white, and
        // the texture's colour is ignored. The alpha operation below stays the same in both cases,
        // so the texture's shape is kept.
        device.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device.setRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    } else {
        device.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
    device.setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device.setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device.setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device.setSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device.setSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    const uint32_t filter = bBilinearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    device.setSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device.setSamplerState(0, D3DSAMP_MINFILTER, filter);
    device.setSamplerState(0, D3DSAMP_MIPFILTER, filter);
    device.setFVF(D3DFVF_RYXVERTEX);
    // Asks the driver whether it can draw with the states just set. The answer goes to the log and
    // does not change what follows.
    uint32_t passes = 0;
    const int32_t result = device.validateDevice(passes);
    RYX_LOG(u"Device validation: %s (%s, %d passes required).", SUCCEEDED(result) ? u"PASSED" : u"FAILED",
            ErrorManager::hresultToString(result), passes);
}

// One walk does two jobs: it looks for an existing record of the size and remembers the last
// record that sorts before the new one. The list stays sorted as long as records are added through
// here.
VideoMode* RyxGraphics::addVideoMode(int width, int height) {
    BasicLink* lastBefore = nullptr;
    for (BasicLink* node = videoModes.firstChild; node; node = node->next) {
        auto* mode = static_cast<VideoMode*>(node);
        if (mode->width == width && mode->height == height) {
            return mode;
        }
        if (mode->ordersBefore(width, height)) {
            lastBefore = node;
        }
    }
    auto* mode = new VideoMode(width, height);
    if (lastBefore) {
        videoModes.insertAfter(mode, lastBefore);
    } else if (videoModes.firstChild) {
        // No record sorts before the new one, so it becomes the first; only an empty list reaches
        // the plain addChild below. findFullScreenMode relies on the first record as its fallback.
        videoModes.insertBefore(mode, videoModes.firstChild);
    } else {
        videoModes.addChild(mode);
    }
    return mode;
}

// Asks for a mode count per format and takes the first above 0, so the order of ADAPTER_FORMATS
// decides. D3DFMT_UNKNOWN tells the caller to fall back to a window.
D3DFORMAT RyxGraphics::findFullScreenFormat() {
    for (const D3DFORMAT format : ADAPTER_FORMATS) {
        RYX_LOG_AS(MATCH, u"Checking for video format %s.", D3DFORMAT2string(format));
        if (dxD3D->getAdapterModeCount(D3DADAPTER_DEFAULT, format) > 0) {
            RYX_LOG_AS(MATCH, u"Found.");
            return format;
        }
    }
    RYX_LOG_AS(MATCH, u"No suitable format found, trying windowed.");
    return D3DFMT_UNKNOWN;
}

const VideoMode* RyxGraphics::findFullScreenMode(int width, int height) const {
    // Starts with the first record so that a request below every mode still gets one. For an empty
    // list the result is null, which the caller turns into a size of 0 by 0.
    const VideoMode* best = static_cast<const VideoMode*>(videoModes.firstChild);
    for (BasicLink* node = videoModes.firstChild; node; node = node->next) {
        const auto* mode = static_cast<const VideoMode*>(node);
        // Both sides must fit. With 640x480, 800x600 and 1024x768 listed in that order, a request
        // for 1024x700 gives 800x600, and one for 600x400 gives the fallback 640x480.
        if (mode->width <= width && mode->height <= height) {
            best = mode;
        }
    }
    return best;
}

// Works on locals and stores them together at the end, overwriting the request members. A
// full-screen wish without a usable format leaves bFullScreen false, so later resets ask for a
// window too.
void RyxGraphics::calcClosestMatchParameters(bool bRequestFullScreen, int width, int height) {
    RYX_LOG(u"Requested mode %dx%d, %s %s (%dbpp).", width, height, fullScreenText(bRequestFullScreen),
            D3DFORMAT2string(D3DFMT_X8R8G8B8), D3DFORMAT2bits(D3DFMT_X8R8G8B8));
    bool bUseFullScreen = bRequestFullScreen;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    if (bUseFullScreen) {
        format = findFullScreenFormat();
        bUseFullScreen = format != D3DFMT_UNKNOWN;
    }
    int32_t modeWidth = width;
    int32_t modeHeight = height;
    int32_t bufferWidth = 0;
    int32_t bufferHeight = 0;
    if (!bUseFullScreen) {
        // A window shares the desktop's display mode, so its back buffer takes the desktop format
        // instead of one from the preference list.
        format = desktopMode.Format;
        RYX_LOG(u"Running windowed, forcing desktop video mode %s.", D3DFORMAT2string(format));
        // The frame margin comes off the work area first: an area of 1920x1040 leaves 1900x1000
        // for the back buffer.
        const int32_t availableWidth = workArea.right - workArea.left - WORK_AREA_MARGIN_WIDTH;
        const int32_t availableHeight = workArea.bottom - workArea.top - WORK_AREA_MARGIN_HEIGHT;
        RYX_LOG(u"Limiting resolution to %dx%d, available space (%d,%d)-(%d,%d).", availableWidth,
                availableHeight, workArea.left, workArea.top, workArea.right, workArea.bottom);
        // The requested height is not passed on; the fit works from the width, the fov aspect and
        // the available space. The mode size keeps the request while the back buffer may differ
        // from it.
        DisplayLayout::fitWindow(width, fovAspect, availableWidth, availableHeight, bufferWidth,
                                 bufferHeight);
    } else {
        const VideoMode* mode = findFullScreenMode(width, height);
        const int32_t bestW = mode ? mode->width : 0;
        const int32_t bestH = mode ? mode->height : 0;
        RYX_ASSERT(bestW != 0 && bestH != 0);
        // In full screen the back buffer matches the display mode exactly, so both pairs get the
        // same size.
        modeWidth = bufferWidth = bestW;
        modeHeight = bufferHeight = bestH;
    }
    RYX_LOG(u"Best mode found %dx%d (window %dx%d), %s %s (%dbpp).", modeWidth, modeHeight, bufferWidth,
            bufferHeight, fullScreenText(bUseFullScreen), D3DFORMAT2string(format), D3DFORMAT2bits(format));
    const float windowRatio = static_cast<float>(bufferWidth) / static_cast<float>(bufferHeight);
    // fovAspect is height over width, while the window ratio above is width over height. Inverting
    // 0.6 gives 1.666667, which can be compared with it.
    const float fovRatio = 1.0f / fovAspect;
    RYX_LOG(u"Window aspect ratio = %.6lf, fov aspect ratio = %.6lf", windowRatio, fovRatio);
    RYX_LOG(u"bCloseEnough=%d", DisplayLayout::isCloseEnough(windowRatio, fovRatio) ? 1 : 0);
    // This call decides on bars; the bCloseEnough line above is for the log.
    const ViewportFit fit = DisplayLayout::chooseFit(bufferWidth, bufferHeight, fovAspect, bAllowLetterbox);
    if (fit == ViewportFit::Pillarboxed) {
        RYX_LOG(u"Pillarboxing.");
    } else if (fit == ViewportFit::Letterboxed) {
        RYX_LOG(u"Letterboxing.");
    }
    const ViewportRect viewport = DisplayLayout::viewportFor(fit, bufferWidth, bufferHeight, fovAspect);
    RYX_LOG(u"Viewport %dx%d (%d,%d)-(%d,%d)", viewport.width(), viewport.height(), viewport.left,
            viewport.top, viewport.right, viewport.bottom);
    backBufferFormat = format;
    bFullScreen = bUseFullScreen;
    videoModeWidth = modeWidth;
    videoModeHeight = modeHeight;
    backBufferWidth = bufferWidth;
    backBufferHeight = bufferHeight;
    storeViewport(viewport);
}

// The edges and the sizes are stored together so that they cannot disagree. The width must not be
// 0, as the aspect divides by it.
void RyxGraphics::storeViewport(const ViewportRect& viewport) {
    viewportLeft = viewport.left;
    viewportTop = viewport.top;
    viewportBottom = viewport.bottom;
    viewportRight = viewport.right;
    viewportWidth = viewport.width();
    viewportHeight = viewport.height();
    viewportAspect = static_cast<float>(viewportHeight) / static_cast<float>(viewportWidth);
}

void RyxGraphics::buildPresentationParameters(D3DPRESENT_PARAMETERS& d3dpp) {
    // Must come first: the fields below are copied from members that this call rewrites, including
    // bFullScreen itself.
    calcClosestMatchParameters(bFullScreen, videoModeWidth, videoModeHeight);
    d3dpp = D3DPRESENT_PARAMETERS();
    d3dpp.BackBufferWidth = static_cast<uint32_t>(backBufferWidth);
    d3dpp.BackBufferHeight = static_cast<uint32_t>(backBufferHeight);
    d3dpp.BackBufferFormat = backBufferFormat;
    d3dpp.BackBufferCount = 1;
    d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    // With this swap effect the back buffer's contents are undefined once presented, so a
    // screenshot has to be taken before flip.
    d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    d3dpp.Windowed = !bFullScreen;
    // No depth buffer is made, which is why the clears in this class name the colour target alone.
    d3dpp.EnableAutoDepthStencil = false;
    // The vertical sync setting takes effect in full screen; a window uses the default interval
    // whatever bUseVSync says.
    if (!bFullScreen) {
        d3dpp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    } else {
        d3dpp.PresentationInterval = bUseVSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    displayBits = D3DFORMAT2bits(backBufferFormat);
}

// The new values are stored at once, but a restart is only requested here. The reset reads them
// later through buildPresentationParameters.
void RyxGraphics::changePresentationParameters(int width, int height, bool bNewFullScreen,
                                               bool bNewAllowLetterbox, bool bNewBilinearFilter,
                                               bool bNewUseVSync) {
    if (width < 0) {
        width = videoModeWidth;
    }
    if (height < 0) {
        height = videoModeHeight;
    }
    // The size is compared with what the last match stored, not with the last request. If 900x700
    // led to 800x600 in full screen, asking for 900x700 again counts as a change. The bilinear
    // filter is left out because it is plain sampler state.
    const bool bRestart = bAllowLetterbox != bNewAllowLetterbox || bUseVSync != bNewUseVSync ||
                          bFullScreen != bNewFullScreen || width != videoModeWidth ||
                          height != videoModeHeight;
    videoModeWidth = width;
    videoModeHeight = height;
    bFullScreen = bNewFullScreen;
    bAllowLetterbox = bNewAllowLetterbox;
    bBilinearFilter = bNewBilinearFilter;
    bUseVSync = bNewUseVSync;
    if (bRestart) {
        RYX_LOG(u"Restarting to apply configuration.");
        ryx->bDeviceLost = true;
    } else {
        // The filter is the one setting that can still differ here, and setting the states again
        // applies it without a reset.
        setGlobalRenderState();
    }
}

bool RyxGraphics::hasDevice() {
    return ryx->pRyxGraphics && ryx->pRyxGraphics->dxDevice;
}

int RyxGraphics::D3DFORMAT2bits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
        return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
        return 16;
    default:
        // A format outside the list is logged and counts as 0 bits, which
        // buildPresentationParameters would store in displayBits.
        RYX_LOG(u"Unhandled pixel format: %s", D3DFORMAT2string(format));
        return 0;
    }
}

std::u16string RyxGraphics::D3DFORMAT2string(D3DFORMAT format) {
    for (const FormatName& entry : FORMAT_NAMES) {
        if (entry.format == format) {
            return entry.name;
        }
    }
    // A value missing from the table still gives readable text, such as "unknown(999)" for 999.
    return formatString(u"unknown(%d)", static_cast<int32_t>(format));
}

// Direct3D limits a clear to the current viewport, so the viewport is widened to the whole back
// buffer first. Otherwise the bars beside the picture would keep old pixels.
void RyxGraphics::clear() {
    D3DVIEWPORT9 whole;
    whole.Width = static_cast<uint32_t>(backBufferWidth);
    whole.Height = static_cast<uint32_t>(backBufferHeight);
    dxDevice->setViewport(whole);
    dxDevice->clear(0, nullptr, D3DCLEAR_TARGET, ryx->bDebugLocked ? CLEAR_COLOR_LOCKED : CLEAR_COLOR_DEBUG,
                    1.0f, 0);
    D3DVIEWPORT9 view;
    view.X = static_cast<uint32_t>(viewportLeft);
    view.Y = static_cast<uint32_t>(viewportTop);
    view.Width = static_cast<uint32_t>(viewportRight - viewportLeft);
    view.Height = static_cast<uint32_t>(viewportBottom - viewportTop);
    dxDevice->setViewport(view);
}

// A failed present is logged and goes no further; the caller gets no result and no engine flag is
// changed here.
void RyxGraphics::flip() {
    const int32_t result = dxDevice->present();
    if (result != D3D_OK) {
        RYX_LOG(u"Present failed with code %s.", ErrorManager::hresultToString(result));
    }
}

bool RyxGraphics::restorePresentation(bool reset) {
    if (reset) {
        D3DPRESENT_PARAMETERS d3dpp;
        // Recomputes the viewport as well, so the pixel scale below is taken from the new layout.
        buildPresentationParameters(d3dpp);
        const int32_t result = dxDevice->reset(d3dpp);
        RYX_LOG(u"dxDevice->Reset() returned %s.", ErrorManager::hresultToString(result));
        if (FAILED(result)) {
            // Leaves before the render state is set or objects are told, as the device cannot be
            // used yet. The settings are kept, so the call can be repeated.
            return false;
        }
    }
    pixelScale = DisplayLayout::pixelScaleFor(viewportWidth, viewportHeight, fovWidth, fovHeight);
    setGlobalRenderState();
    applyWindowStyle();
    if (reset) {
        // Comes last, so objects that respond find the device reset, its render state set and the
        // pixel scale up to date.
        notifyPresentationRestored();
    }
    return true;
}

void RyxGraphics::notifyPresentationRestored() {
    RYX_LOG_AS(u"RyxGraphics::restorePresentation", u"Notifying %d objects.",
               ryx->allObjects.countChildren());
    for (BasicLink* node = ryx->allObjects.firstChild; node;) {
        // The next node is read before the callback, so an object may take its own node out of the
        // list while it is being notified.
        BasicLink* next = node->next;
        static_cast<ObjectList*>(node)->owner->onPresentationRestored();
        node = next;
    }
}

// Needs a computed back buffer size, so callers run the match first. Without a window there is
// nothing to place and the call does nothing.
void RyxGraphics::applyWindowStyle() {
    platform::Window* window = ryx->hWindowHandle;
    if (!window) {
        return;
    }
    window->setFullScreenStyle(bFullScreen);
    if (bFullScreen) {
        window->setPlacement(0, 0, backBufferWidth, backBufferHeight);
        return;
    }
    const int32_t left = (workArea.right - workArea.left - backBufferWidth) / 2;
    const int32_t top = (workArea.bottom - workArea.top - backBufferHeight) / 2;
    window->setPlacement(left, top, backBufferWidth, backBufferHeight);
    window->setNotTopmost();
}

std::unique_ptr<MemoryImageFile> RyxGraphics::grabBackBuffer() {
    auto image = std::make_unique<MemoryImageFile>(backBufferWidth, backBufferHeight);
    // The row length is given in bytes, 4 for each pixel: a width of 800 means 3200 bytes per row
    // with no padding.
    dxDevice->readBackBuffer(image->pImageData.get(), static_cast<uint32_t>(backBufferWidth) * 4);
    return image;
}

std::unique_ptr<MemoryImageFile> RyxGraphics::renderAlphaMask(Context* root) {
    // The flag is raised before the states are set, because setGlobalRenderState reads it;
    // lowering it below needs a second call for the same reason.
    bAlphaMaskPass = true;
    setGlobalRenderState();
    // Black means no coverage. White drawn over it adds up by blending: two layers at half alpha
    // give 0.5 + 0.5 * 0.5 = 0.75, a red value of about 191.
    dxDevice->clear(0, nullptr, D3DCLEAR_TARGET, CLEAR_COLOR_LOCKED, 1.0f, 0);
    // The frame calls this inside its own scene: the pass then draws in it and leaves it open.
    const bool bOwnScene = SUCCEEDED(dxDevice->beginScene());
    if (root) {
        root->renderWrapper();
    }
    if (bOwnScene) {
        dxDevice->endScene();
    }
    bAlphaMaskPass = false;
    setGlobalRenderState();
    return grabBackBuffer();
}

void RyxGraphics::saveScreenshot(Context* root, const std::u16string& fileName) {
    // Covers an engine without a device, where there is no back buffer to read.
    if (!dxD3D || !dxDevice) {
        return;
    }
    // Taken before anything else, since the mask pass clears and redraws the same back buffer.
    std::unique_ptr<MemoryImageFile> image = grabBackBuffer();
    // The text may stand anywhere in the name and case counts: "a.tga.bmp" is saved as a TGA,
    // while "shot.TGA" matches none of the three.
    if (fileName.find(u".tga") != std::u16string::npos) {
        const std::unique_ptr<MemoryImageFile> mask = renderAlphaMask(root);
        applyAlphaMask(*image, *mask);
        image->saveTGA(fileName);
        // The mask pass drew over the frame: draw the frame's picture again for whatever follows.
        clear();
        if (root) {
            root->renderWrapper();
        }
    } else if (fileName.find(u".bmp") != std::u16string::npos) {
        image->saveBMP(fileName);
    } else if (fileName.find(u".jpg") != std::u16string::npos) {
        image->saveJPG(MEMORYIMAGEFILE_JPEG_SCREENSHOT_QUALITY, fileName);
    }
}

V3 RyxGraphics::screenToFov(float x, float y, float z) const {
    // The rectangle is filled in the order left, top, right, bottom, which differs from the order
    // in which the class declares these members.
    const ViewportRect viewport{viewportLeft, viewportTop, viewportRight, viewportBottom};
    return DisplayLayout::screenToFov(viewport, fovWidth, fovHeight, x, y, z);
}

void RyxGraphics::dumpAdapterInfo() {
    D3DADAPTER_IDENTIFIER9 identifier;
    dxD3D->getAdapterIdentifier(D3DADAPTER_DEFAULT, 0, identifier);
    for (const std::u16string& line : DeviceCapsReport::adapterLines(identifier)) {
        RYX_LOG(u"%s", line);
    }
}

// Prints the caps member as createDirect3D filled it and does not ask the device again.
void RyxGraphics::dumpCaps() {
    for (const std::u16string& line : DeviceCapsReport::capsLines(caps)) {
        ryx->pLogger->write(u"%s", line);
    }
}
