#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameController;
class GameServer;
class HeadlessGame;

// The game on the headless platform over the archives of a program folder (empty: the build's), seeded
// alike on every run, for the commands that build, draw and check levels.
class LevelToolSession {
  public:
    explicit LevelToolSession(const std::string& programFolder);
    ~LevelToolSession();
    LevelToolSession(const LevelToolSession&) = delete;
    LevelToolSession& operator=(const LevelToolSession&) = delete;

    // A server role on the emulated connection with the edit flag set, not started.
    std::unique_ptr<GameServer> makeEditingServer();
    // The level file read and started (checked) with the edit flag as given; null with the reason.
    std::unique_ptr<GameServer> loadLevel(const std::string& path, bool bEditing, std::string& failure);
    // The level's file: its initial state as the level runner reads it.
    static std::vector<uint8_t> levelBytes(GameServer& server);
    static GameController& controllerOf(GameServer& server);
    static bool saveMinimap(GameServer& server, const std::string& path);

    std::unique_ptr<HeadlessGame> game;
    bool bLoaded = false;
};
