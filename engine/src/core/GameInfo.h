#pragma once
#include <string>

// What the engine needs to know of the game it runs: its short name and its folders.
std::u16string getGameShortName();
// The executable's folder followed by "/".
std::u16string getGameProgramFolder();
// The per-user data folder followed by "/"; created on demand.
std::u16string getGameUserFolder();
std::u16string getCrashMiniDumpPath();
std::u16string getCrashScreenshotPath();
std::u16string getCrashLogPath();
