#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GameController;
class GameServer;

// Checks a loaded level (the tree as saved, edit flag set) for what would crash, block or mislead a
// player: each finding has a code, the object's UID and class. Errors refuse the level; warnings
// refuse it unless allowed (by code, or by code for one UID).
class LevelValidator {
  public:
    struct Finding {
        bool bError = false;
        std::string code;
        int32_t uid = 0;
        std::string className;
        std::string text;
    };

    struct Summary {
        int presents = 0;
        int extras = 0;
        int sacks = 0;
        int homes = 0;
        int secrets = 0;
        int items = 0;
        int checkpoints = 0;
        int areasByKind[6] = {};
        int creatures = 0;
        double parTime = 0.0;
        bool bBonus = false;
    };

    // levelNumber: 0 to 9 for a level of the set (its map is checked), -1 otherwise.
    LevelValidator(GameServer& server, int levelNumber);

    std::vector<Finding> check();
    Summary summarise();

  private:
    void add(bool bError, const std::string& code, const void* object, const std::string& text);
    void checkHeroAndSleigh(GameController& controller);
    void checkPresents(GameController& controller);
    void checkHomes(GameController& controller);
    void checkMailboxes(GameController& controller);
    void checkObjects(GameController& controller);
    void checkController(GameController& controller);
    void checkTree();
    void checkMinimap();

    GameServer& server;
    int levelNumber;
    std::vector<Finding> findings;
};

// "LEVEL: error|warning CODE UID CLASS: text".
std::string formatFinding(const std::string& level, const LevelValidator::Finding& finding);
// False when a finding is an error or a warning outside the allowed ones ("CODE" or "CODE@UID").
bool findingsPass(const std::vector<LevelValidator::Finding>& findings, const std::set<std::string>& allowed);
