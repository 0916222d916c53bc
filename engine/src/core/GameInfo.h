#pragma once
#include <string>

// What the engine needs to know of the game it runs: its short name, its folders and the names of
// its archive and crash files, each defined here once.
std::u16string getGameShortName();
// The main archive: the short name and ".dat"; its path is beside the program.
std::u16string getArchiveFileName();
std::u16string getArchivePath();
// The executable's folder followed by "/".
std::u16string getGameProgramFolder();
// The per-user data folder followed by "/"; created on demand.
std::u16string getGameUserFolder();
// The crash files in the user data folder: "crash.", the short name and ".mdmp" (written by the crash
// filter), ".log" (the log's copy), ".jpg" (the screenshot) or ".net" (network traffic).
std::u16string getCrashMiniDumpName();
std::u16string getCrashMiniDumpPath();
std::u16string getCrashLogName();
std::u16string getCrashLogPath();
std::u16string getCrashScreenshotName();
std::u16string getCrashScreenshotPath();
std::u16string getCrashNetTrafficName();
std::u16string getCrashNetTrafficPath();
