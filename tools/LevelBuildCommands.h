#pragma once
#include <string>
#include <vector>

// ryxtool buildlevel, minimap and validate: each runs the game headless with an engine of its own.
bool isLevelBuildCommand(const std::string& command);
int runLevelBuildCommand(const std::vector<std::string>& args);
