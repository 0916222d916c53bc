#pragma once
#include <cstdint>

class GameController;
struct LevelEndText;

// The entry actions of the level controller's ten states: the opening, play, the check at the sleigh,
// the end with its score, the statistics lines, the closing curtain and the result.
class LevelStates {
  public:
    static constexpr float CAMERA_DEPTH_FACTOR = -0.65f;
    static constexpr double OPENING_CAMERA_TIME = 0.001;
    static constexpr double FOLLOW_CAMERA_TIME = 4.0;
    static constexpr double END_CAMERA_TIME = 6.0;

    explicit LevelStates(GameController& levelController) : controller(levelController) {}

    // The entry actions of the controller's current state; other states do nothing.
    void apply();

    // The current profile's selected level as it stands, any number (-1 without a profile).
    static int32_t rawLevelNumber();

  private:
    void enterOpening();
    void enterTitle();
    void enterGo();
    void enterAtSleigh();
    void enterLevelOver();
    void enterStatistics();
    void enterCurtain();
    void addEndText(const LevelEndText& text, uint32_t colour);
    void appendCameraOnHero(double duration);

    GameController& controller;
};
