#pragma once
#include <functional>

class LevelFixture;

// The main of a program that writes a test level: "NAME FILE [--program FOLDER]" loads the game's
// content from FOLDER (the built game's by default) on the headless platform with a scratch user data
// folder, builds the level on a new level's fixture and saves it as FILE. Exit code 0 done, 1 fault,
// 2 bad usage.
int runLevelFixtureTool(int argc, char** argv, const char* name,
                        const std::function<void(LevelFixture&)>& build);
