#pragma once
#include "core/Context.h"
#include "object/ObjectLink.h"
#include "records/LevelStats.h"

#include <array>
#include <cstdint>

class ContextBlender;
class ContextEditor;
class ContextHud;
class ContextSky;
class Renderable;
class ZynObject;

// The level controller: one per level, the child of the level's root. It owns the layer contexts and
// the typed lists that every level object joins. This is its data and persisted form (the level-file
// form of the controller) with the hero look-up; building a level, the per-frame logic, the state
// machine and the rendering come with the level flow.
class GameController : public Context {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int32_t DEFAULT_PRESENTS_NEEDED = 10;
    static constexpr double DEFAULT_PAR_TIME = 60.0;
    static constexpr int32_t SEASON_COUNT = 4;
    // The level's states.
    enum LevelState { STATE_PLAYING = 4 };

    // The playing area in world units, y up (top > bottom).
    struct PlayingArea {
        float left;
        float top;
        float right;
        float bottom;
    };

    // The playing area from the graphics field of view W by H: (-5 W, 10 H, 5 W, 0).
    GameController();

    // RyxBase's properties, then the three layers, the 17 lists, "editor", "playingArea",
    // "presentsNeeded", "bBonusLevel", "parTime", "season" and "weatherIntensity".
    void addPropertiesTo(PropertyContainer* list) override;

    // With the application object: the backdrop in bgList, arctic when the current profile is at the
    // first level.
    void netPostReplicateGlobal() override;

    // The hero: the first child of santaList; none (or one that is not a Renderable) is the fatal
    // assertion "result != NULL".
    Renderable* findHero();
    // The sleigh: the first child of sleighList; none is the fatal assertion "result != NULL".
    ZynObject* findSleigh();

    ContextSky* contextBackground = nullptr;
    ContextBlender* contextGame = nullptr;
    ContextHud* contextHUD = nullptr;
    RyxBase* bgList = nullptr;
    RyxBase* bgEffectsList = nullptr;
    RyxBase* secretList = nullptr;
    RyxBase* dangerAreaList = nullptr;
    RyxBase* objectList = nullptr;
    RyxBase* sweetList = nullptr;
    RyxBase* presentList = nullptr;
    RyxBase* santaList = nullptr;
    RyxBase* sleighList = nullptr;
    RyxBase* homeList = nullptr;
    RyxBase* explodableList = nullptr;
    RyxBase* hullList = nullptr;
    RyxBase* proxyList = nullptr;
    RyxBase* ghostList = nullptr;
    RyxBase* fgEffectsList = nullptr;
    RyxBase* weatherList = nullptr;
    RyxBase* speechBubbleList = nullptr;
    ContextEditor* editor = nullptr;
    RyxBase* activeCheckpoint = nullptr;
    PlayingArea playingArea{};
    int32_t presentsNeeded = DEFAULT_PRESENTS_NEEDED;
    bool bBonusLevel = false;
    double parTime = DEFAULT_PAR_TIME;
    int32_t season = 0;
    float weatherIntensity = 0.0f;
    // The running level's record and a bonus level's seconds left.
    LevelStats runStats;
    float bonusTimeLeft = 0.0f;
    bool invulnerabilityCheat = false;
    bool airJumpCheat = false;
    ObjectLink useCandidate{this};
    int32_t useCandidatePriority = 0;

  private:
    // The list members in the order of their properties.
    std::array<RyxBase**, 17> listMembers();
};
