#pragma once
#include <functional>
#include <string>
#include <vector>

class LevelFixture;
struct Arguments;

// The main of a program that writes a test level: "NAME FILE [--program FOLDER]" loads the game's
// content from FOLDER (the built game's by default) on the headless platform with a scratch user data
// folder, builds the level on a new level's fixture and saves it as FILE. Exit code 0 done, 1 fault,
// 2 bad usage.
int runLevelFixtureTool(int argc, char** argv, const char* name,
                        const std::function<void(LevelFixture&)>& build);

// The same with the program's own options beside --program: `usage` names them, `valued` take a value,
// `switches` do not; `build` answers false for a bad option (bad usage).
struct LevelFixtureToolOptions {
    std::string usage;
    std::vector<std::string> valued;
    std::vector<std::string> switches;
};
int runLevelFixtureTool(int argc, char** argv, const char* name, const LevelFixtureToolOptions& own,
                        const std::function<bool(LevelFixture&, const Arguments&)>& build);
