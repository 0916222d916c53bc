#pragma once
#include "PresentationScale.h"
#include "ryx/platform/Window.h"

#include <SDL2/SDL.h>
#include <cstdint>
#include <vector>

namespace platform {

// What the translation needs to know about the window an event belongs to.
struct TranslationContext {
    uint32_t windowId = 0;
    int32_t windowX = 0; // client area's screen position
    int32_t windowY = 0;
    int32_t windowWidth = 0; // client size in window pixels
    int32_t windowHeight = 0;
    PresentationScale scale;
};

// Turns SDL events into window messages with the semantics of the Win32 messages they stand for.
class EventTranslator {
  public:
    // Appends the messages the event stands for (none for most events).
    void translate(const SDL_Event& event, const TranslationContext& context,
                   std::vector<WindowMessage>& out);

    bool isMinimized() const { return bMinimized; }

  private:
    void translateWindowEvent(const SDL_WindowEvent& event, std::vector<WindowMessage>& out);
    static void translateKeyDown(const SDL_KeyboardEvent& event, std::vector<WindowMessage>& out);
    static void translateText(const char* utf8, std::vector<WindowMessage>& out);
    static void translateButton(const SDL_MouseButtonEvent& event, const TranslationContext& context,
                                std::vector<WindowMessage>& out);
    static void translateTouch(const SDL_TouchFingerEvent& event, const TranslationContext& context,
                               std::vector<WindowMessage>& out);
    WindowMessage activation(uint32_t state) const;

    bool bMinimized = false;
};

// Window messages are only taken from events of this window, or of no window in particular.
bool belongsToWindow(uint32_t eventWindowId, const TranslationContext& context);

} // namespace platform
