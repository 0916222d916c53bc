#pragma once
#include "ScratchDataHome.h"
#include "app/HeadlessGame.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class GameController;
class GameConfiguration;
class NetRole;

// What the level commands of ryxtool share: a scratch user data folder, their argument parser and
// the headless game's options.

struct Arguments {
    std::vector<std::string> positional;
    std::multimap<std::string, std::string> options;
    bool bValid = true;

    bool has(const std::string& name) const { return options.count(name) > 0; }
    std::string get(const std::string& name, const std::string& fallback) const;
};

// Options that take a value; the rest are switches.
Arguments parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                         const std::vector<std::string>& switches);
// A finite number, or an integer, spelled out whole.
std::optional<double> toNumber(const std::string& text);
std::optional<int> toInt(const std::string& text);
// The game's data from --program (the built game's folder by default), the log from --log, seed 1.
HeadlessGame::Options gameOptions(const Arguments& arguments);
// Sets a setting a harness may change with --config FIELD=VALUE; false for an unknown field or value.
bool setConfiguration(GameConfiguration& configuration, const std::string& assignment);
// The level controller of the role's game root, or null.
GameController* controllerOf(NetRole& role);
// A player named "Player" made the current profile, at the level of that number.
void addPlayerAtLevel(HeadlessGame& game, int levelNumber);
