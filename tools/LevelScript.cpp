#include "LevelScript.h"

#include "app/HeadlessGame.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "net/NetRole.h"
#include "net/RoleScope.h"

#include <ryx/platform/DirectInput.h>

#include <sstream>

namespace {

constexpr int LAST_KEY_CODE = 255;

bool parseLine(const std::string& text, LevelScript::Line& line) {
    std::istringstream in(text);
    if (!(in >> line.tick >> line.kind) || line.tick < 0) {
        return false;
    }
    std::string rest;
    if (line.kind == "key") {
        std::string direction;
        in >> line.code >> direction;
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
    return false;
}

void applyTouch(const LevelScript::Line& line, RyxInput& input) {
    // Touch messages carry hundredths of a pixel.
    const V3 window = input.screenToWindow(V3(line.x, line.y, 0.0f));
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
        if (row.empty() || row[0] == '#' || row.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Line line;
        if (!parseLine(row, line)) {
            failure = "line " + std::to_string(number) + ": " + row;
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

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
        } else if (line.kind == "state" && controller && role) {
            RoleScope scope(role, nullptr);
            controller->gotoState(line.state, 0.0);
        }
    }
}
