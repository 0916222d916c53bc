#pragma once
#include "object/RuntimeClass.h"
#include "object/RyxBase.h"
#include "render/DisplayLayout.h"
#include "util/V3.h"

#include <ryx/platform/D3DCaps.h>
#include <ryx/platform/D3DTypes.h>
#include <ryx/platform/Direct3D.h>
#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/Window.h>

#include <cstdint>
#include <memory>
#include <string>

class Context;
class MemoryImageFile;
class VideoMode;

// The engine's one graphics device: its settings, the fixed 800 by 480 field of view (fov), the display
// modes, the letterboxed viewport and the fixed render state every drawing routine relies on.
class RyxGraphics {
    RYX_DECLARE_ROOT_CLASS()

  public:
    static constexpr int32_t FOV_WIDTH = 800;
    static constexpr int32_t FOV_HEIGHT = 480;
    static constexpr uint32_t CLEAR_COLOR_LOCKED = 0xFF000000;
    static constexpr uint32_t CLEAR_COLOR_DEBUG = 0xFFFF0000;

    // Reads the settings, creates the device and makes it ready for drawing.
    RyxGraphics();
    RyxGraphics(const RyxGraphics&) = delete;
    RyxGraphics& operator=(const RyxGraphics&) = delete;
    virtual ~RyxGraphics();
    virtual void onRYXmodeChange(int /*oldMode*/, int /*newMode*/) {}

    // Writes the changeable settings back into the user configuration.
    void saveConfig();
    void setGlobalRenderState();
    // Full screen only: the identity gamma ramp.
    void resetGammaRamp();

    // The record of that size, created and inserted in order when missing.
    VideoMode* addVideoMode(int width, int height);
    // Decides mode, format, back buffer and viewport for a request, and stores them.
    void calcClosestMatchParameters(bool bRequestFullScreen, int width, int height);
    // The full-screen mode for a request: the last mode no larger than it, else the first one.
    const VideoMode* findFullScreenMode(int width, int height) const;
    void buildPresentationParameters(D3DPRESENT_PARAMETERS& d3dpp);
    // Applies settings from the options; a change that needs a new device configuration raises the
    // engine's bDeviceLost, so that the device is reset on the following frames.
    void changePresentationParameters(int width, int height, bool bNewFullScreen, bool bNewAllowLetterbox,
                                      bool bNewBilinearFilter, bool bNewUseVSync);
    static int D3DFORMAT2bits(D3DFORMAT format);
    // Whether the engine has a device to draw on (a headless engine has none).
    static bool hasDevice();
    static std::u16string D3DFORMAT2string(D3DFORMAT format);

    // Clears the whole back buffer (the bar colour) and selects the viewport for the frame.
    void clear();
    void flip();
    // With reset: resets the device with fresh presentation parameters and notifies every object.
    // False only when the reset failed.
    bool restorePresentation(bool reset);
    void applyWindowStyle();
    // The back buffer as it stands, 32-bit pixels; left as made (transparent black) when it cannot be read.
    std::unique_ptr<MemoryImageFile> grabBackBuffer();
    // Saves the back buffer by the file name: ".tga" (with the coverage of a mask pass over the root
    // context as alpha), ".bmp" or ".jpg", looked for in that order; other names save nothing.
    void saveScreenshot(Context* root, const std::u16string& fileName);
    // A back-buffer pixel position in fov coordinates.
    V3 screenToFov(float x, float y, float z) const;

    void dumpAdapterInfo();
    void dumpCaps();

    V3 pixelScale;
    V3 texelAlignment{0.5f, -0.5f, 0.0f};
    bool bFullScreen = true;
    bool bBilinearFilter = true;
    bool bUseVSync = false;
    bool bEnableFontCache = true;
    bool bUseHardwareTL = true;
    bool bSimulate256x256TextureHW = true;
    int32_t fovWidth = FOV_WIDTH;
    int32_t fovHeight = FOV_HEIGHT;
    int32_t videoModeWidth = -1;
    int32_t videoModeHeight = -1;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    int32_t displayBits = 0;
    float fovAspect = 0;
    float viewportAspect = 0;
    bool bAlphaMaskPass = false;
    bool bDrawShadows = false;
    RyxBase videoModes;
    int32_t viewportLeft = 0;
    int32_t viewportTop = 0;
    int32_t viewportBottom = 0;
    int32_t viewportRight = 0;
    std::unique_ptr<platform::Direct3DDevice> dxDevice;
    bool bAllowLetterbox = true;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    D3DDISPLAYMODE desktopMode;
    platform::WorkArea workArea;
    std::unique_ptr<platform::Direct3D> dxD3D;
    D3DCAPS9 caps;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;

  private:
    void readConfig();
    void applySafeMode();
    void createDirect3D();
    void enumerateAdapterModes();
    void logSortedModes();
    bool chooseHardwareVertexProcessing();
    void readDesktop();
    void createDevice(bool bHardwareVertexProcessing);
    // The first format with at least one full-screen mode, or D3DFMT_UNKNOWN.
    D3DFORMAT findFullScreenFormat();
    void storeViewport(const ViewportRect& viewport);
    void notifyPresentationRestored();
    // Renders the root with every draw white at its texture's alpha and returns what it covered.
    std::unique_ptr<MemoryImageFile> renderAlphaMask(Context* root);
};
