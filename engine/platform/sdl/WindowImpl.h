#pragma once
#include "EventTranslator.h"
#include "PresentationScale.h"
#include "SdlVideo.h"
#include "ryx/platform/Window.h"

#include <SDL2/SDL.h>
#include <deque>
#include <vector>

namespace platform {

// A message queued by the program itself; the quit message carries only its exit code.
struct PostedMessage {
    bool bQuit = false;
    int exitCode = 0;
    WindowMessage message;
};

struct Window::Impl {
    SdlVideo video;
    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    WindowProcedure procedure;
    std::deque<PostedMessage> posted;
    std::deque<WindowMessage> translated;
    EventTranslator translator;
    bool bShown = false;
    bool bDestroyed = false;
    // Full screen is the window manager's full-screen state where one offers it, else a borderless window
    // that we put over the whole display.
    bool bFullScreenStyle = false;
    // The video driver has no input focus to take (the offscreen driver).
    bool bFocusUnsupported = false;
    // The back buffer the device presents in this window; 0 before a device exists.
    int32_t presentedWidth = 0;
    int32_t presentedHeight = 0;
    // The OpenGL drawable's size where it keeps the size the window was made with (the offscreen driver's
    // surface), else 0.
    int32_t fixedDrawableWidth = 0;
    int32_t fixedDrawableHeight = 0;

    ~Impl();
    // The back buffer's place in the window's current drawable.
    PresentationScale currentScale() const;
    // The size of the OpenGL drawable that the window shows.
    void drawableSize(int& width, int& height) const;
    TranslationContext translationContext() const;
    // Over the bounds of the display the window is on: in the window manager's full-screen state, or
    // borderless and placed there without a window manager.
    void coverDisplay();
    // Ends the window manager's full-screen state, if the window is in it.
    void leaveFullScreenState();
    // Takes SDL events until one gives a message or none is left.
    void collectEvents();
};

} // namespace platform
