#pragma once
#include "core/Console.h"
#include "support/GraphicsTestSupport.h"
#include "text/FontGDI.h"

#include <ryx/platform/TextRasterizer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The console and the debug font of an engine on an offscreen device of 400 by 240 pixels: one world
// unit per pixel, the console's view from (-200, -120) to (200, 120).
class DebugDisplayDeviceTest : public ::testing::Test {
  protected:
    // The same glyphs on every machine.
    static constexpr const char* FIXED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr size_t WIDTH = 400;

    void SetUp() override {
        platform::TextRasterizer::setFaceSubstitute("Arial", FIXED_FONT);
        test.engine->pDebugFont = std::make_unique<FontGDI>(12, V3(1.0f, 1.0f, 1.0f), u"Arial");
        test.engine->pConsole = std::make_unique<Console>();
    }

    void TearDown() override {
        test.engine->pConsole.reset();
        test.engine->pDebugFont.reset();
        platform::TextRasterizer::clearFaceSubstitutes();
    }

    Console& console() { return *test.engine->pConsole; }

    // The back buffer after the drawing, between the scene's begin and end.
    void render(const std::function<void()>& draw) {
        test.device().beginScene();
        test.graphics().clear();
        draw();
        pixels = test.readPixels();
        test.device().endScene();
    }

    // Pixels in the rectangle (y downward) that pass the test.
    int countPixels(int left, int top, int right, int bottom,
                    const std::function<bool(uint32_t)>& test) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += test(pixels[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)]) ? 1 : 0;
            }
        }
        return count;
    }

    // Pixels whose green channel is above half: text, which neither clear colour has.
    int litPixels(int left, int top, int right, int bottom) const {
        return countPixels(left, top, right, bottom, [](uint32_t pixel) { return green(pixel) > 0x80; });
    }

    static uint32_t red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
    static uint32_t green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }

    GraphicsTestEngine test{windowedConfig(400), false};
    std::vector<uint32_t> pixels;
};
