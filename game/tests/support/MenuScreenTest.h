#pragma once
#include "app/ContextManager.h"
#include "app/Global.h"
#include "input/RyxInput.h"
#include "menus/ContextMenu.h"
#include "render/RyxGraphics.h"
#include "support/ShellTestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The loaded shell with an empty screen stack of its own, driven frame by frame with scripted keys and
// taps at points of the menus' camera space.
class MenuScreenTest : public ::testing::Test {
  protected:
    static constexpr int ESCAPE = 1;
    static constexpr int RETURN = 28;

    explicit MenuScreenTest(const std::string& configText = windowedConfig(400)) : shell(configText) {}

    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
        resetNavigation();
    }
    void TearDown() override { resetNavigation(); }

    static void resetNavigation() {
        ContextMenu::navigationMode = ContextMenu::NAVIGATION_POINTER;
        ContextMenu::navigationModeChangeFrame = -1;
    }

    ContextManager& stack() { return shell.stack(); }
    RyxInput& input() { return shell.input(); }

    // Pushes the screen and runs the frame that activates it.
    template <class T> T* open(T* screen) {
        stack().pushContext(screen);
        shell.frame();
        return screen;
    }

    // One frame in which the key goes down (it is let go after the frame).
    void frameWithKey(int code, int modifiers = RyxInput::MODIFIERS_NONE) {
        shell.advance();
        input().keys[static_cast<size_t>(code)] = RyxInput::DOWN_BIT;
        input().previousKeys[static_cast<size_t>(code)] = 0;
        input().modifiers = modifiers;
        stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
        input().keys[static_cast<size_t>(code)] = 0;
        input().modifiers = RyxInput::MODIFIERS_NONE;
    }

    // One frame in which the character is typed.
    void frameWithCharacter(char16_t c) {
        shell.advance();
        input().typedCharacter = c;
        stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
        input().typedCharacter = 0;
    }

    // The pointer at a point of the menus' camera space (the view's centre is the origin).
    void pointAt(float x, float y) {
        input().pointer = V3(x + RyxGraphics::FOV_WIDTH / 2.0f, y + RyxGraphics::FOV_HEIGHT / 2.0f, 0.0f);
    }

    // A press and release at the point: the frame of the press, then the frame of the release.
    void tapAt(float x, float y) {
        pointAt(x, y);
        input().simulateTap();
        shell.frame();
        shell.frame();
    }

    ShellTestEngine shell;
};
