#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

class GameController;
class Santa;

// The route of the level bot ("ryxtool play --route"): one step a line, each run to its end on what
// Santa and the level do (closed loop), each failing after its time-out (seconds, "timeout=S" at the
// end of a line overrides the step's own: 10 s, and for walks 10 s more than the way takes at a slow
// walk). '#' starts a comment.
//   walk X         walk to x = X and stop there
//   runjump X      run towards X, jumping once at full speed, until standing at or past X
//   jump           jump where he stands and land
//   use            press the use key (pick up, drop, deliver, switches)
//   wait S         S seconds without input
//   until COND     without input until: "state N", "carrying N", "delivered N", "resting", "grounded",
//                  "clear X Y R" (the firefly or hedgehog nearest to the point (X, Y) is farther than R
//                  from it and not coming nearer)
//   rest           without input until he stands still on the ground
class LevelRoute {
  public:
    struct Step {
        int line = 0;
        std::string kind;
        float value = 0.0f;
        std::string condition;
        // The point and the distance of "clear".
        float clearY = 0.0f;
        float clearRadius = 0.0f;
        double timeout = 0.0;
        bool bTimeoutGiven = false;
    };

    // False with "route line N: text" in failure.
    bool parse(const std::string& text, std::string& failure);

    // The keys held in this frame (input codes), from the level's state at its start; advances the
    // steps. Sets failure once a step times out.
    std::set<int> keysFor(GameController& controller, double dt);

    bool isFinished() const { return current >= steps.size(); }
    const std::string& getFailure() const { return failure; }

    std::vector<Step> steps;

  private:
    bool stepDone(const Step& step, GameController& controller, Santa& santa, std::set<int>& keys);
    bool conditionHolds(const std::string& condition, GameController& controller, Santa& santa);
    bool creaturesClear(const Step& step, GameController& controller);
    void advance();

    size_t current = 0;
    double stepTime = 0.0;
    bool bLeftGround = false;
    bool bJumped = false;
    // The nearest creature's distance in the last frame of a "clear" condition.
    std::map<const void*, float> lastCreatureDistance;
    std::string failure;
};
