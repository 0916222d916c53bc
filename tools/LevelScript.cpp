/*
 * Reads an input script into lines and feeds them to the game at their ticks. parseLine checks a
 * row and fills the fields its kind uses; apply picks out the lines of one tick and sends them to
 * the keyboard, the input object or the level's controller. Lines of the same tick run in script
 * order, while the ticks themselves need not be sorted. Points are in pointer units and are
 * converted to window pixels before the input's handlers get them.
 */
#include "LevelScript.h"

#include "app/HeadlessGame.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "net/NetRole.h"
#include "net/RoleScope.h"
#include "util/StringUtils.h"

#include <ryx/platform/DirectInput.h>

#include <sstream>

namespace {

// Keeps a key code within the uint8_t that apply casts it to.
constexpr int LAST_KEY_CODE = 255;
constexpr int LAST_MOUSE_BUTTON = 2;
constexpr char16_t CHAR_BACKSPACE = 8;
constexpr char16_t CHAR_TAB = 9;
constexpr char16_t CHAR_RETURN = 13;
constexpr char16_t CHAR_ESCAPE = 27;

bool unescapeCharacters(const std::string& text, std::u16string& characters);

// The stream is tested after the last read of a kind, so a missing or malformed field anywhere in
// the line fails it. Words after the last field are ignored, except in a char line, where they
// belong to the text.
bool parseLine(const std::string& text, LevelScript::Line& line) {
    std::istringstream in(text);
    if (!(in >> line.tick >> line.kind) || line.tick < 0) {
        return false;
    }
    std::string rest;
    if (line.kind == "key") {
        std::string direction;
        in >> line.code >> direction;
        // A false bDown does not tell "up" from a misspelt word, so the return below compares the
        // word again.
        line.bDown = direction == "down";
        return in && line.code > 0 && line.code <= LAST_KEY_CODE && (line.bDown || direction == "up");
    }
    if (line.kind == "mode") {
        in >> line.mode;
        return in && (line.mode == 1 || line.mode == 2);
    }
    if (line.kind == "touch") {
        in >> line.touchId >> line.x >> line.y >> line.touchAction;
        return in && line.touchId > 0 &&
               (line.touchAction == "down" || line.touchAction == "move" || line.touchAction == "up");
    }
    if (line.kind == "state") {
        in >> line.state;
        return static_cast<bool>(in);
    }
    if (line.kind == "pointer") {
        in >> line.x >> line.y;
        return static_cast<bool>(in);
    }
    if (line.kind == "button") {
        std::string direction;
        in >> line.button >> direction;
        line.bDown = direction == "down";
        return in && line.button >= 0 && line.button <= LAST_MOUSE_BUTTON &&
               (line.bDown || direction == "up");
    }
    if (line.kind == "wheel") {
        in >> line.wheel;
        return static_cast<bool>(in);
    }
    if (line.kind == "char") {
        std::string text;
        in >> std::ws;
        // Takes the rest of the row, so the text may contain spaces; those in front of it have
        // already been skipped.
        std::getline(in, text);
        return unescapeCharacters(text, line.characters);
    }
    return false;
}

// The script's text with \b, \r, \t, \e and \\ for Backspace, Return, Tab, Escape and the backslash.
bool unescapeCharacters(const std::string& text, std::u16string& characters) {
    const std::u16string wide = utf8ToWide(text);
    for (size_t i = 0; i < wide.size(); ++i) {
        // Ordinary characters pass unchanged. The text a\tb, written with the escape, yields
        // three: a, Tab and b.
        if (wide[i] != u'\\') {
            characters.push_back(wide[i]);
            continue;
        }
        // Moves on to the character after the backslash. A backslash at the very end has none and
        // fails the line.
        if (++i == wide.size()) {
            return false;
        }
        switch (wide[i]) {
        case u'b':
            characters.push_back(CHAR_BACKSPACE);
            break;
        case u'r':
            characters.push_back(CHAR_RETURN);
            break;
        case u't':
            characters.push_back(CHAR_TAB);
            break;
        case u'e':
            characters.push_back(CHAR_ESCAPE);
            break;
        case u'\\':
            characters.push_back(u'\\');
            break;
        // An unknown escape fails the line instead of being typed as it stands.
        default:
            return false;
        }
    }
    // A char line without text is refused.
    return !characters.empty();
}

// Mouse lines in the window's pixels, typed characters queued as the window delivers them.
void applyMouseOrTyping(const LevelScript::Line& line, RyxInput& input) {
    // A button line has no point of its own: it clicks where the pointer is now, so the pointer
    // line has to come before it.
    const V3 window = input.screenToWindow(input.pointer);
    const int x = static_cast<int>(window.x);
    const int y = static_cast<int>(window.y);
    if (line.kind == "pointer") {
        const V3 target = input.screenToWindow(V3(line.x, line.y, 0.0f));
        input.onMouseMove(static_cast<int>(target.x), static_cast<int>(target.y));
    } else if (line.kind == "button") {
        if (line.bDown) {
            input.onMouseButtonDown(x, y, line.button);
        } else {
            input.onMouseButtonUp(x, y, line.button);
        }
    } else if (line.kind == "wheel") {
        input.onMouseWheel(line.wheel);
    } else {
        // Sent one UTF-16 unit at a time, so a character outside the basic plane arrives as two
        // calls.
        for (char16_t c : line.characters) {
            input.onCharacterTyped(c);
        }
    }
}

void applyTouch(const LevelScript::Line& line, RyxInput& input) {
    // Touch messages carry hundredths of a pixel.
    const V3 window = input.screenToWindow(V3(line.x, line.y, 0.0f));
    // Multiplied before the cast, which keeps the fraction: 320.5 becomes 32050.
    const int x = static_cast<int>(window.x * 100.0f);
    const int y = static_cast<int>(window.y * 100.0f);
    if (line.touchAction == "down") {
        input.onTouchDown(x, y, line.touchId);
    } else if (line.touchAction == "move") {
        input.onTouchMove(x, y, line.touchId);
    } else {
        input.onTouchUp(x, y, line.touchId);
    }
}

} // namespace

bool LevelScript::parse(const std::string& text, std::string& failure) {
    std::istringstream in(text);
    std::string row;
    for (int number = 1; std::getline(in, row); ++number) {
        // A '#' counts as a comment only at the start of the row; further on it is part of the
        // line, so a char line can type it.
        if (row.empty() || row[0] == '#' || row.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Line line;
        if (!parseLine(row, line)) {
            failure = "line " + std::to_string(number) + ": " + row;
            return false;
        }
        // Lines are appended, and those read before a bad row stay in the list after a failure.
        lines.push_back(line);
    }
    return true;
}

// Looks through all lines on each call and keeps no position, so a tick the caller leaves out
// loses its lines.
void LevelScript::apply(int tick, HeadlessGame& game, NetRole* role, GameController* controller) const {
    for (const Line& line : lines) {
        if (line.tick != tick) {
            continue;
        }
        if (line.kind == "key") {
            platform::injectKeyboardKey(static_cast<uint8_t>(line.code), line.bDown);
        } else if (line.kind == "mode") {
            game.input().setInputMode(line.mode);
        } else if (line.kind == "touch") {
            applyTouch(line, game.input());
        } else if (line.kind == "pointer" || line.kind == "button" || line.kind == "wheel" ||
                   line.kind == "char") {
            applyMouseOrTyping(line, game.input());
        } else if (line.kind == "state" && controller && role) {
            // Has to live until gotoState returns, so that the state change runs under the given
            // role.
            RoleScope scope(role, nullptr);
            controller->gotoState(line.state, 0.0);
        }
    }
}
