/*
 * Checks the debug overlay's text lines and graphs against values set by hand. Frame times,
 * counters and resident byte totals are written straight into the engine and the global totals, so
 * the expected text can be worked out exactly; the bits of the debug level then choose which
 * groups of lines appear. Counters pass through saveCounters first, and the text shows that copy,
 * not later changes. The last test draws on an offscreen device and finds the graph lines by
 * colour and row.
 */
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "core/DebugDisplayTestSupport.h"
#include "core/DebugOverlay.h"
#include "image/MemoryImageFile.h"
#include "io/MemoryFile.h"
#include "render/Texture.h"
#include "support/InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Resident byte totals for one test, put back afterwards.
class ResidentBytes {
  public:
    // The old totals are stored before set() overwrites them. They are global and outlive the
    // test, so the destructor must put them back, or later loads and frees would be counted from
    // wrong values.
    ResidentBytes(int64_t textures, int64_t images, int32_t sounds, int32_t streams, int32_t files)
        : saved{Texture::deviceBytes, memoryImageFileBytes, soundBytes, streamBytes, memoryFileBytes} {
        set(textures, images, sounds, streams, files);
    }
    ~ResidentBytes() { set(saved.textures, saved.images, saved.sounds, saved.streams, saved.files); }
    // A copy would restore the totals a second time, possibly after they had changed again.
    ResidentBytes(const ResidentBytes&) = delete;
    ResidentBytes& operator=(const ResidentBytes&) = delete;

  private:
    static void set(int64_t textures, int64_t images, int32_t sounds, int32_t streams, int32_t files) {
        Texture::deviceBytes = textures;
        memoryImageFileBytes = images;
        soundBytes = sounds;
        streamBytes = streams;
        memoryFileBytes = files;
    }
    struct {
        int64_t textures;
        int64_t images;
        int32_t sounds;
        int32_t streams;
        int32_t files;
    } saved;
};

class DebugOverlayTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        startInput();
        frame();
    }

    Ryx& ryx() { return **engine; }

    // Half milliseconds apart, so every truncation is clear of rounding.
    void setFrameTimes() {
        // The times run in this order, starting at the end of the previous frame's render. 9.9 to
        // 9.9095 is 9.5 ms, shown as hud 9, and 9.956 to 9.9685 is 12.5 ms, shown as render 12.
        FrameTimestamps& t = ryx().frameTimes;
        t.previousRenderEnd = 9.9;
        t.sceneEnd = 9.9095;
        t.presentEnd = 9.921;
        t.waitEnd = 9.9435;
        t.tickStart = 9.95;
        t.frameStart = 9.951;
        t.eventsEnd = 9.9545;
        t.consoleEnd = 9.956;
        t.renderEnd = 9.9685;
    }

    void setCounters() {
        // The values differ from one another, so a counter shown in the wrong place is noticed.
        // 65536 texture pixels at four bytes each make the expected 256K.
        Ryx& r = ryx();
        r.stats.renderablesConsidered = 20;
        r.stats.renderablesDrawn = 10;
        r.stats.vertices = 300;
        r.stats.texturesUsed = 4;
        r.stats.texturePixelsUsed = 65536;
        r.stats.collisions = 7;
        r.stats.vertexBufferWrites = 12;
        r.stats.visualUpdates = 5;
        r.stats.inverseTransforms = 3;
    }

    DebugOverlay overlay;
};

TEST_F(DebugOverlayTest, LinesShowTheFrameStatisticsAndInput) {
    const ResidentBytes resident(2048 * 1024, 10240, 3072, 0, 5120);
    input().onMouseButtonDown(10, 10, 0);
    frame();
    setFrameTimes();
    setCounters();
    overlay.saveCounters(ryx());
    ryx().stats.vertices = 999; // the console's own drawing, after the save
    ryx().fps = 50.0;
    // 1 / 0.0175 s gives the 57.1 shown as fps, and 1.5 s of busy time over 100 frames gives the
    // average of 15.0 ms.
    ryx().possibleFps = 1.0 / (9.9685 - 9.951);
    ryx().busyTime = 1.5;
    ryx().frameCounter = 100;
    ryx().timer.lateness = 0.0021;
    ryx().timer.tickStart = 12.5;
    ryx().timer.prevTickStart = 12.46;
    input().inputMode = RyxInput::INPUT_MODE_MOUSE;
    input().pointer = V3(400.0f, 240.0f, 240.0f);
    // Buttons are listed by their offset from this code, here 2 and 31 of joystick 0.
    const int firstButton = RyxInput::JOYSTICK_CODE_BASE + RyxInput::JOYSTICK_BUTTON_BASE;
    input().keys[firstButton + 2] = RyxInput::DOWN_BIT;
    input().keys[firstButton + 31] = RyxInput::DOWN_BIT;
    ryx().debugLevel = DebugOverlay::LEVEL_FRAME_LINE | DebugOverlay::LEVEL_DETAIL_LINES;

    const std::vector<std::u16string> lines = overlay.textLines();
    // One frame line, 13 detail lines and one touch line, which comes from the mouse press above.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], u"frame: fps=57.1(forced=50.0), avg=15.0ms, accuracy=2.1ms, audio=0.00%");
    EXPECT_EQ(lines[1], u"global clock: 12.500 , delta 0.040");
    EXPECT_EQ(lines[2],
              u"tick( 3ms), console( 1ms), render(12ms), hud( 9ms), present(11ms), timerwait(22ms), "
              u"misc( 6ms)");
    EXPECT_EQ(lines[3], u"10/20 renderables, 300 vertices, 12 vbuffer writes, 5 update visuals, 3 invXforms, "
                        u"7 collisions");
    EXPECT_EQ(lines[4],
              u"resident: 2048K textures (4 used: 256K), 10K memoryimagefiles, 3K sounds, 0K streams, "
              u"5K memoryfiles.");
    EXPECT_EQ(lines[5], u"inputMode 1. mouse: 400.000,240.000,240.000");
    EXPECT_EQ(lines[6].find(u"button: "), 0u);
    EXPECT_NE(lines[6].find(u"| MDOWN MPRESSED "), std::u16string::npos) << wideToUtf8(lines[6]);
    EXPECT_EQ(lines[7], u"button:    |   ");
    EXPECT_EQ(lines[10], u"joystick 0: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: 2 31 ");
    EXPECT_EQ(lines[13], u"joystick 3: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: ");
    EXPECT_EQ(lines[14].find(u"touch:0 tag:00000000 state:"), 0u) << wideToUtf8(lines[14]);
    EXPECT_NE(lines[14].find(u" usage:0 handled:0"), std::u16string::npos) << wideToUtf8(lines[14]);
}

TEST_F(DebugOverlayTest, EachBitSelectsItsLines) {
    struct Case {
        int debugLevel;
        size_t lines;
    };
    // Without contacts: no touch lines.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 13}, Case{4, 0}, Case{0x200, 0}, Case{7, 14}}) {
        // The bits 4 and 0x200 add no text, so level 7 gives 1 + 13 = 14 lines.
        ryx().debugLevel = c.debugLevel;
        const std::vector<std::u16string> lines = overlay.textLines();
        EXPECT_EQ(lines.size(), c.lines) << c.debugLevel;
        if (c.debugLevel == 2) {
            EXPECT_EQ(lines[0].find(u"global clock: "), 0u);
        }
    }
}

TEST_F(DebugDisplayDeviceTest, OverlayLinesStartAtTheTopLeftAndGraphsRiseFromTheLowerRight) {
    Ryx& engine = *test.engine;
    engine.bDebugLocked = true; // a black clear colour, so that red lines show
    const auto draw = [&engine] { engine.debugOverlay.draw(*engine.pConsole, *engine.pDebugFont); };
    engine.debugLevel = DebugOverlay::LEVEL_FRAME_LINE;
    render(draw);
    EXPECT_GT(litPixels(0, 0, 200, 12), 0);
    EXPECT_EQ(litPixels(0, 12, 400, 240), 0) << "one line only";

    engine.debugLevel = DebugOverlay::LEVEL_GRAPHS;
    // Work time is drawn at one pixel per millisecond: 50 puts the line near row 240 - 50 = 190,
    // and the period of 0.1 s lies near row 240 - 100 = 140.
    engine.statRings[Ryx::RING_WORK_TIME].fill(50);
    engine.statRings[Ryx::RING_TEXTURE_BYTES].fill(2 * 1024 * 1024);
    engine.timer.period = 0.1;
    render(draw);
    const auto redOnly = [](uint32_t pixel) { return red(pixel) > 0x60 && green(pixel) < 0x40; };
    const auto greenOnly = [](uint32_t pixel) { return green(pixel) > 0x80 && red(pixel) < 0x40; };
    // A level line crosses the 200 columns of this strip, so a count above 150 means a nearly
    // unbroken line and not a few stray pixels.
    EXPECT_GT(countPixels(100, 188, 300, 193, redOnly), 150) << "50 ms of work a frame";
    EXPECT_GT(countPixels(100, 138, 300, 143, redOnly), 150) << "the frame period of 100 ms";
    EXPECT_GT(countPixels(100, 110, 300, 115, greenOnly), 150) << "the largest memory graph at full height";
    EXPECT_EQ(litPixels(0, 0, 400, 60), 0) << "no text lines";
}

} // namespace
