#pragma once
#include "render/RyxGraphics.h"
#include "support/MenuScreenTest.h"

#include <ryx/platform/Audio.h>

#include <gtest/gtest.h>

#include <initializer_list>

// The menu fixture for option screens: the settings match the device, the audio volumes are put back,
// screens open once they are active, and input codes are hit and released frame by frame.
class OptionScreenTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        matchGraphics();
    }
    void TearDown() override {
        MenuScreenTest::TearDown();
        for (uint32_t option : {platform::AUDIO_CONFIG_GVOL_SAMPLE, platform::AUDIO_CONFIG_GVOL_STREAM,
                                platform::AUDIO_CONFIG_GVOL_MUSIC}) {
            platform::audioSetConfig(option, platform::AUDIO_MAX_GLOBAL_VOLUME);
        }
    }

    // The settings as the device stands, so applying them switches no display mode.
    static void matchGraphics() {
        const RyxGraphics& graphics = *ryx->pRyxGraphics;
        GameConfiguration& settings = global->configuration;
        settings.bFullScreen = graphics.bFullScreen;
        settings.bLetterbox = graphics.bAllowLetterbox;
        settings.bVSync = graphics.bUseVSync;
    }

    // Pushes the screen and runs frames until it is on top and active.
    template <class Screen> Screen* open(Screen* screen) {
        shell.stack().pushContext(screen);
        frames(2);
        return screen;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            advance();
            tick();
        }
    }

    // The next frame's input. Without a window the mouse sends no messages, so the pointer stays where
    // it was put, as the cursor would.
    void advance() {
        const V3 cursor = shell.input().pointer;
        shell.advance();
        shell.input().pointer = cursor;
        shell.input().pointerDelta = V3();
    }

    // A press and release at a point of the menu's camera space (origin at the view's centre): the
    // press is seen in the first frame, the release (a click of a button) in the second.
    void tapAt(float x, float y) {
        shell.input().setMousePosition(x + CENTRE_X, y + CENTRE_Y, 0);
        shell.input().simulateTap();
        frames(2);
    }

    // The codes go down together in one frame and up in the next.
    void hit(std::initializer_list<int> codes) {
        advance();
        for (int code : codes) {
            shell.input().keys[code] = RyxInput::DOWN_BIT;
            shell.input().previousKeys[code] = 0;
        }
        tick();
        advance();
        for (int code : codes) {
            shell.input().keys[code] = 0;
        }
        tick();
    }

    void tick() { shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP); }

    static constexpr float CENTRE_X = 400.0f;
    static constexpr float CENTRE_Y = 240.0f;
};
