#pragma once
#include "menus/ContextMenu.h"
#include "object/InterpolatedValue.h"
#include "object/ObjectLink.h"
#include "render/Renderable.h"

#include <cstdint>

class ContextLevelManager;
class GameController;
class LevelStats;
class MenuButton;
class MenuCloseButton;
class ProfileData;
class ValleyBubble;
class WorldMapMarker;

// The world map: the valley picture of the progress made, a marker per level along a curved route,
// the bubble of a finished level under the pointer, the total score, PLAY and BACK. A state machine
// welcomes a new player, runs the chosen level, counts and saves the play and, after a newly finished
// level, unlocks the next one with its picture, cut-scene or hint.
class ContextValley : public ContextMenu {
  public:
    enum State {
        WELCOME1 = 1,
        WELCOME2 = 2,
        WELCOME3 = 3,
        IDLE = 4,
        FADING_OUT = 5,
        START_LEVEL = 6,
        LEVEL_RUNNING = 7,
        LEVEL_RETURNED = 8,
        PROGRESS = 9
    };
    static constexpr float PICTURE_SCALE_Y = 0.8f;
    static constexpr float MAP_FADE_SPEED = 0.25f;
    static constexpr int MAP_FADE_TYPE = 1;
    static constexpr int MARKER_COUNT = 10;
    static constexpr float FIRST_MARKER_X = -100.0f;
    static constexpr float FIRST_MARKER_Y = 120.0f;
    static constexpr int BUTTON_WIDTH = 160;
    static constexpr float BUTTON_INSET = 80.0f;
    static constexpr double FIRST_CAPTION_DELAY = 2.0;
    static constexpr double CAPTION_DURATION = 3.0;
    static constexpr float UPPER_CAPTION_Y = 30.0f;
    static constexpr float LOWER_CAPTION_Y = -10.0f;
    static constexpr float MOUSE_RADIUS = 25.0f;
    static constexpr float TOUCH_RADIUS = 50.0f;
    static constexpr float NO_DISTANCE = 999999.0f;
    static constexpr double FADE_OUT_TIME = 1.1;
    static constexpr double MUSIC_FADE_TIME = 1.0;
    static constexpr double RESULT_DELAY = 1.0;
    static constexpr double PROGRESS_DELAY = 3.0;
    static constexpr uint32_t TOTAL_SCORE_COLOUR = 0x80FFFFFFu;
    static constexpr float TOTAL_SCORE_BELOW_TOP = 2.0f;
    static constexpr int TOTAL_SCORE_TEXT_FLAGS = 5;
    enum CutScene { INTRO, OUTRO };

    ContextValley();
    ~ContextValley() override;

    // Makes the cut-scene screens the map pushes (tests put stand-ins here).
    Context* (*makeCutScene)(CutScene scene) = &ContextValley::makeCutSceneScreen;

    // Starts the cross-fade to the valley picture of a level.
    void setMapPicture(int level);
    // The markers' places: marker 0 off the route, markers 1 to 9 along it.
    static V3 markerPosition(int level);
    // The route's length.
    static float routeLength();

    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;
    void renderContents() override;
    void onStateChange() override;

    // The running level; null when none runs.
    ContextLevelManager* levelManager() const;

    Renderable* mapPictureBack;
    Renderable* mapPictureFront;
    InterpolatedValue mapFade{MAP_FADE_TYPE, MAP_FADE_SPEED, false};
    ContextMenu* buttonLayer;
    RyxBase* markerLayer;
    ValleyBubble* levelBubble;
    MenuButton* playButton;
    MenuCloseButton* backButton;
    // A weak hold: the screen stack may delete the runner first when the program closes during a level.
    ObjectLink levelManagerLink{this};

  private:
    // The pointer still has to go to the selected level for a keyboard player.
    bool bFocusPending = false;

    void buildPictures();
    void buildMarkers();
    void buildButtons();
    void unlockAfterCompleted();
    void enterInitialState();
    void enterState(int newState);
    void updatePicture();
    void updateButtons();
    void tickIdle();
    void handlePointer();
    void focusSelectedLevel();
    WorldMapMarker* nearestMarker(float& distance) const;
    void showCaption(int textId, float y);
    void onIdle();
    void selectPlayableLevel();
    void onFadeOut();
    void onStartLevel();
    void onLevelReturned();
    void onProgress();
    void showHint(int titleId, int questionId);
    void pushCutScene(CutScene scene);
    static Context* makeCutSceneScreen(CutScene scene);
    void deleteLevelManager();
    static void countPlay(LevelStats& record, const LevelStats& run);
    static GameController* controllerOf(ContextLevelManager* runner);
};
