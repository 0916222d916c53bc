#pragma once
#include "core/Context.h"

#include <memory>
#include <string>
#include <vector>

class GameServer;
class Packet;

// The level runner: the screen that owns one level's server role. It loads the level file into the
// server (checked: a missing or damaged level ends the runner in its first tick with result code 3),
// ticks the server on its own clock and renders it, and finishes once the role's result code is set.
class ContextLevelManager : public Context {
  public:
    static constexpr const char16_t* PROTOCOL_VERSION = u"1.11";
    static constexpr const char16_t* GAME_ID = u"FVL";
    static constexpr int HOST_KIND = 2;
    static constexpr int MAX_PLAYERS = 4;
    static constexpr const char16_t* HOST_NAME = u"localhost";
    static constexpr int LEVEL_PACKET_FLAGS = 5;
    // Level files larger than this are refused before they are read.
    static constexpr int32_t MAX_LEVEL_FILE_SIZE = 64 * 1024 * 1024;

    // The level of that number, 0 to 9; any other number plays level 0.
    explicit ContextLevelManager(int levelNumber);
    // The level in the named file (disk or archive). It opens in edit mode when asked to, or when the
    // program's arguments hold "-edit" and the debug lock is open.
    explicit ContextLevelManager(const std::u16string& fileName, bool bForceEditMode = false);
    ~ContextLevelManager() override;

    void tickContents(double time, double dt) override;
    void renderContents() override;
    // In edit mode with no overlay shown, the pointer reaches the level's objects and the editor's panel.
    RyxBase* pick(int& n) override;

    // The file of a level number: levels 0 to 9 have their own, any other plays level 0 (logged).
    static std::u16string levelFileFor(int levelNumber);

    // A level file's bytes through the file manager (archive first, then disk); false with a reason when it
    // cannot be read.
    static bool readLevelFile(const std::u16string& fileName, std::vector<uint8_t>& bytes,
                              std::u16string& failure);
    // The same file as a level packet ready for reading, its bytes read (or inflated) straight into the
    // packet; null with a reason when it cannot be read.
    static std::unique_ptr<Packet> readLevelPacket(const std::u16string& fileName, std::u16string& failure);

    std::unique_ptr<GameServer> server;
    // Why the level did not load; empty when it did.
    std::u16string loadFailure;

  private:
    void createServer(bool bForceEditMode);
    // "-edit" among the program's arguments, honoured only with the debug lock open.
    static bool isEditModeRequested();
    void loadLevel(const std::u16string& fileName);
    void stopMusic();
};
