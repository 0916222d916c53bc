#pragma once
#include "app/HeadlessGame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ContextHud;
class ContextLevelManager;
class GameController;
class GameServer;
class MyRootObject;

// The game on the headless platform over the loader's fixture, with a data folder of its own and a
// fresh profile at level 0: new levels are made as "ryxtool newlevel" makes them and played by the
// level runner on the screen stack, frame by frame with a step of 1/32 s, in the 800 by 480 field.
class LevelTest : public ::testing::Test {
  protected:
    static constexpr double STEP = 1.0 / 32.0;
    static constexpr float AREA_LEFT = -4000.0f;
    static constexpr float AREA_TOP = 4800.0f;
    static constexpr float AREA_RIGHT = 4000.0f;
    static constexpr float AREA_BOTTOM = 0.0f;

    LevelTest();
    ~LevelTest() override;

    // A new level's file: the least content, the playing area (-4000, 4800, 4000, 0), then whatever
    // the edit does with the level's controller (under the making server's role).
    std::vector<uint8_t> newLevel(const std::function<void(GameController&)>& edit = nullptr);
    // Writes the bytes as a level file and starts a runner on it (in edit mode when asked), pushed on
    // the stack.
    ContextLevelManager& play(const std::vector<uint8_t>& bytes, bool bEdit = false);
    // The level's file name in the test's folder.
    std::string levelFile() const;
    // One engine frame.
    void frame();
    void frames(int count);

    GameServer& server() const;
    MyRootObject& root() const;
    GameController& controller() const;
    ContextHud& hud() const;
    std::string log() const;

    TemporaryFolder folder;
    ScopedDataHome dataHome;
    std::unique_ptr<HeadlessGame> game;
    ContextLevelManager* runner = nullptr;
};
