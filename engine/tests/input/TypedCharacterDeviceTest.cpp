/*
 * Sends real SDL events through the window's message queue and checks that the typed characters
 * reach the focused object one per frame, in order. The messages are drained first, which queues
 * every character in RyxInput; then each hand-run frame calls update(), which brings up the next
 * character, and processEvents(), which carries it to the focus.
 */
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "platform/sdl/WindowImpl.h"
#include "support/GraphicsTestSupport.h"

#include <ryx/platform/Window.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A focused widget noting the character each key event brings, with the frame it came in.
class TypingRecorder : public RyxBase {
  public:
    // A typedCharacter of 0 means that the frame brought no character, so such key events are not
    // noted.
    bool handleEvent(Event& event) override {
        if (event.type == Event::KEY && ryx->pRyxInput->typedCharacter != 0) {
            typed.emplace_back(ryx->frameCounter, ryx->pRyxInput->typedCharacter);
        }
        return true;
    }
    std::vector<std::pair<int, char16_t>> typed;
};

SDL_Event keyDown(platform::Window& window, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window.impl().windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

TEST(TypedCharacterDeviceTest, CharactersTypedBeforeOneFrameReachTheFocusOnePerFrameInOrder) {
    GraphicsTestEngine graphics;
    Ryx& engine = *graphics.engine;
    engine.pRyxInput = std::make_unique<RyxInput>();
    engine.pEventDispatcher = std::make_unique<EventDispatcher>();
    RyxBase root;
    auto* recorder = static_cast<TypingRecorder*>(root.addChild(new TypingRecorder));
    engine.pEventDispatcher->setFocus(recorder);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = graphics.window->impl().windowId;
    SDL_strlcpy(text.text.text, "ab", sizeof(text.text.text));
    SDL_PushEvent(&text);
    // Backspace and Enter come as key presses and not as text, yet they must end up in the same
    // queue as characters 8 and 13, behind the a and b.
    SDL_Event backspace = keyDown(*graphics.window, SDLK_BACKSPACE);
    SDL_PushEvent(&backspace);
    SDL_Event enter = keyDown(*graphics.window, SDLK_RETURN);
    SDL_PushEvent(&enter);
    // The window procedure hands every character message to the input system.
    platform::WindowMessage message;
    int exitCode = 0;
    while (graphics.window->peekMessage() && graphics.window->getMessage(message, exitCode)) {
        if (message.type == platform::WindowMessageType::Character) {
            engine.pRyxInput->onCharacterTyped(message.character);
        }
    }

    const int first = engine.frameCounter + 1;
    // Six frames for four characters: the last two must add nothing to the list.
    for (int i = 0; i < 6; ++i) {
        ++engine.frameCounter;
        engine.pRyxInput->update();
        engine.pEventDispatcher->processEvents(&root);
        engine.pRyxInput->typedCharacter = 0;
    }
    EXPECT_EQ(recorder->typed, (std::vector<std::pair<int, char16_t>>{
                                   {first, u'a'}, {first + 1, u'b'}, {first + 2, 8}, {first + 3, 13}}));
    // Both go while root and the recorder are still alive, because the dispatcher was given the
    // recorder as its focus and the engine outlives them.
    engine.pEventDispatcher.reset();
    engine.pRyxInput.reset();
}

} // namespace
