#pragma once
#include "core/HeadlessRyx.h"
#include "io/ByteBuffer.h"
#include "io/FileUtils.h"
#include "io/MemoryIniFile.h"
#include "render/RyxGraphics.h"
#include "support/ColorNear.h"
#include "support/TestSupport.h"
#include "support/VideoTestSupport.h"

#include <ryx/platform/Window.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A user configuration that asks for a window of that width (its height follows the fov: 0.6 of it).
inline std::string windowedConfig(int width, const std::string& moreKeys = "") {
    return "[RyxGraphics]\nbFullScreen=No\nvideoModeWidth=" + std::to_string(width) +
           "\nvideoModeHeight=" + std::to_string(width * 3 / 5) + "\nbBilinearFilter=No\n" + moreKeys;
}

// An engine on an offscreen window with its graphics device, started from the given user configuration
// and command line. Its log and data folder are private to the test.
class GraphicsTestEngine {
  public:
    explicit GraphicsTestEngine(const std::string& configText = windowedConfig(400), bool bDebugLocked = true,
                                const std::vector<std::u16string>& arguments = {})
        : savedArguments(commandLineArguments) {
        useOffscreenVideoByDefault();
        commandLineArguments = arguments;
        engine->bDebugLocked = bDebugLocked;
        ByteBuffer text;
        text.append(configText.data(), static_cast<int32_t>(configText.size()));
        engine->pConfig = std::make_unique<MemoryIniFile>(text);
        engine->pConfig->fileName = home.folder.wideFile("FVL.cfg");
        window = platform::Window::create("Frostvale", 0, 0, 64, 64);
        engine->hWindowHandle = window.get();
        engine->pRyxGraphics = std::make_unique<RyxGraphics>();
    }

    ~GraphicsTestEngine() {
        engine->pRyxGraphics.reset();
        engine->hWindowHandle = nullptr;
        commandLineArguments = savedArguments;
    }

    GraphicsTestEngine(const GraphicsTestEngine&) = delete;
    GraphicsTestEngine& operator=(const GraphicsTestEngine&) = delete;

    // Presents a back buffer of that size in the window, with the fov placed on it as full screen would:
    // the offscreen display offers no full-screen mode of its own.
    void useBackBufferAsIfFullScreen(int32_t width, int32_t height) const {
        RyxGraphics& g = graphics();
        D3DPRESENT_PARAMETERS parameters = g.dxDevice->getPresentParameters();
        parameters.BackBufferWidth = static_cast<uint32_t>(width);
        parameters.BackBufferHeight = static_cast<uint32_t>(height);
        ASSERT_EQ(g.dxDevice->reset(parameters), 0);
        g.backBufferWidth = width;
        g.backBufferHeight = height;
        const ViewportFit fit = DisplayLayout::chooseFit(width, height, g.fovAspect, g.bAllowLetterbox);
        const ViewportRect viewport = DisplayLayout::viewportFor(fit, width, height, g.fovAspect);
        g.viewportLeft = viewport.left;
        g.viewportTop = viewport.top;
        g.viewportRight = viewport.right;
        g.viewportBottom = viewport.bottom;
        g.viewportWidth = viewport.width();
        g.viewportHeight = viewport.height();
        g.viewportAspect = static_cast<float>(g.viewportHeight) / static_cast<float>(g.viewportWidth);
        g.restorePresentation(false);
    }

    RyxGraphics& graphics() const { return *engine->pRyxGraphics; }
    platform::Direct3DDevice& device() const { return *engine->pRyxGraphics->dxDevice; }
    MemoryIniFile& config() const { return *engine->pConfig; }
    std::string logText() const { return readWholeFile(home.folder.file("test.log")); }

    // The back buffer as it stands, 0xFFRRGGBB, rows top to bottom.
    std::vector<uint32_t> readPixels() const {
        const RyxGraphics& g = graphics();
        std::vector<uint32_t> pixels(static_cast<size_t>(g.backBufferWidth) * g.backBufferHeight);
        device().readBackBuffer(pixels.data(), static_cast<uint32_t>(g.backBufferWidth) * 4);
        return pixels;
    }
    uint32_t pixel(int x, int y) const {
        return readPixels()[static_cast<size_t>(y) * graphics().backBufferWidth + x];
    }

    ScopedDataHome home;
    HeadlessRyx engine{HeadlessStartup{home.folder.wideFile("test.log")}};
    std::unique_ptr<platform::Window> window;

  private:
    std::vector<std::u16string> savedArguments;
};

