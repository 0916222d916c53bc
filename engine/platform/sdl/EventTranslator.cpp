/*
 * Turns SDL events into the window messages of a Win32-style program, adding none, one or several
 * to the caller's list for each event. Characters come from two sources: text input gives the
 * typed text, and key presses add the control characters it leaves out. Mouse positions go through
 * the context's back buffer scale, while touches are placed by the window's origin and size.
 * translateWindowEvent keeps the minimised flag between events, and activation reads it.
 */
#include "EventTranslator.h"

#include <cmath>

namespace platform {
namespace {

constexpr char16_t REPLACEMENT_CHARACTER = 0xFFFD;

WindowMessage messageOfType(WindowMessageType type) {
    WindowMessage message;
    message.type = type;
    return message;
}

WindowMessage characterMessage(char16_t character) {
    WindowMessage message = messageOfType(WindowMessageType::Character);
    message.character = character;
    return message;
}

// The characters a Win32 keyboard produces for keys that SDL's text input leaves out.
char16_t synthesisedCharacter(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong forms, and leads above F4
    // would pass U+10FFFF. Bytes 80 to BF only continue a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Decodes one code point at text; advances text. Malformed input gives the replacement character.
char32_t decodeCodePoint(const unsigned char*& text) {
    // Indexed by sequence length: each mask keeps the payload bits of the lead byte, such as the
    // low 4 bits for a three-byte sequence.
    static constexpr unsigned char leadMasks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    const int length = sequenceLength(*text);
    if (length == 0) {
        ++text;
        return REPLACEMENT_CHARACTER;
    }
    char32_t codePoint = *text & leadMasks[length];
    for (int i = 1; i < length; ++i) {
        // The terminating zero is not a continuation byte either, so a sequence cut short at the
        // end of the string stops here and is not read past. Decoding resumes at the offending
        // byte: E2 41 gives the replacement character and then "A".
        if ((text[i] & 0xC0) != 0x80) {
            text += i;
            return REPLACEMENT_CHARACTER;
        }
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    text += length;
    // The smallest code point that needs each length; anything lower is an overlong form. E0 80 80
    // decodes to 0, which is below 0x800, and is replaced. The text has already moved past the
    // sequence, so it yields a single replacement character.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool bSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest[length] || codePoint > 0x10FFFF || bSurrogate) {
        return REPLACEMENT_CHARACTER;
    }
    return codePoint;
}

int32_t mouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MOUSE_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
        return MOUSE_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return MOUSE_BUTTON_MIDDLE;
    default:
        return -1;
    }
}

WindowMessage mouseMessage(WindowMessageType type, int32_t x, int32_t y, const TranslationContext& context) {
    WindowMessage message = messageOfType(type);
    context.scale.toBackBuffer(x, y);
    message.x = x;
    message.y = y;
    return message;
}

// SDL's mouse events made up from touches; the touches themselves come as finger events.
bool isFromTouch(uint32_t which) {
    return which == SDL_TOUCH_MOUSEID;
}

uint32_t touchFlags(uint32_t eventType) {
    switch (eventType) {
    case SDL_FINGERDOWN:
        return TOUCHEVENTF_DOWN;
    case SDL_FINGERUP:
        return TOUCHEVENTF_UP;
    default:
        return TOUCHEVENTF_MOVE;
    }
}

// Touch point ids start at 1, so they never meet the mouse's 0 or the "none" of -1.
int32_t touchPointId(SDL_FingerID finger) {
    // The mask keeps 30 bits, so after adding 1 the id lies between 1 and 0x40000000 and cannot
    // turn negative.
    return static_cast<int32_t>(static_cast<uint64_t>(finger) & 0x3FFFFFFF) + 1;
}

// SDL gives a finger's position as a fraction of the window. With the window at 100 and 800 wide,
// 0.5 gives (100 + 400) * 100 = 50000.
int32_t hundredthsOfScreenPixel(float normalised, int32_t windowOrigin, int32_t windowSize) {
    return static_cast<int32_t>(
        std::lround((windowOrigin + static_cast<double>(normalised) * windowSize) * 100.0));
}

} // namespace

// Id 0 means that SDL tied the event to no window, and such input is accepted. Window events do
// not use this test: they must match the id exactly.
bool belongsToWindow(uint32_t eventWindowId, const TranslationContext& context) {
    return eventWindowId == 0 || eventWindowId == context.windowId;
}

void EventTranslator::translate(const SDL_Event& event, const TranslationContext& context,
                                std::vector<WindowMessage>& out) {
    switch (event.type) {
    case SDL_QUIT:
        out.push_back(messageOfType(WindowMessageType::Close));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == context.windowId) {
            translateWindowEvent(event.window, out);
        }
        break;
    case SDL_KEYDOWN:
        if (belongsToWindow(event.key.windowID, context)) {
            translateKeyDown(event.key, out);
        }
        break;
    case SDL_TEXTINPUT:
        if (belongsToWindow(event.text.windowID, context)) {
            translateText(event.text.text, out);
        }
        break;
    case SDL_MOUSEMOTION:
        if (belongsToWindow(event.motion.windowID, context) && !isFromTouch(event.motion.which)) {
            out.push_back(
                mouseMessage(WindowMessageType::MouseMove, event.motion.x, event.motion.y, context));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (belongsToWindow(event.button.windowID, context) && !isFromTouch(event.button.which)) {
            translateButton(event.button, context, out);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (belongsToWindow(event.wheel.windowID, context) && !isFromTouch(event.wheel.which)) {
            WindowMessage message = messageOfType(WindowMessageType::MouseWheel);
            // SDL reports the opposite sign when the system's scrolling is flipped, so it is
            // turned back here: a flipped -1 becomes one positive notch, or WHEEL_DELTA.
            const int32_t notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            message.wheelDelta = notches * WHEEL_DELTA;
            out.push_back(message);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        if (belongsToWindow(event.tfinger.windowID, context)) {
            translateTouch(event.tfinger, context, out);
        }
        break;
    default:
        break;
    }
}

// The minimised flag is added to whatever state is passed, so bMinimized must be up to date before
// the call. A focus loss that follows minimising carries the flag too.
WindowMessage EventTranslator::activation(uint32_t state) const {
    WindowMessage message = messageOfType(WindowMessageType::Activate);
    message.activation = state | (bMinimized ? ACTIVATION_MINIMIZED : 0);
    return message;
}

void EventTranslator::translateWindowEvent(const SDL_WindowEvent& event, std::vector<WindowMessage>& out) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back(activation(WA_ACTIVE));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back(activation(WA_INACTIVE));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising deactivates the window with the minimised flag set, as a Win32 window is told.
        bMinimized = true;
        out.push_back(activation(WA_INACTIVE));
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        // No message is sent here; clearing the flag only affects later activation messages.
        bMinimized = false;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back(messageOfType(WindowMessageType::Close));
        break;
    default:
        break;
    }
}

void EventTranslator::translateKeyDown(const SDL_KeyboardEvent& event, std::vector<WindowMessage>& out) {
    // Alt combinations are system keys: they type nothing.
    if (event.keysym.mod & KMOD_ALT) {
        return;
    }
    // Zero means that the key has no character of its own here; printable keys arrive through
    // SDL_TEXTINPUT, and adding them here would type them twice. Repeats are not filtered, so a
    // held Backspace keeps producing characters.
    if (const char16_t character = synthesisedCharacter(event.keysym.sym)) {
        out.push_back(characterMessage(character));
    }
}

void EventTranslator::translateText(const char* utf8, std::vector<WindowMessage>& out) {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    const auto* end = text + SDL_strlen(utf8);
    while (text < end) {
        const char32_t codePoint = decodeCodePoint(text);
        if (codePoint < 0x10000) {
            out.push_back(characterMessage(static_cast<char16_t>(codePoint)));
        } else {
            // Messages carry UTF-16 units, so a code point above 0xFFFF is sent as two messages,
            // high surrogate first. U+1F600 has the offset 0xF600, which gives 0xD83D and then
            // 0xDE00.
            const char32_t offset = codePoint - 0x10000;
            out.push_back(characterMessage(static_cast<char16_t>(0xD800 + (offset >> 10))));
            out.push_back(characterMessage(static_cast<char16_t>(0xDC00 + (offset & 0x3FF))));
        }
    }
}

void EventTranslator::translateButton(const SDL_MouseButtonEvent& event, const TranslationContext& context,
                                      std::vector<WindowMessage>& out) {
    const int32_t button = mouseButtonIndex(event.button);
    // Buttons other than left, right and middle produce no message.
    if (button < 0) {
        return;
    }
    const WindowMessageType type = event.type == SDL_MOUSEBUTTONDOWN ? WindowMessageType::MouseButtonDown
                                                                     : WindowMessageType::MouseButtonUp;
    WindowMessage message = mouseMessage(type, event.x, event.y, context);
    message.button = button;
    out.push_back(message);
}

void EventTranslator::translateTouch(const SDL_TouchFingerEvent& event, const TranslationContext& context,
                                     std::vector<WindowMessage>& out) {
    // Touches SDL made up from the mouse are not touches.
    if (event.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    WindowMessage message = messageOfType(WindowMessageType::Touch);
    message.touch.x = hundredthsOfScreenPixel(event.x, context.windowX, context.windowWidth);
    message.touch.y = hundredthsOfScreenPixel(event.y, context.windowY, context.windowHeight);
    message.touch.id = touchPointId(event.fingerId);
    message.touch.flags = touchFlags(event.type);
    out.push_back(message);
}

} // namespace platform
