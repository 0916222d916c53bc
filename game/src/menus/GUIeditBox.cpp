/*
 * Edits a private copy of a string and hands it back on commit. Outside editing, the tick copies
 * the bound string into the text; gaining the focus stops that, so typing is not overwritten. Key
 * events change the text and the cursor, and commit() writes the result and tells the listeners.
 * The caption is derived from these on each tick and is never edited itself.
 */
#include "menus/GUIeditBox.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "menus/GUItheme.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "text/FontQuad.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_TAB = 15;
constexpr int KEY_KEYPAD_ENTER = 156;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DELETE = 211;
constexpr char16_t CHAR_BACKSPACE = 8;
constexpr char16_t CHAR_RETURN = 13;
constexpr double CURSOR_PHASES_PER_SECOND = 8.0;
// The value-changed event.
constexpr int EVENT_VALUE_CHANGED = Event::FIRST_APPLICATION_TYPE;

} // namespace

GUIeditBox::GUIeditBox(GUItheme* theme) : GUIitem(theme, GUItheme::STYLE_EDIT_BOX) {
    captionLocation = CAPTION_INSIDE_LEFT;
    setSize(DEFAULT_WIDTH, theme->defaultHeight);
}

void GUIeditBox::tick(double time, double dt) {
    GUIitem::tick(time, dt);
    if (!bEditing && boundString) {
        text = *boundString;
    }
    // The bound string may have become shorter, so the cursor is brought back into the text before
    // it is used.
    cursor = std::clamp(cursor, 0, static_cast<int32_t>(text.size()));
    caption = hasFocus() ? displayWithCursor(time) : text;
}

// The text with the cursor glyph at the cursor; when the text before the cursor is too wide, its head
// gives way to "..." so the cursor stays in view.
std::u16string GUIeditBox::displayWithCursor(double time) const {
    const size_t at = std::min(static_cast<size_t>(std::max(cursor, 0)), text.size());
    const auto phase = static_cast<int64_t>(std::floor(time * CURSOR_PHASES_PER_SECOND));
    std::u16string display = text.substr(0, at) + (phase % 2 == 0 ? CURSOR_ON : CURSOR_OFF) + text.substr(at);
    int fitting = width - 2 * theme->captionGap;
    float measuredWidth = 0;
    float measuredHeight = 0;
    // Goes in as the available width in units and comes back as the number of characters that fit.
    font->measure(measuredWidth, measuredHeight, false, &fitting, 0, std::u16string_view(text).substr(0, at));
    const auto fit = static_cast<size_t>(std::max(fitting, 0));
    if (fit < at) {
        // With the cursor at 30 and 20 characters fitting, 20 are dropped and the 10 before the
        // cursor stay visible behind the dots.
        const size_t dropped = at > fit / 2 ? at - fit / 2 : 0;
        display = u"..." + display.substr(dropped);
    }
    return display;
}

bool GUIeditBox::handleEvent(Event& event) {
    switch (event.type) {
    case Event::FOCUS_GAINED:
        bEditing = true;
        cursor = static_cast<int32_t>(text.size());
        break;
    case Event::FOCUS_LOST:
        commit();
        break;
    case Event::KEY: {
        RyxInput& input = *ryx->pRyxInput;
        // Key and character come from the input object; the event only says that there is
        // something to read.
        handleKey(input.getKeyPressed(), input.typedCharacter);
        return true;
    }
    default:
        break;
    }
    return pEventDelegate && pEventDelegate->handleEvent(event);
}

void GUIeditBox::handleKey(int key, char16_t typed) {
    const auto length = static_cast<int32_t>(text.size());
    cursor = std::clamp(cursor, 0, length);
    // Named keys are tested before the typed character, so a character that comes with one of
    // them, such as Tab, is not inserted.
    if (key == KEY_DELETE) {
        text = std::u16string(1, CLEAR_MARKER);
        cursor = 1;
    } else if (key == KEY_LEFT) {
        cursor = std::max(cursor - 1, 0);
    } else if (key == KEY_RIGHT) {
        cursor = std::min(cursor + 1, length);
    } else if (key == KEY_ESCAPE) {
        // Restores the bound value but goes on editing; without a bound string the text stays as
        // it is.
        if (boundString) {
            text = *boundString;
            cursor = std::min(cursor, static_cast<int32_t>(text.size()));
        }
    } else if (typed == CHAR_RETURN || key == KEY_KEYPAD_ENTER || key == KEY_TAB) {
        commit();
    } else if (typed == CHAR_BACKSPACE) {
        if (!text.empty() && cursor > 0) {
            text.erase(static_cast<size_t>(cursor - 1), 1);
            --cursor;
        }
    } else if (typed != 0) {
        text.insert(static_cast<size_t>(cursor), 1, typed);
        ++cursor;
    }
}

void GUIeditBox::commit() {
    bEditing = false;
    // The string is written before the event goes out, so a listener already reads the new value.
    // The event is sent even when the text has not changed.
    if (boundString) {
        *boundString = text;
    }
    Event event;
    event.type = EVENT_VALUE_CHANGED;
    event.pSender = this;
    event.pTarget = this;
    event.pDispatcher = ryx->pEventDispatcher.get();
    deliverEvent(event);
}
