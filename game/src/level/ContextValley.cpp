/*
 * Runs the world map as a state machine whose entry actions sit behind onStateChange() and whose
 * per-tick work starts in tickContents(). While idle, a tap selects a level or starts the one
 * already selected, which leads through FADING_OUT and START_LEVEL to LEVEL_RUNNING. When the map
 * is activated again in that state, onActivate() schedules LEVEL_RETURNED, which counts the play
 * and goes on to IDLE, to PROGRESS or, for a restart, back to START_LEVEL. These steps share the
 * current profile and its currentLevel, so they rely on the selection staying the same while a
 * level runs. The runner has to be read before it is deleted and deleted before the next one
 * starts.
 */
#include "level/ContextValley.h"

#include "app/Colours.h"
#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "audio/RyxAudio.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/ResourceManager.h"
#include "language/StringIds.h"
#include "level/BezierPathSimple.h"
#include "level/ContextIntro.h"
#include "level/ContextLevelManager.h"
#include "level/ContextOutro.h"
#include "level/CurrentProfile.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelResult.h"
#include "level/MyRootObject.h"
#include "level/SpriteText.h"
#include "level/ValleyBubble.h"
#include "level/WorldMapMarker.h"
#include "menus/ContextMessageBox.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "menus/RadialFader.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr float VALLEY_VIEW_HEIGHT = RyxGraphics::FOV_HEIGHT;
constexpr const char16_t* FIRST_PICTURE = u"world0:0";
constexpr const char16_t* TOP_STRIP = u"gui-game-hud:0";
// The route climbs from the lower right of the view to the upper left; the handles bend the curve
// between the two ends.
const V3 ROUTE_START(350.0f, -200.0f, 0.0f);
const V3 ROUTE_START_HANDLE(0.0f, 160.0f, 0.0f);
const V3 ROUTE_END(-370.0f, 104.0f, 0.0f);
const V3 ROUTE_END_HANDLE(-200.0f, 0.0f, 0.0f);
// Levels count from 0, so an index of level + 1 is valid only below this value.
constexpr int LAST_LEVEL = ProfileData::NUMLEVELS - 1;

void buildRoute(BezierPathSimple& route) {
    route.addPoint(ROUTE_START, ROUTE_START_HANDLE);
    route.addPoint(ROUTE_END, ROUTE_END_HANDLE);
}

// Adds to a play counter without running past its largest value.
void addSaturated(int32_t& counter, int32_t amount) {
    // Adding in 64 bits keeps the sum itself from overflowing: 2147483647 + 1 is formed exactly
    // and then clamped back to 2147483647, where 32-bit signed addition would be undefined.
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    counter = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Does no range check, and a negative level would become a huge index. Callers pass a marker's
// level or test the range first.
LevelStats& levelRecord(int level) {
    return currentProfile().levels[static_cast<size_t>(level)];
}

// The range tests stand first so that a stored selection such as -1 never reaches the array access
// in levelRecord().
bool isPlayable(int level) {
    return level >= 0 && level <= LAST_LEVEL && levelRecord(level).bUnlocked;
}

void showButton(MenuButton* button, bool bShown) {
    button->bHidden = !bShown;
    button->bDisabled = !bShown;
}

} // namespace

// The order matters: entering IDLE touches playButton through onIdle(), so the buttons must exist
// by then, and the missing unlocks are restored first so that selectPlayableLevel() sees them.
ContextValley::ContextValley() {
    bDeleteWhenFinished = true;
    buildPictures();
    mapFade.bClamp = true;
    // A value of 1 means a finished cross-fade: the front picture is opaque and the back one
    // hidden until setMapPicture() starts again from 0.
    mapFade.setValue(1.0f);
    buildMarkers();
    levelBubble = new ValleyBubble;
    addChild(levelBubble);
    buildButtons();
    unlockAfterCompleted();
    enterInitialState();
}

// If the screen stack has already deleted the runner, the weak link is null and nothing is deleted
// a second time.
ContextValley::~ContextValley() {
    deleteLevelManager();
}

void ContextValley::buildPictures() {
    mapPictureBack = new Renderable;
    mapPictureBack->setSkin(FIND_RESOURCE(Skin, FIRST_PICTURE));
    addChild(mapPictureBack);
    mapPictureFront = new Renderable;
    // The front picture needs a skin from the start, because the first setMapPicture() hands it to
    // the back picture as the one to fade from.
    mapPictureFront->setSkin(mapPictureBack->pSkin);
    addChild(mapPictureFront);
    for (Renderable* picture : {mapPictureBack, mapPictureFront}) {
        picture->setScale(1.0f, PICTURE_SCALE_Y, 1.0f);
        picture->update();
    }
}

float ContextValley::routeLength() {
    BezierPathSimple route;
    buildRoute(route);
    return route.pathLength;
}

V3 ContextValley::markerPosition(int level) {
    if (level == 0) {
        return V3(FIRST_MARKER_X, FIRST_MARKER_Y, 0.0f);
    }
    BezierPathSimple route;
    buildRoute(route);
    // Dividing by MARKER_COUNT leaves the last marker short of the route's end: marker 5 stands at
    // half the length and marker 9 at nine tenths.
    return route.evaluateL(route.pathLength * static_cast<float>(level) / static_cast<float>(MARKER_COUNT));
}

void ContextValley::buildMarkers() {
    // This layer holds nothing but markers, which is what lets nearestMarker() and
    // focusSelectedLevel() cast its children without a type check.
    markerLayer = new RyxBase;
    addChild(markerLayer);
    for (int level = 0; level < MARKER_COUNT; ++level) {
        auto* marker = new WorldMapMarker(level, markerPosition(level));
        markerLayer->addChild(marker);
        // The markers are children of their own layer, not of this menu, so they are registered
        // with the menu separately.
        registerItem(marker);
    }
}

void ContextValley::buildButtons() {
    buttonLayer = new ContextMenu;
    buttonLayer->navigationOwner = this;
    // The map navigates the buttons with its markers; a second navigator would act on the same keys.
    buttonLayer->navigationEnabled = false;
    addChild(buttonLayer);
    const TextTable& texts = *ryx->pLanguage;
    // With a cornerX of 400, for example, PLAY is placed at x = 320 and BACK at its mirror image,
    // -320.
    const float x = static_cast<float>(cornerX) - BUTTON_INSET;
    const float y = -static_cast<float>(cornerY);
    backButton = new MenuCloseButton(V3(-x, y, 0.0f), texts.getText(StringId::BACK), u"");
    backButton->setWidth(BUTTON_WIDTH);
    buttonLayer->addItem(backButton);
    playButton = new MenuButton(V3(x, y, 0.0f), texts.getText(StringId::PLAY), u"");
    playButton->setWidth(BUTTON_WIDTH);
    buttonLayer->addItem(playButton);
    // Hidden until the map is idle, so that key navigation does not start on them.
    showButton(backButton, false);
    showButton(playButton, false);
    auto* strip = new Renderable;
    strip->setSkin(FIND_RESOURCE(Skin, TOP_STRIP));
    strip->setPosition(0.0f, VALLEY_VIEW_HEIGHT / 2.0f, 0.0f);
    strip->update();
    buttonLayer->addChild(strip);
}

// A play that ended between counting a finish and unlocking the next level must not lose the unlock.
void ContextValley::unlockAfterCompleted() {
    ProfileData& profile = currentProfile();
    // Stops before the last level, which has no successor; going on would read past the end of the
    // array.
    for (int level = 0; level < LAST_LEVEL; ++level) {
        LevelStats& next = profile.levels[static_cast<size_t>(level + 1)];
        if (profile.levels[static_cast<size_t>(level)].bCompleted && !next.bUnlocked) {
            next.bUnlocked = true;
            RYX_LOG(u"Level %d was finished: unlocking level %d.", level, level + 1);
        }
    }
}

void ContextValley::enterInitialState() {
    const ProfileData& profile = currentProfile();
    if (!profile.levels[0].bUnlocked) {
        // Only the pending change is set here, so the first caption waits for FIRST_CAPTION_DELAY.
        // Level 0 stays locked until onIdle(), which means that a welcome cut off by closing the
        // program is shown again, provided nothing else unlocks the level.
        stateGoto = WELCOME1;
        stateLeft = FIRST_CAPTION_DELAY;
        return;
    }
    setMapPicture(profile.getHighestReachedLevel());
    // A returning player starts in IDLE at once: state and goal are set to the same value, so no
    // change is pending and the entry action has to be called by hand.
    state = IDLE;
    stateGoto = IDLE;
    timeInState = 0;
    onStateChange();
}

void ContextValley::enterState(int newState) {
    setStateDelayed(newState, 0.0);
}

void ContextValley::setMapPicture(int level) {
    // Starting again from 0 also cuts short a fade still under way; the picture that was fading in
    // then becomes the back one.
    mapFade.setValue(0.0f);
    mapFade.setTarget(1.0f);
    // The old picture must move to the back before the front gets its new skin, or both would show
    // the new picture and there would be nothing to fade from.
    mapPictureBack->setSkin(mapPictureFront->pSkin);
    // Made transparent at once, so that the new picture cannot appear at the old strength before
    // the next updatePicture().
    mapPictureFront->color = withAlpha(mapPictureFront->color, 0);
    mapPictureFront->setSkin(FIND_RESOURCE(Skin, formatString(u"world%d:0", level)));
}

// The cast relies on onStartLevel() linking a ContextLevelManager and nothing else.
ContextLevelManager* ContextValley::levelManager() const {
    return static_cast<ContextLevelManager*>(levelManagerLink.target);
}

void ContextValley::deleteLevelManager() {
    ContextLevelManager* runner = levelManager();
    // The link is cleared before the delete, so levelManager() already answers null while the
    // runner's destructor runs.
    levelManagerLink.link(nullptr);
    delete runner;
}

void ContextValley::onActivate(bool bFirst) {
    ContextMenu::onActivate(bFirst);
    // Activation in another state, such as after a hint or a cut-scene has closed, needs no action
    // here.
    if (state != LEVEL_RUNNING) {
        return;
    }
    ContextLevelManager* runner = levelManager();
    // A restart skips RESULT_DELAY, so the player does not wait on the map between two attempts.
    if (runner && runner->server && runner->server->resultCode == LEVEL_RESTART) {
        if (stateGoto != LEVEL_RETURNED) {
            enterState(LEVEL_RETURNED);
        }
        return;
    }
    // A second activation while the change is pending must not set the countdown back to its full
    // length.
    if (stateGoto != LEVEL_RETURNED) {
        stateGoto = LEVEL_RETURNED;
        stateLeft = RESULT_DELAY;
    }
}

void ContextValley::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    mapFade.tick(time, dt);
    updatePicture();
    // Runs before tickIdle(): it switches the idle-only parts off in every tick, and tickIdle()
    // switches them on again.
    updateButtons();
    // A press during the welcome asks for IDLE, unless a change to IDLE is already scheduled; that
    // one keeps its own time.
    if (state >= WELCOME1 && state <= WELCOME3 && ryx->pRyxInput->isAnyContactPressed() &&
        stateGoto != IDLE) {
        enterState(IDLE);
    }
    if (state == IDLE) {
        tickIdle();
    }
}

void ContextValley::updatePicture() {
    // The clamp keeps the alpha below within 0 to 255; a fade value of 0.5 gives 127.
    const float v = std::clamp(mapFade.current, 0.0f, 1.0f);
    mapPictureFront->color = withAlpha(mapPictureFront->color, static_cast<uint32_t>(255.0f * v));
    // An opaque front picture covers the back one completely, so the back one need not be drawn.
    mapPictureBack->bHidden = v >= 1.0f;
}

void ContextValley::updateButtons() {
    showButton(playButton, state == IDLE);
    showButton(backButton, false);
    bEscapeFinishes = false;
    // The bubble stays visible only as long as handlePointer() shows it again in each tick.
    levelBubble->bHidden = true;
}

void ContextValley::tickIdle() {
    showButton(backButton, true);
    bEscapeFinishes = true;
    // takeClick() stands first so that it is called in each idle tick, whatever the other
    // conditions say. The test of stateGoto keeps a fade already requested from being requested
    // again.
    if (takeClick(playButton) && stateGoto != FADING_OUT && isPlayable(currentProfile().currentLevel)) {
        enterState(FADING_OUT);
    }
    // A pointer on a visible button is kept from the markers, so one tap cannot press PLAY and
    // also act on a marker beneath it.
    const bool bOverButton =
        (!playButton->bHidden && playButton->bHover) || (!backButton->bHidden && backButton->bHover);
    if (!bOverButton) {
        handlePointer();
    }
    focusSelectedLevel();
}

// With key navigation the pointer goes to the selected level's marker, where Return plays it; not
// while a press (the one that skipped the welcome) is still under way.
void ContextValley::focusSelectedLevel() {
    const RyxInput& input = *ryx->pRyxInput;
    if (!bFocusPending || input.getContact(0)) {
        return;
    }
    // The request is used up before the tests below, so a player who changes to the keys later in
    // the same idle phase does not find the pointer moved.
    bFocusPending = false;
    const int level = currentProfile().currentLevel;
    if (navigationMode != NAVIGATION_KEYS || !isPlayable(level)) {
        return;
    }
    for (auto* link = markerLayer->firstChild; link; link = link->next) {
        auto* marker = static_cast<WorldMapMarker*>(link);
        if (marker->level == level) {
            V3 anchor;
            marker->getNavigationAnchor(anchor, 0);
            ryx->pRyxInput->setMousePosition(anchor.x, anchor.y, anchor.z);
            return;
        }
    }
}

// Starting from NO_DISTANCE makes the first marker within that range the candidate, and the strict
// comparison keeps the earlier one on a tie. Without markers the result is null.
WorldMapMarker* ContextValley::nearestMarker(float& distance) const {
    WorldMapMarker* nearest = nullptr;
    distance = NO_DISTANCE;
    for (auto* link = markerLayer->firstChild; link; link = link->next) {
        auto* marker = static_cast<WorldMapMarker*>(link);
        const float d = marker->position.distance(mousePosition);
        if (d < distance) {
            distance = d;
            nearest = marker;
        }
    }
    return nearest;
}

void ContextValley::handlePointer() {
    const RyxInput& input = *ryx->pRyxInput;
    // A marker 40 units from the pointer is hit by a finger but not by the mouse.
    const float radius = input.inputMode == RyxInput::INPUT_MODE_TOUCH ? TOUCH_RADIUS : MOUSE_RADIUS;
    float distance = 0;
    WorldMapMarker* marker = nearestMarker(distance);
    if (!marker || distance >= radius) {
        return;
    }
    const int level = marker->level;
    const LevelStats& record = levelRecord(level);
    const TouchContact* contact = input.getContact(0);
    if (record.bUnlocked && contact && contact->bTapped) {
        ProfileData& profile = currentProfile();
        // The first tap on a level only selects it; a tap on the level already selected plays it.
        if (profile.currentLevel != level) {
            profile.currentLevel = level;
        } else {
            setStateDelayed(FADING_OUT, 0.0);
        }
    }
    // Tested apart from the tap, so merely pointing at a finished level shows its bubble.
    if (record.bCompleted) {
        levelBubble->show(marker);
        levelBubble->bHidden = false;
    }
}

// Each entry action that leads on by itself also schedules its successor. An unskipped welcome
// takes 5 + 3 + 6 = 14 seconds from WELCOME1 to IDLE. LEVEL_RUNNING has no action, because
// onActivate() ends it.
void ContextValley::onStateChange() {
    RYX_LOG(u"Entering state %d.", state);
    switch (state) {
    case WELCOME1:
        showCaption(StringId::WELCOME1, UPPER_CAPTION_Y);
        setStateDelayed(WELCOME2, 5.0);
        break;
    case WELCOME2:
        showCaption(StringId::WELCOME2, UPPER_CAPTION_Y);
        setStateDelayed(WELCOME3, 3.0);
        break;
    case WELCOME3:
        showCaption(StringId::WELCOME3, LOWER_CAPTION_Y);
        setStateDelayed(IDLE, 6.0);
        break;
    case IDLE:
        onIdle();
        break;
    case FADING_OUT:
        onFadeOut();
        break;
    case START_LEVEL:
        onStartLevel();
        break;
    case LEVEL_RETURNED:
        onLevelReturned();
        break;
    case PROGRESS:
        onProgress();
        break;
    default:
        break;
    }
}

void ContextValley::showCaption(int textId, float y) {
    auto* caption = new SpriteText(global->fontMediumOutline, 0.0f, y, 0.0f);
    caption->setText(ryx->pLanguage->getText(textId), CAPTION_DURATION);
    buttonLayer->addChild(caption);
}

void ContextValley::onIdle() {
    // Drops a click left over from before this state, which would otherwise start a level in the
    // first idle tick.
    playButton->bClicked = false;
    bFocusPending = true;
    ProfileData& profile = currentProfile();
    // Level 0 is unlocked here and not in a welcome state, so a player who skips the welcome gets
    // it as well.
    if (!profile.levels[0].bUnlocked) {
        profile.levels[0].bUnlocked = true;
        profile.currentLevel = 0;
    }
    selectPlayableLevel();
}

// A selection outside the ten levels or on a locked one falls back to the highest unlocked level.
void ContextValley::selectPlayableLevel() {
    ProfileData& profile = currentProfile();
    if (isPlayable(profile.currentLevel)) {
        return;
    }
    // Since onIdle() has made sure that level 0 is unlocked, a search started from there finds at
    // least that level.
    for (int level = LAST_LEVEL; level >= 0; --level) {
        if (profile.levels[static_cast<size_t>(level)].bUnlocked) {
            RYX_LOG(u"Level %d cannot be played: selecting level %d.", profile.currentLevel, level);
            profile.currentLevel = level;
            return;
        }
    }
}

void ContextValley::onFadeOut() {
    global->contextManager->pRadialFader->target = 1.0f;
    ryx->pRyxAudio->fadeMusic(0.0f, MUSIC_FADE_TIME);
    // The screen fade is given 1.1 seconds and the music 1.0, so the music has time to fall silent
    // before the level is created.
    setStateDelayed(START_LEVEL, FADE_OUT_TIME);
}

void ContextValley::onStartLevel() {
    // The link can hold one runner, so linking a second would lose track of the first and leave it
    // undeleted.
    RYX_ASSERT_AS(u"ContextValley::onStateChange", levelManager() == nullptr);
    auto* runner = new ContextLevelManager(currentProfile().currentLevel);
    levelManagerLink.link(runner);
    global->contextManager->pushContext(runner);
    setStateDelayed(LEVEL_RUNNING, 0.0);
}

// Answers null if the runner, its server or a root object of the expected type is missing, which
// the caller treats as a level that never loaded.
GameController* ContextValley::controllerOf(ContextLevelManager* runner) {
    if (!runner || !runner->server) {
        return nullptr;
    }
    auto* root = dynamic_cast<MyRootObject*>(runner->server->root);
    return root ? root->gameController : nullptr;
}

// Called for quits and restarts as well as for finished plays. The whole-number counters stop at
// their limits; the time is a plain sum.
void ContextValley::countPlay(LevelStats& record, const LevelStats& run) {
    addSaturated(record.plays, 1);
    record.totalTime += run.time;
    addSaturated(record.totalLivesLost, run.livesLost);
    addSaturated(record.totalPresentsRuined, run.presentsRuined);
}

void ContextValley::onLevelReturned() {
    ContextLevelManager* runner = levelManager();
    RYX_ASSERT_AS(u"ContextValley::onStateChange", runner != nullptr);
    ProfileData& profile = currentProfile();
    const int level = profile.currentLevel;
    // A level that never loaded has nothing to count and ends like a quit.
    const GameController* controller = isPlayable(level) ? controllerOf(runner) : nullptr;
    // The runner can be used here without a test, because a controller is found only through a
    // runner that has a server.
    const int32_t result = controller ? runner->server->resultCode : int32_t{LEVEL_QUIT};
    // Must come before either deleteLevelManager() call, since the run record belongs to the
    // controller inside the runner.
    if (controller) {
        countPlay(profile.levels[static_cast<size_t>(level)], controller->runStats);
    }
    if (result == LEVEL_RESTART) {
        // The old runner has to go first, because START_LEVEL asserts that none is linked. Music
        // and saving are left for the return that ends the series of attempts.
        deleteLevelManager();
        enterState(START_LEVEL);
        return;
    }
    bool bNewlyFinished = false;
    if (result == LEVEL_FINISHED) {
        profile.levels[static_cast<size_t>(level)].bCompleted = true;
        // The totals are rebuilt from all level records, so playing a level again does not add it
        // twice.
        profile.totals.reset();
        for (const LevelStats& record : profile.levels) {
            profile.totals.accumulate(record);
        }
        // The last level counts as newly finished each time, and testing it first also keeps level
        // + 1 within the array. For the others a still locked successor marks the first finish.
        bNewlyFinished = level == LAST_LEVEL || !profile.levels[static_cast<size_t>(level + 1)].bUnlocked;
    }
    deleteLevelManager();
    ryx->pRyxAudio->setMusic(FIND_RESOURCE(SoundStream, u"musicMenu"));
    global->saveUserData();
    if (bNewlyFinished) {
        // The new picture starts to fade in while the unlock itself still waits for
        // PROGRESS_DELAY.
        setMapPicture(profile.getHighestReachedLevel());
        setStateDelayed(PROGRESS, PROGRESS_DELAY);
    } else {
        enterState(IDLE);
    }
}

void ContextValley::onProgress() {
    ProfileData& profile = currentProfile();
    // The cap makes one path serve both cases: after level 2 it unlocks and selects level 3, and
    // after level 9 it steps back to 8 and selects 9 again.
    profile.currentLevel = std::min(profile.currentLevel, LAST_LEVEL - 1);
    profile.levels[static_cast<size_t>(profile.currentLevel + 1)].bUnlocked = true;
    profile.currentLevel += 1;
    FIND_RESOURCE(Sound, u"saveProgress")->play();
    const bool bHelp = global->configuration.bInGameHelp;
    // The selection has already moved on, so case 1 is reached after level 0 was finished.
    switch (profile.currentLevel) {
    case 1:
        pushCutScene(INTRO);
        break;
    case 2:
        if (bHelp) {
            showHint(StringId::HINTWORLDSUNRISETITLE, StringId::HINTWORLDSUNRISE);
        }
        break;
    case 3:
        if (bHelp) {
            const bool bTouch = ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
            showHint(StringId::HINTWORLDREPLAYTITLE,
                     bTouch ? StringId::IOS_HINTWORLDREPLAY : StringId::HINTWORLDREPLAY);
        }
        break;
    case LAST_LEVEL:
        // The last level is selected both when it has just been unlocked and when it has been
        // finished; the flag tells the two apart.
        if (profile.levels[LAST_LEVEL].bCompleted) {
            pushCutScene(OUTRO);
        }
        break;
    default:
        break;
    }
    // Saves again because onLevelReturned() saved before the unlock was made.
    global->saveUserData();
    enterState(IDLE);
}

void ContextValley::showHint(int titleId, int questionId) {
    auto* box = new ContextMessageBox;
    box->title = ryx->pLanguage->getText(titleId);
    box->question = ryx->pLanguage->getText(questionId);
    // The box is laid out only after both texts are set, so that their size can be taken into
    // account.
    box->layout();
    global->contextManager->pushContext(box);
}

Context* ContextValley::makeCutSceneScreen(CutScene scene) {
    if (scene == INTRO) {
        return new ContextIntro;
    }
    return new ContextOutro;
}

void ContextValley::pushCutScene(CutScene scene) {
    global->contextManager->pushContext(makeCutScene(scene));
}

void ContextValley::renderContents() {
    ContextMenu::renderContents();
    // The total score is drawn after the children, so the button layer's camera is set again for
    // the text to land in that layer's coordinates.
    buttonLayer->pCamera->render();
    const LevelStats& totals = currentProfile().totals;
    const std::u16string line =
        formatString(ryx->pLanguage->getText(StringId::TOTALSCORE), formatThousands(totals.points),
                     formatPercentTenths(totals.totalScore));
    global->fontMediumOutline->drawText(0.0f, VALLEY_VIEW_HEIGHT / 2.0f - TOTAL_SCORE_BELOW_TOP, 0.0f,
                                        TOTAL_SCORE_COLOUR, TOTAL_SCORE_TEXT_FLAGS, line);
}
