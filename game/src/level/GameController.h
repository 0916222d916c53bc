#pragma once
#include "core/Context.h"
#include "level/GroundCover.h"
#include "object/ObjectLink.h"
#include "records/LevelStats.h"
#include "world/LevelLimit.h"

#include <array>
#include <cstdint>
#include <string>

class ContextBlender;
class ContextEditor;
class ContextHud;
class ContextSky;
class PhysObject;
class Renderable;
class RuntimeClass;
class TouchContact;
class ZynObject;

// The level controller: one per level, the child of the level's root. It owns the layer contexts and
// the typed lists that every level object joins, the level's settings, the running level's record, the
// explored map and the use candidate. Its state machine runs the level (1 opening ... 10 finished);
// the entry actions of the states come through applyLevelState.
class GameController : public Context {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int32_t DEFAULT_PRESENTS_NEEDED = 10;
    static constexpr double DEFAULT_PAR_TIME = 60.0;
    static constexpr int32_t SEASON_COUNT = 4;
    static constexpr int LIST_COUNT = 17;
    static constexpr int MINIMAP_WIDTH = 256;
    static constexpr int MINIMAP_HEIGHT = 192;
    static constexpr float NO_CANDIDATE_DISTANCE = 999999.0f;
    static constexpr float ICON_TOUCH_RADIUS = 35.0f;
    // The snow a level may ask for: up to 512 flakes.
    static constexpr LevelLimit WEATHER_LIMIT{u"weatherIntensity", 0.0, 4.0};
    // The level's states.
    enum LevelState {
        STATE_OPENING = 1,
        STATE_TITLE = 2,
        STATE_GO = 3,
        STATE_PLAYING = 4,
        STATE_AT_SLEIGH = 5,
        STATE_PRESENTS_MISSING = 6,
        STATE_LEVEL_OVER = 7,
        STATE_STATISTICS = 8,
        STATE_CURTAIN = 9,
        STATE_FINISHED = 10
    };
    // The HUD's two message lines.
    enum Messenger { MESSAGE_LINE_1 = 1, MESSAGE_LINE_2 = 2 };

    // The playing area in world units, y up (top > bottom).
    struct PlayingArea {
        float left;
        float top;
        float right;
        float bottom;
    };

    // The playing area from the graphics field of view W by H: (-5 W, 10 H, 5 W, 0); nothing is created.
    GameController();
    // Stops every sound and forgets the music, cuts the use candidate.
    ~GameController() override;

    // RyxBase's properties, then the three layers, the 17 lists, "editor", "playingArea",
    // "presentsNeeded", "bBonusLevel", "parTime", "season" and "weatherIntensity".
    void addPropertiesTo(PropertyContainer* list) override;

    // Builds a new level's layers, lists and least content on every peer (replicated).
    void construct();
    void local_construct();
    // After a load: the boundary, the backdrop, the snow, the run's counts and state 1.
    void netPostReplicateGlobal() override;

    // The per-frame logic of a running level.
    void tickContents(double time, double dt) override;
    // The layers, then the playing area's outline while the release flag is clear.
    void renderContents() override;
    // The entry actions of the level's states.
    virtual void applyLevelState();
    void onStateChange() override;

    // Replicated state change: at once with delay 0, else scheduled (a pending state is kept).
    void gotoState(int32_t newState, double delay);
    // Messenger 1 or 2; a positive string id shows that text, else the given one, for time seconds.
    void local_setMessage(int32_t messenger, int32_t stringId, float time, const std::u16string& text);
    // The same for the peer whose host id is nodeId only.
    void local_setMessageForNode(uint32_t nodeId, int32_t messenger, int32_t stringId, float time,
                                 const std::u16string& text);
    // A decaying roll of the sky's and the game layer's cameras.
    void local_shakeCamera(float amplitude, float duration);

    // The hero: the first child of santaList; none is the fatal assertion "result != NULL".
    Renderable* findHero();
    // The same, or null when the level has no hero.
    Renderable* findHeroOrNull();
    // The sleigh: the first child of sleighList; none is the fatal assertion "result != NULL".
    ZynObject* findSleigh();
    // Santa rests on the sleigh: his state 1, standing on a hull of the sleigh, no movement input for
    // more than 0.1 s.
    bool isHeroResting();
    // The level number of the current profile, 0 to 9, or -1 for none (the opening logs it).
    static int currentLevelNumber();
    // Frames per second of a run: frames / seconds, 0 for no time, saturated at INT32_MAX.
    static int32_t computeAverageFps(int32_t frames, double seconds);

    // Use queries: the candidate with the highest priority (ties: the nearer) among the list's objects.
    void findUseCandidateForHero(RyxBase* list);
    void findUseCandidateAt(RyxBase* list, const TouchContact& contact);
    // Marks the explored-map cells under the game layer's view.
    void markExploredMap();
    // The explored-map lens over the cell rectangle [x0, x1) x [y0, y1).
    void markExploredCells(int x0, int y0, int x1, int y1);
    // A screen point (pointer units) in a layer's coordinates at its own depth.
    static V3 screenToLayer(const Context& layer, const V3& screen);

    // The screen rows the ground covers in the frame being drawn.
    GroundCover groundCover;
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

    LevelStats runStats;
    PlayingArea playingArea{};
    int32_t presentsNeeded = DEFAULT_PRESENTS_NEEDED;
    bool bBonusLevel = false;
    float bonusTimeLeft = 0.0f;
    double parTime = DEFAULT_PAR_TIME;
    int32_t season = 0;

    std::array<uint8_t, MINIMAP_WIDTH * MINIMAP_HEIGHT> revealedMap{};
    bool invulnerabilityCheat = false;
    bool airJumpCheat = false;
    int32_t playFrameCount = 0;
    float weatherIntensity = 0.0f;
    bool cheatsUsed = false;
    double lastMoveInputTime = 0;
    ObjectLink useCandidate{this};
    int32_t useCandidatePriority = 0;
    float useCandidateDistance = NO_CANDIDATE_DISTANCE;

    // The list members in the game layer's child order (construct's order).
    std::array<RyxBase**, LIST_COUNT> listsInLayerOrder();

  private:
    // The list members in the order of their properties.
    std::array<RyxBase**, LIST_COUNT> listMembers();
    void createLayersAndLists();
    void createLeastContent();
    void createBoundary();
    void countRunStats();
    void noteMovementInput(double time);
    void readUseRequests(bool& bHelpTapped, bool& bStatisticsTapped, bool& bMapTapped);
    void tickPlaying(double dt, bool bHelpTapped, bool bStatisticsTapped, bool bMapTapped);
    void tickCheatKeys();
    void resetUseCandidate();
    void considerCandidate(RyxBase* list, V3 point);
};
