#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The program's arguments after the program path, stored by the program entry.
extern std::vector<std::u16string> commandLineArguments;

// The part after the last "\" or "/"; the whole path when it holds neither.
std::u16string getFileNamePart(const std::u16string& path);
// True when the file opens for reading.
bool fileExists(const std::u16string& path);
// Copies a file over an existing target; the result is not reported.
void copyFile(const std::u16string& source, const std::u16string& target);
// Writes a temporary file beside the target, flushes it and renames it over the target,
// so a crash or a full disk never destroys the previous copy. False when it failed.
bool writeFileAtomically(const std::u16string& path, const void* data, size_t size);
// The working folder, or "Unknown".
std::u16string getCurrentFolder();
// The executable's path cut before its last separator.
std::u16string getExecutableFolder();
// getExecutableFolder followed by "/", or the folder tests put in its place.
std::u16string getProgramFolder();
// Tests run the engine on a program folder of their own; an empty folder restores the real one.
void setProgramFolderForTests(const std::u16string& folder);
// The base folder of per-user application data, without a trailing separator; "." when unknown.
std::u16string getCommonDataFolder();
// The program's data folder ("Norwick/FVL/1.11/" below the common folder), missing levels created.
std::u16string getUserDataFolder();
// Creates one folder level with the user's default permissions (never widened for other users).
void createSharedFolder(const std::u16string& path);
uint32_t getMachineId();
std::u16string getUserLocaleIsoCode();
bool hasCommandLineParameter(const std::u16string& text);
void sleepMilliseconds(uint32_t milliseconds);
