#pragma once
#include "level/GameServer.h"
#include "net/RoleScope.h"

#include <cstdint>
#include <optional>
#include <vector>

class GameController;

// A server making a new level in edit mode, started and the current role while it lives; its level
// comes out as a level file's bytes.
class LevelMaker {
  public:
    explicit LevelMaker(const char16_t* name);

    GameServer& server() { return maker; }
    GameController& controller() const;
    // The level file, of at most maxSize bytes (-1: no limit).
    std::vector<uint8_t> levelBytes(int maxSize);

  private:
    GameServer maker;
    std::optional<RoleScope> scope;
};
