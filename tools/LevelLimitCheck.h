#pragma once
#include <functional>
#include <string>

class GameController;
class RyxBase;

// The values of a loaded level that the game clamps, refuses or passes over: counts and sizes outside
// their limits, a sleigh named as a sleigh's back part, and other objects in a path's segment list.
// Each is reported with its own code.
class LevelLimitCheck {
  public:
    using Report =
        std::function<void(const std::string& code, const RyxBase* object, const std::string& text)>;

    static void run(GameController& controller, const Report& report);

  private:
    static void checkObject(RyxBase& object, const Report& report);
};
