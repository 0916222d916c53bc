/*
 * Starts the graphics system under many configurations and checks what it settles on: settings
 * written and saved, back buffer and viewport sizes, mode lists, render states, device loss and
 * screenshots. A GraphicsTestEngine builds the engine from configuration text and keeps its log,
 * configuration and device at hand; much is judged from log messages and from pixels read back. A
 * change of size first marks the device lost and takes effect in restorePresentation(), which also
 * notifies live objects. Tests that depend on what the display offers skip themselves where it
 * does not fit.
 */
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "image/MemoryImageFile.h"
#include "input/RyxInput.h"
#include "object/RyxBase.h"
#include "render/RectF.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "render/VideoMode.h"
#include "support/GraphicsTestSupport.h"
#include "util/StringUtils.h"

#include <ryx/platform/ResultCodes.h>

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the modes in list order, so a comparison checks their sorting as well as their names.
std::vector<std::string> modeTexts(const RyxGraphics& graphics) {
    std::vector<std::string> texts;
    for (BasicLink* node = graphics.videoModes.firstChild; node; node = node->next) {
        texts.push_back(wideToUtf8(static_cast<VideoMode*>(node)->toString()));
    }
    return texts;
}

std::string setting(MemoryIniFile& config, const char16_t* key) {
    return wideToUtf8(config.getString(u"RyxGraphics", key));
}

// Counts the notifications it receives.
class PresentationListener : public RyxBase {
  public:
    // No test registers a listener: being a live RyxBase is enough to be notified.
    void onPresentationRestored() override { ++restored; }
    int restored = 0;
};

TEST(RyxGraphics, FirstRunWritesEveryKeyAndSaveRewritesOnlyTheChangeableOnes) {
    GraphicsTestEngine test("");
    MemoryIniFile& config = test.config();
    const std::vector<std::pair<const char16_t*, std::string>> defaults = {
        {u"videoModeWidth", "-1"},
        {u"videoModeHeight", "-1"},
        {u"texelAlignment.x", "0.50000000"},
        {u"texelAlignment.y", "-0.50000000"},
        {u"texelAlignment.z", "0.00000000"},
        {u"bFullScreen", "Yes"},
        {u"bBilinearFilter", "Yes"},
        {u"bUseHardwareTL", "Yes"},
        {u"bUseVSync", "No"},
        {u"bEnableFontCache", "Yes"},
        {u"bSimulate256x256TextureHW", "Yes"},
        {u"bAllowLetterbox", "Yes"},
    };
    // Startup must have stored each default as text; floats are written with eight decimals,
    // booleans as Yes and No.
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(setting(config, key), value) << wideToUtf8(key);
    }
    // Changed behind the running graphics object, which read Yes: if saveConfig() wrote this key
    // too, the No would be lost.
    config.setBool(false, u"RyxGraphics", u"bUseHardwareTL");
    test.graphics().texelAlignment.x = 0.25f;
    test.graphics().saveConfig();
    // The size asked for by -1 became the desktop's.
    EXPECT_EQ(setting(config, u"videoModeWidth"), std::to_string(test.graphics().videoModeWidth));
    EXPECT_EQ(setting(config, u"videoModeHeight"), std::to_string(test.graphics().videoModeHeight));
    // Guards the two checks above, which would also pass if the members still held -1.
    EXPECT_NE(setting(config, u"videoModeWidth"), "-1");
    EXPECT_EQ(setting(config, u"texelAlignment.x"), "0.25000000");
    EXPECT_EQ(setting(config, u"bUseHardwareTL"), "No");
}

TEST(RyxGraphics, AFloatSettingBeyondTheFloatRangeIsInvalidAndGetsItsDefault) {
    // 1e39 is past the largest float, about 3.4e38, and would turn into infinity if merely
    // narrowed; nan lies in no range. Each value is logged as invalid and replaced by its default.
    GraphicsTestEngine test(
        windowedConfig(400, "texelAlignment.x=1e39\ntexelAlignment.y=-1e39\ntexelAlignment.z=nan\n"));
    EXPECT_EQ(test.graphics().texelAlignment.x, 0.5f);
    EXPECT_EQ(test.graphics().texelAlignment.y, -0.5f);
    EXPECT_EQ(test.graphics().texelAlignment.z, 0.0f);
    for (const char* key : {"texelAlignment.x", "texelAlignment.y", "texelAlignment.z"}) {
        EXPECT_NE(test.logText().find(std::string("Invalid value of '") + key + "'"), std::string::npos)
            << key;
    }
    test.graphics().saveConfig();
    EXPECT_EQ(setting(test.config(), u"texelAlignment.x"), "0.50000000");
}

TEST(RyxGraphics, SafeModeOverridesTheConfigurationAndIsSaved) {
    // The configuration asks for 400 wide and full screen; -safe replaces that with an 800 by 600
    // window, whose back buffer is 800 * 0.6 = 480 high.
    GraphicsTestEngine test(windowedConfig(400, "bFullScreen=Yes\n"), true, {u"-safe"});
    RyxGraphics& graphics = test.graphics();
    EXPECT_FALSE(graphics.bFullScreen);
    EXPECT_EQ(graphics.backBufferWidth, 800);
    EXPECT_EQ(graphics.backBufferHeight, 480);
    EXPECT_EQ(graphics.viewportLeft, 0);
    EXPECT_EQ(graphics.viewportTop, 0);
    EXPECT_EQ(graphics.viewportRight, 800);
    EXPECT_EQ(graphics.viewportBottom, 480);
    EXPECT_EQ(graphics.pixelScale, V3(1, 1, 1));
    // The saved height is the mode's 600, not the back buffer's 480.
    graphics.saveConfig();
    EXPECT_EQ(setting(test.config(), u"videoModeWidth"), "800");
    EXPECT_EQ(setting(test.config(), u"videoModeHeight"), "600");
    EXPECT_EQ(setting(test.config(), u"bFullScreen"), "No");
}

TEST(RyxGraphics, WindowedBackBufferFollowsTheFov) {
    GraphicsTestEngine test(windowedConfig(400));
    const RyxGraphics& graphics = test.graphics();
    EXPECT_EQ(graphics.backBufferWidth, 400);
    // The height comes from the width: 400 * 0.6 = 240.
    EXPECT_EQ(graphics.backBufferHeight, 240);
    EXPECT_EQ(graphics.viewportWidth, 400);
    EXPECT_EQ(graphics.viewportHeight, 240);
    EXPECT_FLOAT_EQ(graphics.fovAspect, 0.6f);
    EXPECT_EQ(graphics.displayBits, 32);
    const V3 scale = graphics.pixelScale;
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
    // At 800 wide pixelScale is 1 on all three axes; at 400 only z drops, to 400 / 800.
    EXPECT_FLOAT_EQ(scale.z, 0.5f);
    const std::string log = test.logText();
    EXPECT_NE(
        log.find("RyxGraphics::calcClosestMatchParameters(): Running windowed, forcing desktop video mode"),
        std::string::npos);
    EXPECT_NE(log.find("RyxGraphics::RyxGraphics(): Started."), std::string::npos);
}

bool offersFullScreenModes(const RyxGraphics& graphics) {
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) {
        if (graphics.dxD3D->getAdapterModeCount(D3DADAPTER_DEFAULT, format) > 0) {
            return true;
        }
    }
    return false;
}

TEST(RyxGraphics, FullScreenWithoutDisplayModesFallsBackToAWindow) {
    // bFullScreen is left to its default of Yes. In the window the width 500 is kept and the
    // height becomes 500 * 0.6 = 300, while videoModeHeight still holds the 400 asked for.
    GraphicsTestEngine test("[RyxGraphics]\nvideoModeWidth=500\nvideoModeHeight=400\n");
    const RyxGraphics& graphics = test.graphics();
    if (offersFullScreenModes(graphics)) {
        GTEST_SKIP() << "the display offers full-screen modes";
    }
    EXPECT_FALSE(graphics.bFullScreen);
    EXPECT_EQ(graphics.backBufferWidth, 500);
    EXPECT_EQ(graphics.backBufferHeight, 300);
    EXPECT_EQ(graphics.videoModeHeight, 400);
    EXPECT_NE(test.logText().find("calcClosestMatchParameters(): No suitable format found, trying windowed."),
              std::string::npos);
}

// Runs where the display offers a 1024x768 mode (Xvfb with such a screen, for one).
TEST(RyxGraphics, FullScreenAt1024x768IsLetterboxedAndLeavesFullScreenAtTheEnd) {
    // A small windowed engine starts first, because the desktop size and the modes are read from a
    // running graphics object.
    GraphicsTestEngine probe(windowedConfig(200));
    if (!offersFullScreenModes(probe.graphics()) || probe.graphics().desktopMode.Width != 1024 ||
        probe.graphics().desktopMode.Height != 768) {
        GTEST_SKIP() << "the display offers no 1024x768 full-screen mode";
    }
    GraphicsTestEngine test("[RyxGraphics]\nvideoModeWidth=1024\nvideoModeHeight=768\n");
    RyxGraphics& graphics = test.graphics();
    EXPECT_TRUE(graphics.bFullScreen);
    // 1024 * 0.6 = 614.4 gives 614 rows, and the other 768 - 614 = 154 split into bars of 77.
    EXPECT_EQ(graphics.viewportTop, 77);
    EXPECT_EQ(graphics.viewportHeight, 614);
    EXPECT_FALSE(test.device().getPresentParameters().Windowed);
    // Only the graphics object goes here; the engine stays, so its log can still show the reset
    // that leaves full screen.
    test.engine->pRyxGraphics.reset();
    EXPECT_NE(test.logText().find("restorePresentation(): dxDevice->Reset() returned S_OK."),
              std::string::npos);
}

// The offscreen driver's surface keeps the size its window was made with: this shows under an X server.
TEST(RyxGraphics, TheDeviceDrawsStraightIntoTheWindowItWasMadeFor) {
    GraphicsTestEngine test(windowedConfig(400));
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
        GTEST_SKIP() << "the window's drawable cannot grow";
    }
    // OpenGL functions are looked up at run time through SDL, for the context the device has made
    // current.
    const auto getIntegerv =
        reinterpret_cast<void (*)(GLenum, GLint*)>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getIntegerv, nullptr);
    test.graphics().clear();
    // -1 is no framebuffer, so a query that writes nothing fails the check; 0 is the window's own
    // framebuffer.
    GLint framebuffer = -1;
    getIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0) << "drawn off-screen and copied over";
}

TEST(RyxGraphics, LetterboxBarsTakeTheClearColourAroundTheViewport) {
    GraphicsTestEngine test(windowedConfig(200));
    RyxGraphics& graphics = test.graphics();
    test.useBackBufferAsIfFullScreen(1024, 768);
    ASSERT_EQ(graphics.viewportTop, 77);
    ASSERT_EQ(graphics.viewportHeight, 614);

    graphics.clear();
    // A clear without rectangles is limited to the viewport, so the green leaves the bars in the
    // colour clear() gave them.
    test.device().clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    const std::vector<uint32_t> pixels = test.readPixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; };
    EXPECT_TRUE(colorNear(at(500, 76), 0xFF000000));
    EXPECT_TRUE(colorNear(at(500, 77), 0xFF00FF00));
    // The viewport covers rows 77 to 77 + 614 - 1 = 690, and 691 is the first row of the lower
    // bar.
    EXPECT_TRUE(colorNear(at(500, 690), 0xFF00FF00));
    EXPECT_TRUE(colorNear(at(500, 691), 0xFF000000));

    // With the debug lock open clear() uses red, in the bars and in the picture area alike.
    test.engine->bDebugLocked = false;
    graphics.clear();
    EXPECT_TRUE(colorNear(test.pixel(0, 0), 0xFFFF0000));
    EXPECT_TRUE(colorNear(test.pixel(0, 400), 0xFFFF0000));

    // The resulting y grows upwards, so the viewport's top row maps to 480; an x left of the
    // viewport is held at 0.
    EXPECT_EQ(graphics.screenToFov(0, 77, 0), V3(0, 480, 0));
    EXPECT_EQ(graphics.screenToFov(-5, 300, 0).x, 0.0f);
}

TEST(RyxGraphics, MousePositionsMapOntoTheLetterboxedViewport) {
    GraphicsTestEngine test(windowedConfig(200));
    test.useBackBufferAsIfFullScreen(1024, 768);
    test.engine->pRyxInput = std::make_unique<RyxInput>();
    const RyxInput& input = *test.engine->pRyxInput;
    EXPECT_EQ(input.windowToScreen(V3(0, 77, 0)), V3(0, 480, 0));
    // Row 384 is 384 - 77 = 307 into the 614 rows, exactly half, hence 240; column 512 is half of
    // 1024, hence 400.
    EXPECT_EQ(input.windowToScreen(V3(512, 384, 0)), V3(400, 240, 0));
    // Row 700 lies in the lower bar and is held at the bottom edge, y = 0; the way back gives the
    // edge itself, 77 + 614 = 691.
    EXPECT_EQ(input.windowToScreen(V3(1024, 700, 0)), V3(800, 0, 0));
    EXPECT_EQ(input.screenToWindow(V3(800, 0, 0)), V3(1024, 691, 0));
    test.engine->pRyxInput.reset();
}

TEST(RyxGraphics, HardwareVertexProcessingFollowsTheSettingAndTheCaps) {
    {
        GraphicsTestEngine test(windowedConfig(200));
        EXPECT_NE(test.graphics().caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
        EXPECT_NE(test.logText().find("RyxGraphics::RyxGraphics(): Using hardware T&L."), std::string::npos);
    }
    GraphicsTestEngine test(windowedConfig(200, "bUseHardwareTL=No\n"));
    EXPECT_NE(test.logText().find("Hardware T&L is not available (or disabled)."), std::string::npos);
}

TEST(RyxGraphics, ModeListGainsSmallModesWhileTheDebugLockIsOpen) {
    GraphicsTestEngine locked(windowedConfig(200));
    const std::vector<std::string> enumerated = modeTexts(locked.graphics());
    EXPECT_EQ(std::count(enumerated.begin(), enumerated.end(), "320x240 (4:3)"), 0);
    GraphicsTestEngine open(windowedConfig(200), false);
    std::vector<std::string> expected = enumerated;
    // Both go in front because the list is sorted by size, smallest first.
    expected.insert(expected.begin(), {"320x240 (4:3)", "480x360 (4:3)"});
    EXPECT_EQ(modeTexts(open.graphics()), expected);
}

TEST(RyxGraphics, AddVideoModeKeepsSizeOrderWithoutDuplicates) {
    GraphicsTestEngine test(windowedConfig(200));
    RyxGraphics& graphics = test.graphics();
    graphics.videoModes.deleteChildren();
    VideoMode* large = graphics.addVideoMode(1024, 768);
    EXPECT_EQ(graphics.addVideoMode(1024, 768), large);
    graphics.addVideoMode(800, 600);
    graphics.addVideoMode(1024, 600);
    graphics.addVideoMode(1280, 720);
    // Width decides first, then height: 1024x600 comes before 1024x768. Adding a size twice gives
    // back the existing node.
    EXPECT_EQ(modeTexts(graphics),
              (std::vector<std::string>{"800x600 (4:3)", "1024x600", "1024x768 (4:3)", "1280x720 (16:9)"}));
}

TEST(RyxGraphics, FullScreenRequestTakesTheLargestModeThatFits) {
    GraphicsTestEngine test(windowedConfig(200));
    RyxGraphics& graphics = test.graphics();
    graphics.videoModes.deleteChildren();
    const VideoMode* small = graphics.addVideoMode(800, 600);
    graphics.addVideoMode(1024, 768);
    // 1024x768 exceeds 1000x700, so 800x600 is the largest that fits; when nothing fits, as for
    // 320x200, the smallest mode is taken.
    EXPECT_EQ(graphics.findFullScreenMode(1000, 700), small);
    EXPECT_EQ(graphics.findFullScreenMode(320, 200), small);
    EXPECT_EQ(graphics.findFullScreenMode(4000, 3000)->width, 1024);
}

TEST(RyxGraphics, FilterSettingIsAppliedAtOnceOtherChangesRestartTheDevice) {
    GraphicsTestEngine test(windowedConfig(200));
    RyxGraphics& graphics = test.graphics();
    uint32_t filter = 0;
    test.device().getSamplerState(0, D3DSAMP_MINFILTER, filter);
    EXPECT_EQ(filter, D3DTEXF_POINT);

    graphics.changePresentationParameters(-1, -1, false, true, true, false);
    // The filter is a sampler state and can change on a live device, without a reset.
    EXPECT_FALSE(test.engine->bDeviceLost);
    for (const D3DSAMPLERSTATETYPE state : {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER}) {
        test.device().getSamplerState(0, state, filter);
        EXPECT_EQ(filter, D3DTEXF_LINEAR);
    }

    // Only the width differs from the call before. It changes the back buffer, so the device is
    // marked lost and the new size, 300 by 300 * 0.6 = 180, appears after restorePresentation().
    graphics.changePresentationParameters(300, -1, false, true, true, false);
    EXPECT_TRUE(test.engine->bDeviceLost);
    EXPECT_NE(test.logText().find("changePresentationParameters(): Restarting to apply configuration."),
              std::string::npos);
    ASSERT_TRUE(graphics.restorePresentation(true));
    EXPECT_EQ(graphics.backBufferWidth, 300);
    EXPECT_EQ(graphics.backBufferHeight, 180);
}

TEST(RyxGraphics, LostDeviceIsRestoredOnceItCanBeResetAndEveryObjectHearsOfIt) {
    GraphicsTestEngine test(windowedConfig(200));
    RyxGraphics& graphics = test.graphics();
    PresentationListener listener;
    // In this state a device cannot be reset yet, so the restore gives up and nobody is notified.
    test.device().simulateCooperativeLevel(D3DERR_DEVICELOST);
    EXPECT_FALSE(graphics.restorePresentation(true));
    EXPECT_EQ(listener.restored, 0);
    graphics.flip();
    EXPECT_NE(
        test.logText().find("RyxGraphics::flip(): Present failed with code D3DERR_DEVICELOST (0x88760868)."),
        std::string::npos);

    // Now the device is ready for a reset, which restores it and tells the listener once.
    test.device().simulateCooperativeLevel(D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(graphics.restorePresentation(true));
    EXPECT_EQ(listener.restored, 1);
    EXPECT_EQ(test.device().testCooperativeLevel(), D3D_OK);
    const std::string log = test.logText();
    EXPECT_NE(log.find("restorePresentation(): dxDevice->Reset() returned S_OK."), std::string::npos);
    EXPECT_NE(log.find("restorePresentation(): Notifying "), std::string::npos);
}

TEST(RyxGraphics, GlobalRenderStateAndItsValidation) {
    GraphicsTestEngine test(windowedConfig(200));
    // Read back from the device rather than from the class. With reference 0 and GREATER the alpha
    // test drops fully transparent pixels, and the blend pair is ordinary alpha blending.
    const std::vector<std::pair<D3DRENDERSTATETYPE, uint32_t>> expected = {
        {D3DRS_LIGHTING, 0},
        {D3DRS_DITHERENABLE, 0},
        {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHATESTENABLE, 1},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_CULLMODE, D3DCULL_NONE},
    };
    for (const auto& [state, value] : expected) {
        uint32_t actual = 0;
        test.device().getRenderState(state, actual);
        EXPECT_EQ(actual, value) << state;
    }
    uint32_t colorOp = 0;
    test.device().getTextureStageState(0, D3DTSS_COLOROP, colorOp);
    EXPECT_EQ(colorOp, D3DTOP_MODULATE);
    // The flag alone changes nothing on the device until setGlobalRenderState() runs. SELECTARG2
    // then drops the texture's colour from the product that MODULATE makes.
    test.graphics().bAlphaMaskPass = true;
    test.graphics().setGlobalRenderState();
    test.device().getTextureStageState(0, D3DTSS_COLOROP, colorOp);
    EXPECT_EQ(colorOp, D3DTOP_SELECTARG2);
    EXPECT_NE(
        test.logText().find("setGlobalRenderState(): Device validation: PASSED (S_OK, 1 passes required)."),
        std::string::npos);
}

TEST(RyxGraphics, StartUpLogsTheAdapterAndItsCapabilities) {
    GraphicsTestEngine test(windowedConfig(200));
    const std::string log = test.logText();
    EXPECT_NE(log.find("RyxGraphics::dumpAdapterInfo(): Adapter information:"), std::string::npos);
    EXPECT_NE(log.find("\tDevCaps: "), std::string::npos);
    EXPECT_NE(log.find("D3DDEVCAPS_HWTRANSFORMANDLIGHT"), std::string::npos);
    EXPECT_NE(log.find("RyxGraphics::RyxGraphics(): Supported adapter modes:"), std::string::npos);
    EXPECT_NE(log.find("RyxGraphics::RyxGraphics(): Desktop resolution is "), std::string::npos);
}

TEST(RyxGraphics, FormatNamesAndBits) {
    // These conversions run without an engine; the L8 case below starts one, because an unhandled
    // format gives 0 bits and writes to the log.
    EXPECT_EQ(RyxGraphics::D3DFORMAT2bits(D3DFMT_X8R8G8B8), 32);
    EXPECT_EQ(RyxGraphics::D3DFORMAT2bits(D3DFMT_A4R4G4B4), 16);
    EXPECT_EQ(wideToUtf8(RyxGraphics::D3DFORMAT2string(D3DFMT_DXT3)), "D3DFMT_DXT3");
    EXPECT_EQ(wideToUtf8(RyxGraphics::D3DFORMAT2string(static_cast<D3DFORMAT>(99))), "unknown(99)");
    // Declared before the engine so that the folder outlives it and its log.
    ScopedDataHome home;
    HeadlessRyx engine{HeadlessStartup{home.folder.wideFile("test.log")}};
    EXPECT_EQ(RyxGraphics::D3DFORMAT2bits(D3DFMT_L8), 0);
    EXPECT_NE(readWholeFile(home.folder.file("test.log"))
                  .find("RyxGraphics::D3DFORMAT2bits(): Unhandled pixel format: D3DFMT_L8"),
              std::string::npos);
}

// Draws an opaque red square on the left and, on the right, a square of a white texture whose alpha is
// half, in the world of the context that renders it.
class ScreenshotScene : public RyxBase {
  public:
    ScreenshotScene() : texture(64, 64, 0), quad(4) {
        texture.ensureLoaded();
        D3DLOCKED_RECT locked;
        texture.dxTexture->lockRect(0, locked, nullptr, 0);
        // Fills the surface at its real size, which may differ from the 64 by 64 asked for.
        for (int y = 0; y < texture.realHeight; ++y) {
            // Pitch counts bytes and may exceed realWidth * 4, so each row starts from it.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            std::fill(row, row + texture.realWidth, 0x80FFFFFFu);
        }
        texture.dxTexture->unlockRect(0);
        // Strip order: top left, top right, bottom left, bottom right. The vertices reach the
        // device only with upload().
        quad.vertexData[0] = {50, 50, 0, 0xFFFFFFFF, 0, 0};
        quad.vertexData[1] = {100, 50, 0, 0xFFFFFFFF, 1, 0};
        quad.vertexData[2] = {50, 0, 0, 0xFFFFFFFF, 0, 1};
        quad.vertexData[3] = {100, 0, 0, 0xFFFFFFFF, 1, 1};
        quad.upload();
    }
    void render() override {
        RectF{-100, 50, -50, 0}.drawFilledRect(0xFFFF0000);
        quad.draw(&texture, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    }

    Texture texture;
    VertexBuffer quad;
};

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        root.addChild(new ScreenshotScene);
        test.graphics().clear();
        root.render();
    }

    std::unique_ptr<MemoryImageFile> load(const std::string& name) const {
        const std::string bytes = readWholeFile(test.home.folder.file(name));
        return std::make_unique<MemoryImageFile>(
            test.home.folder.wideFile(name), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    // Pixels of the 400x240 frame, two world units each: the red square covers pixels 150 to 174, the
    // grey one 225 to 249, both rows 95 to 119.
    static constexpr int RED_X = 160;
    static constexpr int GREY_X = 240;
    static constexpr int SQUARE_Y = 110;
    static constexpr int EMPTY_X = 200;

    GraphicsTestEngine test{windowedConfig(400)};
    Context root;
};

TEST_F(Screenshot, BmpHoldsTheFrameAsItIs) {
    test.graphics().saveScreenshot(&root, test.home.folder.wideFile("shot.bmp"));
    const auto image = load("shot.bmp");
    ASSERT_EQ(image->width, 400);
    ASSERT_EQ(image->height, 240);
    EXPECT_TRUE(colorNear(image->pixel(RED_X, SQUARE_Y) | 0xFF000000, 0xFFFF0000));
    // White at alpha 0x80 over black: 255 * 128 / 255 = 128, the grey 0x80.
    EXPECT_TRUE(colorNear(image->pixel(GREY_X, SQUARE_Y) | 0xFF000000, 0xFF808080, 1));
    EXPECT_TRUE(colorNear(image->pixel(EMPTY_X, SQUARE_Y) | 0xFF000000, 0xFF000000));
}

TEST_F(Screenshot, TgaTakesItsAlphaFromTheMaskPassAndDividesPartlyCoveredColours) {
    // The last ending decides: no shot.bmp may appear beside the TGA.
    test.graphics().saveScreenshot(&root, test.home.folder.wideFile("shot.bmp.tga"));
    EXPECT_FALSE(std::filesystem::exists(test.home.folder.file("shot.bmp")));
    const std::string bytes = readWholeFile(test.home.folder.file("shot.bmp.tga"));
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(bytes[2], 2) << "an uncompressed true-colour TGA";
    const auto image = std::make_unique<MemoryImageFile>(
        u"shot.tga", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(colorNear(image->pixel(RED_X, SQUARE_Y), 0xFFFF0000));
    // The frame holds grey 128 here and the mask gives alpha 128; 128 * 255 / 128 restores white
    // 255. The tolerance covers rounding.
    EXPECT_TRUE(colorNear(image->pixel(GREY_X, SQUARE_Y), 0x80FFFFFF, 2));
    // Nothing was drawn here, so alpha is 0 and the colour stays 0 too.
    EXPECT_EQ(image->pixel(EMPTY_X, SQUARE_Y), 0x00000000u);
    // The mask pass must leave neither its flag nor its stage state behind, or later frames would
    // be drawn as masks.
    EXPECT_FALSE(test.graphics().bAlphaMaskPass);
    // The frame shows its own picture again afterwards.
    EXPECT_TRUE(colorNear(test.pixel(GREY_X, SQUARE_Y), 0xFF808080, 1));
    uint32_t colorOp = 0;
    test.device().getTextureStageState(0, D3DTSS_COLOROP, colorOp);
    EXPECT_EQ(colorOp, D3DTOP_MODULATE);
}

TEST_F(Screenshot, OtherNamesSaveNothing) {
    test.graphics().saveScreenshot(&root, test.home.folder.wideFile("shot.png"));
    EXPECT_FALSE(std::filesystem::exists(test.home.folder.file("shot.png")));
    // The .jpg name does save, and needs no context to be passed.
    test.graphics().saveScreenshot(nullptr, test.home.folder.wideFile("crash.jpg"));
    EXPECT_TRUE(std::filesystem::exists(test.home.folder.file("crash.jpg")));
}

} // namespace

TEST(RyxGraphicsDeathTest, FatalErrorSavesTheCrashPictureAndReleasesTheDevice) {
    // Set before EXPECT_EXIT, whose child process inherits it.
    setenv("FROSTVALE_NONINTERACTIVE_ERRORS", "1", 1);
    GraphicsTestEngine test;
    // The child writes the picture and the parent looks for it afterwards, so both must use the
    // same folder.
    const SharedWithDeathTests shared(test.home.folder);
    EXPECT_EXIT(
        {
            ErrorManager::error(u"%s", u"broken while drawing");
        },
        ::testing::ExitedWithCode(255), "broken while drawing");
    EXPECT_TRUE(std::filesystem::exists(test.home.dataFolder() + "crash.FVL.jpg"));
}
