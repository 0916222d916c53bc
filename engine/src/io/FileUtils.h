#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The most bytes read from a file the user can change (configuration, settings, profiles, high
// scores): far above any such file the program writes, small enough to allocate without harm.
constexpr size_t MAX_USER_FILE_BYTES = 4 * 1024 * 1024;

// The program's arguments after the program path, stored by the program entry.
extern std::vector<std::u16string> commandLineArguments;

// The part after the last "\" or "/"; the whole path when it holds neither.
std::u16string getFileNamePart(const std::u16string& path);
// True when the path names a regular file (not a folder, pipe or device) that opens for reading.
bool fileExists(const std::u16string& path);
// Copies a file over an existing target; the result is not reported.
void copyFile(const std::u16string& source, const std::u16string& target);
// Writes a temporary file of a name no other writer uses beside the target, flushes it and renames it
// over the target, so a crash, a full disk or a second writer never destroys or tears the previous
// copy. A link at the path is followed, so it keeps leading to the saved file. False when it failed.
bool writeFileAtomically(const std::u16string& path, const void* data, size_t size);
// The whole content of a file the user can change. Missing: nothing. A folder or other file that is
// not a regular one, a file over the limit or a failed read: logged, and nothing, so the caller's
// defaults apply.
std::optional<std::vector<uint8_t>> readUserFile(const std::u16string& path,
                                                 size_t maxBytes = MAX_USER_FILE_BYTES);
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
// The program's data folder ("Norwick/FVL/1.11/" below the common folder), created with every missing
// level (the common folder too) with the user's default permissions, never widened for other users.
std::u16string getUserDataFolder();
// Creates the data folder as getUserDataFolder does and removes what saves of processes that no longer
// run left in it. False, with the reason, when it is no usable folder afterwards.
bool openUserDataFolder(std::u16string& failure);
uint32_t getMachineId();
std::u16string getUserLocaleIsoCode();
bool hasCommandLineParameter(const std::u16string& text);
void sleepMilliseconds(uint32_t milliseconds);
