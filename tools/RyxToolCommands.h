#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int RYXTOOL_EXIT_FAULT = 1;
inline constexpr int RYXTOOL_EXIT_USAGE = 2;
// No display and no offscreen video driver for a command that draws through the real device.
inline constexpr int RYXTOOL_EXIT_NO_DISPLAY = 77;

// The game's commands of ryxtool; each takes its arguments after the command name and returns the
// exit code (0 done, 1 fault, 2 bad usage). Faults are reported on standard error.
int runTextCommand(const std::vector<std::string>& args);
int runUserDataCommand(const std::vector<std::string>& args);
int runScoreCommand(const std::vector<std::string>& args);
int runXsectCommand(const std::vector<std::string>& args);
int runFallCommand(const std::vector<std::string>& args);
int runOnlineCommand(const std::vector<std::string>& args);
int runUserDataSetCommand(const std::vector<std::string>& args);
int runLevelEndCommand(const std::vector<std::string>& args);
int runWorldMapCommand(const std::vector<std::string>& args);
// A user file's record of that size, checked as userdata checks it; false with the reason on stderr.
bool readUserRecord(const std::string& path, const std::u16string& name, uint32_t size,
                    std::vector<uint8_t>& record);
// newlevel, play and join run the game on the headless platform with an engine of their own, so they
// are dispatched before the tool's own engine starts.
bool isLevelCommand(const std::string& command);
int runLevelCommand(const std::vector<std::string>& args);
int runJoinCommand(const std::vector<std::string>& args);
int runActorsCommand(const std::vector<std::string>& args);
// stuck probes a level on the headless platform with an engine of its own, dispatched like them.
int runStuckCommand(const std::vector<std::string>& args);
// snapshot draws a level through the real graphics device, with an engine of its own.
int runSnapshotCommand(const std::vector<std::string>& args);
// cutscene plays a cut-scene on the headless platform with an engine of its own, dispatched like them.
int runCutSceneCommand(const std::vector<std::string>& args);
