#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GameController;
class HeadlessGame;
class NetRole;

// The input script of "ryxtool play": lines "TICK key CODE down|up", "TICK mode 1|2",
// "TICK touch ID X Y down|move|up" (pointer units), "TICK state N", and for the mouse
// "TICK pointer X Y" (pointer units), "TICK button B down|up" (0 left, 1 right, 2 middle),
// "TICK wheel N" and "TICK char TEXT" (the escapes \b \r \t \e for Backspace, Return, Tab and
// Escape), each applied before frame TICK of the level (0 is its first). Empty lines and lines starting
// with '#' are skipped.
class LevelScript {
  public:
    struct Line {
        int tick = 0;
        std::string kind;
        int code = 0;
        bool bDown = false;
        int mode = 0;
        int touchId = 0;
        float x = 0;
        float y = 0;
        std::string touchAction;
        int state = 0;
        int button = 0;
        int wheel = 0;
        std::u16string characters;
    };

    // False with the bad line's number and text in `failure`.
    bool parse(const std::string& text, std::string& failure);
    // Applies the lines of the tick to the game's input, or to the controller's state machine.
    void apply(int tick, HeadlessGame& game, NetRole* role, GameController* controller) const;

    std::vector<Line> lines;
};
