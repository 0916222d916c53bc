/*
 * Pushes hand-made SDL events into the queue and checks the window messages that come out, then
 * tests the scaling between back buffer and window by itself. The fixture creates a window for
 * each test and empties the queue, so that a test sees just the messages it causes. The helpers
 * build events addressed to that window, translate() pushes one and collects the result, and the
 * close test runs a full message loop instead. Some tests send several events to the same window
 * and rely on the state the earlier ones left behind, so the order of their steps matters.
 */
#include "platform/sdl/PresentationScale.h"
#include "platform/sdl/WindowImpl.h"
#include "support/VideoTestSupport.h"

#include <ryx/platform/Window.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::Window;
using platform::WindowMessage;
using platform::WindowMessageType;

class PlatformWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the window is created, because the video driver is chosen when SDL
        // starts its video part.
        useOffscreenVideoByDefault();
        window = Window::create("Frostvale", 50, 50, 100, 100);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        window->showInFront();
        // Creating and showing the window causes events of its own; left in the queue, they would
        // be counted by the first translate() of a test.
        takeAll();
    }

    // Every message waiting now.
    std::vector<WindowMessage> takeAll() {
        std::vector<WindowMessage> messages;
        WindowMessage message;
        int exitCode = 0;
        // getMessage is called only when something is waiting, so the loop ends on an empty queue.
        // A false result would mean the quit message, which is not expected here and fails the
        // test.
        while (window->peekMessage()) {
            EXPECT_TRUE(window->getMessage(message, exitCode));
            messages.push_back(message);
        }
        return messages;
    }

    std::vector<WindowMessage> translate(SDL_Event event) {
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
        return takeAll();
    }

    uint32_t windowId() { return window->impl().windowId; }

    SDL_Event windowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId();
        event.window.event = id;
        return event;
    }

    SDL_Event keyDown(SDL_Keycode key, uint16_t modifiers = KMOD_NONE, uint8_t repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = windowId();
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        return event;
    }

    SDL_Event mouseButton(uint32_t type, uint8_t button, int32_t x, int32_t y, uint32_t which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = windowId();
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    // The position is a fraction of the window, 0 to 1, as SDL reports touches, and not a pixel.
    SDL_Event finger(uint32_t type, SDL_TouchID touchId, SDL_FingerID fingerId, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.windowID = windowId();
        event.tfinger.touchId = touchId;
        event.tfinger.fingerId = fingerId;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    std::unique_ptr<Window> window;
};

// A message of another kind fails the test but its character is still collected, so the comparison
// afterwards shows the whole sequence.
std::vector<char16_t> charactersOf(const std::vector<WindowMessage>& messages) {
    std::vector<char16_t> characters;
    for (const WindowMessage& message : messages) {
        EXPECT_EQ(message.type, WindowMessageType::Character);
        characters.push_back(message.character);
    }
    return characters;
}

TEST_F(PlatformWindowTest, FocusChangesCarryTheMinimisedStateInTheActivationValue) {
    struct Step {
        SDL_WindowEventID event;
        bool bMessage;
        uint32_t activation;
    };
    // Only a real loss of focus while not minimised gives 0; minimising gives a non-zero value.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, platform::WA_ACTIVE},
        {SDL_WINDOWEVENT_FOCUS_LOST, true, platform::WA_INACTIVE},
        {SDL_WINDOWEVENT_MINIMIZED, true, platform::WA_INACTIVE | platform::ACTIVATION_MINIMIZED},
        {SDL_WINDOWEVENT_FOCUS_LOST, true, platform::WA_INACTIVE | platform::ACTIVATION_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, false, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, platform::WA_ACTIVE},
        {SDL_WINDOWEVENT_FOCUS_LOST, true, platform::WA_INACTIVE},
    };
    // The steps form one history on one window. The second focus loss carries the minimised flag
    // because of the step before it; restoring sends no message but clears that state, and so the
    // last focus loss is plain again.
    for (const Step& step : steps) {
        const auto messages = translate(windowEvent(step.event));
        ASSERT_EQ(messages.size(), step.bMessage ? 1u : 0u) << "window event " << step.event;
        if (step.bMessage) {
            EXPECT_EQ(messages[0].type, WindowMessageType::Activate);
            EXPECT_EQ(messages[0].activation, step.activation) << "window event " << step.event;
        }
    }
}

TEST_F(PlatformWindowTest, EventsOfOtherWindowsAreIgnored) {
    SDL_Event event = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // An id that is not this window's. A key press is tried as well as a focus event because the
    // two keep the window id in different parts of the SDL event.
    event.window.windowID = windowId() + 1;
    EXPECT_TRUE(translate(event).empty());
    event = keyDown(SDLK_RETURN);
    event.key.windowID = windowId() + 1;
    EXPECT_TRUE(translate(event).empty());
}

// Enter on the keypad gives the same 13 as Return, and Shift does not change Tab. A letter key
// gives nothing because its character arrives as a text event; counting both would type it twice.
// With Alt held, Return types nothing.
TEST_F(PlatformWindowTest, ControlKeysTypeTheirCharactersOnEveryRepeat) {
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        uint8_t repeat;
        std::vector<char16_t> expected;
    };
    const Case cases[] = {
        {SDLK_BACKSPACE, KMOD_NONE, 0, {8}}, {SDLK_TAB, KMOD_LSHIFT, 0, {9}},
        {SDLK_RETURN, KMOD_NONE, 0, {13}},   {SDLK_KP_ENTER, KMOD_NONE, 1, {13}},
        {SDLK_ESCAPE, KMOD_NONE, 1, {27}},   {SDLK_BACKSPACE, KMOD_NONE, 1, {8}},
        {SDLK_a, KMOD_NONE, 0, {}},          {SDLK_RETURN, KMOD_LALT, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charactersOf(translate(keyDown(c.key, c.modifiers, c.repeat))), c.expected)
            << "key " << c.key;
    }
}

TEST_F(PlatformWindowTest, TextArrivesAsUtf16Units) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId();
    SDL_strlcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", sizeof(event.text.text));
    // The ten bytes hold characters of one, two, three and four bytes. The last lies above 0xFFFF
    // and so takes two units, D83D and DE00, which makes five messages from four characters.
    EXPECT_EQ(charactersOf(translate(event)), (std::vector<char16_t>{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));

    // Malformed bytes become replacement characters, never reads past the text.
    SDL_strlcpy(event.text.text, "\xC3x\xF0\x9F", sizeof(event.text.text));
    // C3 lacks its second byte, so it alone is replaced and the x after it survives. F0 9F breaks
    // off at the end of the text and becomes one replacement. Bytes of the longer first text still
    // lie behind the terminator, so reading on would bring in extra characters.
    EXPECT_EQ(charactersOf(translate(event)), (std::vector<char16_t>{0xFFFD, u'x', 0xFFFD}));
}

TEST_F(PlatformWindowTest, MouseButtonsMoveAndWheel) {
    auto messages = translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, -5, 70));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, WindowMessageType::MouseButtonDown);
    EXPECT_EQ(messages[0].button, platform::MOUSE_BUTTON_RIGHT);
    // Positions left of the window stay negative instead of being clamped or wrapped.
    EXPECT_EQ(messages[0].x, -5);
    EXPECT_EQ(messages[0].y, 70);

    const std::pair<uint8_t, int32_t> buttons[] = {
        {SDL_BUTTON_LEFT, platform::MOUSE_BUTTON_LEFT},
        {SDL_BUTTON_MIDDLE, platform::MOUSE_BUTTON_MIDDLE},
    };
    for (const auto& [sdlButton, button] : buttons) {
        messages = translate(mouseButton(SDL_MOUSEBUTTONUP, sdlButton, 1, 2));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type, WindowMessageType::MouseButtonUp);
        EXPECT_EQ(messages[0].button, button);
    }
    // Buttons beyond left, right and middle produce no message at all.
    EXPECT_TRUE(translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2)).empty());

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId();
    motion.motion.x = 33;
    motion.motion.y = -4;
    messages = translate(motion);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, WindowMessageType::MouseMove);
    EXPECT_EQ(messages[0].x, 33);
    EXPECT_EQ(messages[0].y, -4);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = windowId();
    wheel.wheel.y = 2;
    messages = translate(wheel);
    ASSERT_EQ(messages.size(), 1u);
    // One wheel step counts 120, so 2 steps give 240. A flipped direction reverses the sign.
    EXPECT_EQ(messages[0].wheelDelta, 240);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(translate(wheel).at(0).wheelDelta, -240);
}

// SDL can report one touch both as a finger and as a made-up mouse event. The mouse copies are
// dropped, or a tap would act twice.
TEST_F(PlatformWindowTest, MouseEventsMadeFromTouchesAreLeftOut) {
    EXPECT_TRUE(
        translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(
        translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)).empty());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId();
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(translate(motion).empty());
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = windowId();
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    wheel.wheel.y = 1;
    EXPECT_TRUE(translate(wheel).empty());
    // The touch itself still arrives.
    EXPECT_EQ(translate(finger(SDL_FINGERDOWN, 3, 5, 0.5f, 0.5f)).size(), 1u);
}

TEST_F(PlatformWindowTest, TouchesArriveInScreenHundredthsAndConvertToClientPixels) {
    // A touch SDL made up from the mouse is no touch.
    EXPECT_TRUE(translate(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f)).empty());

    const std::pair<uint32_t, uint32_t> kinds[] = {
        {SDL_FINGERDOWN, platform::TOUCHEVENTF_DOWN},
        {SDL_FINGERMOTION, platform::TOUCHEVENTF_MOVE},
        {SDL_FINGERUP, platform::TOUCHEVENTF_UP},
    };
    for (const auto& [type, flags] : kinds) {
        const auto messages = translate(finger(type, 7, 0, 0.5f, 0.25f));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type, WindowMessageType::Touch);
        EXPECT_EQ(messages[0].touch.flags, flags);
        // The down, move and up events of one finger must share this id, and since 0 belongs to
        // the mouse, finger 0 becomes 1.
        EXPECT_EQ(messages[0].touch.id, 1) << "finger 0 gets an id above the mouse's 0";
        // Hundredths of a pixel on the screen are turned into pixels, then shifted by the position
        // of the window. Half of the 100-pixel client area is 50 and a quarter is 25, wherever the
        // window was really placed.
        int32_t x = messages[0].touch.x / 100;
        int32_t y = messages[0].touch.y / 100;
        window->screenToClient(x, y);
        EXPECT_EQ(x, 50);
        EXPECT_EQ(y, 25);
    }
}

TEST_F(PlatformWindowTest, CloseRequestDestroysTheWindowAndTheLoopEndsWithTheQuitCode) {
    std::vector<WindowMessageType> seen;
    // The handler only asks to quit once the window is being destroyed; passing Close on to
    // defaultProcedure is what leads to Destroy. Without that call the loop below would not end.
    window->setProcedure([&](const WindowMessage& message) {
        seen.push_back(message.type);
        if (message.type == WindowMessageType::Destroy) {
            window->postQuitMessage(0);
        }
        window->defaultProcedure(message);
    });
    SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    WindowMessage message;
    // Starts at -1 so that the 0 checked afterwards must come from the quit message.
    int exitCode = -1;
    while (window->getMessage(message, exitCode)) {
        window->dispatchMessage(message);
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(seen, (std::vector<WindowMessageType>{WindowMessageType::Close, WindowMessageType::Destroy}));
    EXPECT_TRUE(window->isDestroyed());
    EXPECT_FALSE(window->isForeground());
}

TEST_F(PlatformWindowTest, PostedMessagesComeBeforeSystemEvents) {
    EXPECT_FALSE(window->peekMessage());
    SDL_Event focus = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&focus);
    WindowMessage close;
    close.type = WindowMessageType::Close;
    // Posted after the focus event was pushed, yet expected first. takeAll() does not dispatch, so
    // the Close message leaves the window alive.
    window->postMessage(close);
    const auto messages = takeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, WindowMessageType::Close);
    EXPECT_EQ(messages[1].type, WindowMessageType::Activate);
}

TEST_F(PlatformWindowTest, AFreshWindowBringsItselfToTheFront) {
    // Without a window manager the window takes the focus itself; where the driver has no focus at
    // all (offscreen), a shown window counts as in front.
    for (int attempt = 0; attempt < 100 && !window->isForeground(); ++attempt) {
        // Taking messages lets the window handle focus events that arrive late. The loop waits at
        // most 100 times 20 ms, or 2 seconds.
        takeAll();
        SDL_Delay(20);
    }
    EXPECT_TRUE(window->isForeground());
}

TEST(PlatformPresentationScaleTest, BackBufferFittedIntoTheOutputKeepsItsProportions) {
    const auto same = platform::PresentationScale::fit(800, 480, 800, 480);
    EXPECT_TRUE(same.isIdentity());

    // 800 x 480 on 1024 x 768: scale 1.28, 614 rows high, 77 rows of bar above.
    const auto fitted = platform::PresentationScale::fit(800, 480, 1024, 768);
    EXPECT_EQ(fitted.destLeft, 0);
    // The smaller of 1024 / 800 = 1.28 and 768 / 480 = 1.6 is used. 480 * 1.28 = 614.4 gives 614
    // rows, and half of the remaining 154 is 77.
    EXPECT_EQ(fitted.destTop, 77);
    EXPECT_EQ(fitted.destWidth, 1024);
    EXPECT_EQ(fitted.destHeight, 614);
    struct Case {
        int32_t windowX, windowY, backX, backY;
    };
    // Points in the bars are not clamped but land outside the back buffer: window row 0 is 77
    // above the picture, and -77 * 480 / 614 is about -60.2, giving -60. At the far corner 613 *
    // 480 / 614 is about 479.2, which stays on the last row.
    const Case cases[] = {
        {0, 77, 0, 0}, {1023, 690, 799, 479}, {512, 384, 400, 240}, {0, 0, 0, -60}, {-3, 800, -2, 565},
    };
    for (const Case& c : cases) {
        int32_t x = c.windowX;
        int32_t y = c.windowY;
        fitted.toBackBuffer(x, y);
        EXPECT_EQ(x, c.backX) << c.windowX;
        EXPECT_EQ(y, c.backY) << c.windowY;
    }
    // Back and forth lands on the same back-buffer pixel.
    for (int32_t backX : {0, 1, 399, 799}) {
        int32_t x = backX;
        // The remainder keeps the row inside the 480 rows. Rounding matters for the way back:
        // column 399 lies at 510.72 in the window, and 511 returns as 399.2 while 510 would return
        // as 398.4.
        int32_t y = backX % 480;
        fitted.toWindow(x, y);
        fitted.toBackBuffer(x, y);
        EXPECT_EQ(x, backX);
        EXPECT_EQ(y, backX % 480);
    }
    // An empty back buffer has no proportions to keep and would mean dividing by zero, so the
    // result is the identity.
    EXPECT_TRUE(platform::PresentationScale::fit(0, 0, 1024, 768).isIdentity());
}

} // namespace
