#pragma once
#include <string>
#include <vector>

// ryxtool loadlist [--check FOLDER]: prints the loader's list of files, one line per file in load
// order; with --check, reports every file of the list missing from the folder's archives.
// Returns the exit code, or -1 when the arguments do not fit.
int runLoadListCommand(const std::vector<std::string>& args);
