/*
 * Builds a level's layers, lists and least content, and then runs the play frame by frame: input,
 * objects to use, overlays, the countdown, the rest on the sleigh and the explored map. State
 * changes are asked for through gotoState(), which the server sends out as remote calls, and
 * onStateChange() then has the entry actions applied through LevelStates. The run record, the use
 * candidate and the pending state are shared by most steps. The layers and lists must exist before
 * anything is placed in the level, and the run record is filled before the opening state begins.
 */
#include "level/GameController.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "app/CurrentSettings.h"
#include "app/Global.h"
#include "audio/RyxAudio.h"
#include "audio/Sound.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/ResourceManager.h"
#include "language/Language.h"
#include "level/ContextBlender.h"
#include "level/ContextHowToPlay.h"
#include "level/ContextHud.h"
#include "level/ContextSky.h"
#include "level/ContextStatistics.h"
#include "level/HudTouchButton.h"
#include "level/LevelAccess.h"
#include "level/LevelStates.h"
#include "level/MyRootObject.h"
#include "level/OverlayMiniMap.h"
#include "level/RpcApplyLevelState.h"
#include "level/RpcGameControllerConstruct.h"
#include "level/WaypointCamera.h"
#include "menus/SnowFall.h"
#include "net/NetRole.h"
#include "net/SpawnGuard.h"
#include "object/ChildIterator.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "render/Quad.h"
#include "render/RectF.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "util/MathUtils.h"
#include "world/Backdrop.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/PhysObject.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

BasicLink* createGameController() {
    return new GameController;
}

// Must keep the order of listMembers(), because addPropertiesTo() pairs names and members by
// index.
constexpr const char16_t* LIST_NAMES[] = {
    u"bgList",      u"bgEffectsList", u"secretList",    u"dangerAreaList", u"objectList",      u"sweetList",
    u"presentList", u"santaList",     u"sleighList",    u"homeList",       u"explodableList",  u"hullList",
    u"proxyList",   u"ghostList",     u"fgEffectsList", u"weatherList",    u"speechBubbleList"};

constexpr const char16_t* CONSTRUCT_FUNCTION = u"GameController::local_construct";
constexpr const char16_t* POST_REPLICATE_FUNCTION = u"GameController::netPostReplicateGlobal";
constexpr const char16_t* CONTROLLER_TICK_FUNCTION = u"GameController::tickContents";

// The least content of a new level.
constexpr int32_t GROUND_SEGMENTS = 512;
constexpr int32_t GROUND_SEGMENT_WIDTH = 16;
constexpr float HERO_START_X = 0.0f;
constexpr float HERO_START_Y = 200.0f;
constexpr float SLEIGH_START_X = 200.0f;
constexpr float SLEIGH_START_Y = 200.0f;
constexpr const char16_t* GROUND_DECORATION_SKIN = u"terrain-dirt:0";
constexpr int32_t GROUND_DECORATION_SEGMENTS = 512;
constexpr int32_t GROUND_DECORATION_FLAGS = 389;

// Santa resting on the sleigh.
constexpr int32_t HERO_STANDING_STATE = 1;
constexpr double RESTING_INPUT_PAUSE = 0.1;
constexpr float RESTING_MUSIC_VOLUME = 0.01f;
constexpr double RESTING_MUSIC_FADE = 1.0;
constexpr double SLEIGH_CHECK_DELAY = 1.0;

// Keys.
constexpr int KEY_F5 = 63;
constexpr int KEY_F6 = 64;
constexpr int KEY_F7 = 65;
constexpr int KEY_F8 = 66;
constexpr const char16_t* CHEAT_SOUND = u"bellSmall";
constexpr int INPUT_MODE_KEYBOARD = 1;
constexpr int INPUT_MODE_TOUCH = 2;

constexpr uint32_t PLAYING_AREA_OUTLINE_COLOUR = 0xffff00ff;

// The member's address comes as void* because pointers to differently typed layer pointers do not
// convert to RyxBase**.
void addPointer(PropertyContainer* list, const char16_t* name, void* member, RuntimeClass* filter) {
    // The layers, lists and editor belong to the level's structure: the panel shows them read-only.
    list->addChild(new PropertyPointer(name, Property::READ_ONLY, static_cast<RyxBase**>(member), filter));
}

RyxInput& input() {
    return *ryx->pRyxInput;
}

const KeyBinding& binding(GameConfiguration::KeyBindingIndex index) {
    return currentSettings().keyBindings[index];
}

bool isBindingDown(GameConfiguration::KeyBindingIndex index) {
    return input().isKeyDown(binding(index).primary) || input().isKeyDown(binding(index).alternative);
}

bool isBindingHit(GameConfiguration::KeyBindingIndex index) {
    return input().isKeyHit(binding(index).primary) || input().isKeyHit(binding(index).alternative);
}

bool hasContacts() {
    return input().contacts.firstChild != nullptr;
}

// Ignores whether the icon is visible; isTappedIcon() adds that test.
bool isNearIcon(const Renderable* icon, const V3& point) {
    return icon->position.distance(point) < GameController::ICON_TOUCH_RADIUS;
}

bool isTappedIcon(const Renderable* icon, const V3& point) {
    return !icon->bHidden && isNearIcon(icon, point);
}

} // namespace

RuntimeClass GameController::classRecord(0xff6c9f1eu, &Context::classRecord, createGameController);

GameController::GameController() {
    // The controller can be created without the application or its graphics, and the fixed view
    // size is used then.
    const RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    const auto w = static_cast<float>(graphics ? graphics->fovWidth : RyxGraphics::FOV_WIDTH);
    const auto h = static_cast<float>(graphics ? graphics->fovHeight : RyxGraphics::FOV_HEIGHT);
    // The values are left, top, right and bottom. The default area is ten views wide around x = 0
    // and ten views high from y = 0 upwards: a view of 800 by 600 gives -4000 to 4000 and 0 to
    // 6000.
    playingArea = {-5.0f * w, 10.0f * h, 5.0f * w, 0.0f};
    runStats.reset();
}

GameController::~GameController() {
    if (ryx && ryx->pRyxAudio) {
        // Sounds belong to the audio system and not to the level, so they are stopped here lest
        // they play on after it.
        ryx->pRyxAudio->stopAllSounds();
    }
    useCandidate.link(nullptr);
}

std::array<RyxBase**, GameController::LIST_COUNT> GameController::listMembers() {
    return {&bgList,      &bgEffectsList, &secretList,    &dangerAreaList, &objectList,      &sweetList,
            &presentList, &santaList,     &sleighList,    &homeList,       &explodableList,  &hullList,
            &proxyList,   &ghostList,     &fgEffectsList, &weatherList,    &speechBubbleList};
}

// The order in which the lists become children of the game layer, which differs from
// listMembers(). Both must name LIST_COUNT lists: a missing entry would leave a null pointer that
// createLayersAndLists() then writes through.
std::array<RyxBase**, GameController::LIST_COUNT> GameController::listsInLayerOrder() {
    return {&bgList,    &bgEffectsList, &secretList,     &dangerAreaList, &objectList,      &sleighList,
            &santaList, &homeList,      &explodableList, &presentList,    &sweetList,       &proxyList,
            &ghostList, &hullList,      &fgEffectsList,  &weatherList,    &speechBubbleList};
}

void GameController::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    addPointer(list, u"contextBackground", &contextBackground, &ContextSky::classRecord);
    addPointer(list, u"contextGame", &contextGame, &ContextBlender::classRecord);
    addPointer(list, u"contextHUD", &contextHUD, &ContextHud::classRecord);
    const std::array<RyxBase**, LIST_COUNT> lists = listMembers();
    // Relies on the names and the members standing in the same order.
    for (size_t i = 0; i < lists.size(); ++i) {
        addPointer(list, LIST_NAMES[i], lists[i], &RyxBase::classRecord);
    }
    addPointer(list, u"editor", &editor, &ContextEditor::classRecord);
    auto* area = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"playingArea", 0)));
    area->addChild(new PropertyFloat(u"left", 0, &playingArea.left));
    area->addChild(new PropertyFloat(u"top", 0, &playingArea.top));
    area->addChild(new PropertyFloat(u"right", 0, &playingArea.right));
    area->addChild(new PropertyFloat(u"bottom", 0, &playingArea.bottom));
    list->addChild(new PropertyInt(u"presentsNeeded", 0, &presentsNeeded));
    list->addChild(new PropertyBool(u"bBonusLevel", 0, &bBonusLevel));
    list->addChild(new PropertyDouble(u"parTime", 0, &parTime));
    list->addChild(new PropertyEnum<int32_t>(u"season", 0, &season, SEASON_COUNT, nullptr));
    list->addChild(new PropertyFloat(u"weatherIntensity", 0, &weatherIntensity));
}

// ---- Building a level ----

void GameController::construct() {
    // Only sends the call; the work is done by local_construct() where the call arrives.
    RpcGameControllerConstruct(this).invoke();
}

void GameController::local_construct() {
    // Comes before the server test, so that a client has the same layers and lists to receive the
    // content in.
    createLayersAndLists();
    SpawnGuard spawns;
    // The ground, hero, sleigh and decoration are created by the server alone; a client that made
    // its own would have them twice.
    if (!currentNetRole()->isServer()) {
        return;
    }
    createLeastContent();
}

void GameController::createLayersAndLists() {
    const auto addLayer = [this](RyxBase* layer) {
        // Registered before it is attached, because the remote call that attaches it has to refer
        // to an object already known.
        registerNewObject(layer, CONSTRUCT_FUNCTION);
        rpcAddChild(layer);
    };
    contextBackground = new ContextSky;
    addLayer(contextBackground);
    contextGame = new ContextBlender;
    addLayer(contextGame);
    contextHUD = new ContextHud;
    addLayer(contextHUD);
    // Working through pointers to the members lets one loop fill all the lists. The game layer is
    // their parent and therefore has to be made first.
    for (RyxBase** list : listsInLayerOrder()) {
        *list = new RyxBase;
        registerNewObject(*list, CONSTRUCT_FUNCTION);
        contextGame->rpcAddChild(*list);
    }
}

// Each world object goes through the same order: create, register, construct, replicate, then
// place or attach. The lists used here come from createLayersAndLists().
void GameController::createLeastContent() {
    editor = new ContextEditor;
    registerNewObject(editor, CONSTRUCT_FUNCTION);
    addChild(editor);

    auto* ground = new Terrain;
    registerNewObject(ground, CONSTRUCT_FUNCTION);
    // 512 segments of 16 units give a ground 8192 units wide.
    ground->construct(GROUND_SEGMENTS, GROUND_SEGMENT_WIDTH);
    ground->rpcNetPostReplicate();
    ground->rpcNetPostReplicateGlobal();
    objectList->rpcAddChild(ground);
    ground->setPosition(0.0f, 0.0f, 0.0f);

    auto* hero = new Santa;
    registerNewObject(hero, CONSTRUCT_FUNCTION);
    // The qualified name runs EditorObject's own version, even if a class further down overrides
    // it.
    hero->EditorObject::construct();
    hero->rpcNetPostReplicate();
    hero->rpcNetPostReplicateGlobal();
    hero->editorSetPosition(HERO_START_X, HERO_START_Y, 0.0f);
    santaList->addChild(hero);

    auto* sleigh = new Sleigh;
    registerNewObject(sleigh, CONSTRUCT_FUNCTION);
    sleigh->construct();
    sleigh->rpcNetPostReplicate();
    sleigh->rpcNetPostReplicateGlobal();
    sleigh->editorSetPosition(SLEIGH_START_X, SLEIGH_START_Y, 0.0f);
    sleighList->addChild(sleigh);

    auto* decoration = new TerrainDeco;
    registerNewObject(decoration, CONSTRUCT_FUNCTION);
    // The decoration is built on the ground, so the ground has to be constructed before this
    // point.
    decoration->construct(ground, FIND_RESOURCE(Quad, GROUND_DECORATION_SKIN), GROUND_DECORATION_SEGMENTS,
                          GROUND_DECORATION_FLAGS);
    decoration->rpcNetPostReplicate();
    decoration->rpcNetPostReplicateGlobal();
    objectList->rpcAddChild(decoration);
}

void GameController::netPostReplicateGlobal() {
    Context::netPostReplicateGlobal();
    // Without the application object (tools and tests that only read a level's world) nothing is added.
    if (isEditMode() || !global) {
        return;
    }
    // Reached only when the level is played, so the boundary, backdrop and snow are not added
    // while it is being edited.
    createBoundary();
    bgList->addChild(new Backdrop(currentLevelNumber() == 0));
    if (global->configuration.detail >= 1 && weatherIntensity > 0.0f) {
        WEATHER_LIMIT.reportOutside(*this, weatherIntensity);
        // A value outside the limit is reported and clamped for the snow only; weatherIntensity
        // itself keeps what the level gave it.
        const auto density = static_cast<float>(WEATHER_LIMIT.clamp(weatherIntensity));
        weatherList->addChild(new SnowFall(contextGame->pCamera.get(), 1.0f, density));
    }
    // Counted before the opening state is requested, so that its entry actions find the final
    // numbers.
    countRunStats();
    gotoState(STATE_OPENING, 0.0);
}

void GameController::createBoundary() {
    auto* boundary = new ZynObject;
    registerNewObject(boundary, POST_REPLICATE_FUNCTION);
    boundary->construct();
    boundary->rpcNetPostReplicate();
    boundary->rpcNetPostReplicateGlobal();
    objectList->rpcAddChild(boundary);
    // Creates the hull that the pointer below is read from, so it cannot be moved after that line.
    boundary->createHull();
    const int halfHeight = (ryx->pRyxGraphics ? ryx->pRyxGraphics->fovHeight : RyxGraphics::FOV_HEIGHT) / 2;
    // The floor lies half a view below the playing area: with a view 600 high and a bottom of 0 it
    // is at -300.
    const float floor = playingArea.bottom - static_cast<float>(halfHeight);
    const PlayingArea& a = playingArea;
    Hull* hull = boundary->pHull;
    // The points run down the left side, along the floor and up the right side; closeLoop() then
    // joins the last to the first across the top.
    hull->addHullPoint(a.left, a.top, 0.0f, true, POST_REPLICATE_FUNCTION);
    hull->addHullPoint(a.left, floor, 0.0f, true, POST_REPLICATE_FUNCTION);
    hull->addHullPoint(a.right, floor, 0.0f, true, POST_REPLICATE_FUNCTION);
    hull->addHullPoint(a.right, a.top, 0.0f, true, POST_REPLICATE_FUNCTION);
    hull->closeLoop();
}

void GameController::countRunStats() {
    runStats.bBonusLevel = bBonusLevel;
    runStats.parTime = parTime;
    // For a bonus level the par time serves as the countdown that tickPlaying() runs down.
    bonusTimeLeft = static_cast<float>(parTime);
    const int32_t presents = presentList->countChildren();
    // A level cannot ask for more presents than it holds: 10 needed with 7 placed becomes 7 needed
    // and 0 extra, while 12 placed gives 10 and 2. Capping first also keeps the extra count from
    // going negative.
    presentsNeeded = std::min(presentsNeeded, presents);
    runStats.presentsNeeded = presentsNeeded;
    runStats.extraPresents = presents - presentsNeeded;
    runStats.secrets = secretList->countChildren();
}

// ---- Look-ups ----

Renderable* GameController::findHero() {
    // For callers that cannot go on without a hero; findHeroOrNull() is the form for those that
    // can.
    Renderable* result = findHeroOrNull();
    RYX_ASSERT(result != NULL);
    return result;
}

// Looks only at the first child of the hero list and checks its class before the cast. Before the
// lists exist, or with an empty list, the answer is null.
Renderable* GameController::findHeroOrNull() {
    auto* first = santaList ? static_cast<RyxBase*>(santaList->firstChild) : nullptr;
    return first && first->getClass()->isKindOf(&Renderable::classRecord) ? static_cast<Renderable*>(first)
                                                                          : nullptr;
}

ZynObject* GameController::findSleigh() {
    auto* first = sleighList ? static_cast<RyxBase*>(sleighList->firstChild) : nullptr;
    // The class is checked first because the list can hold other kinds of objects, for which the
    // cast would be wrong.
    ZynObject* result = first && first->getClass()->isKindOf(&ZynObject::classRecord)
                            ? static_cast<ZynObject*>(first)
                            : nullptr;
    RYX_ASSERT(result != NULL);
    return result;
}

bool GameController::isHeroResting() {
    Renderable* hero = findHero();
    ZynObject* sleigh = findSleigh();
    // The class test also guards the cast to PhysObject below, so the two belong together.
    if (hero->state != HERO_STANDING_STATE || !hero->getClass()->isKindOf(&PhysObject::classRecord)) {
        return false;
    }
    const HullSegment* ground = static_cast<PhysObject*>(hero)->getStandingOn();
    const bool bOnSleigh = ground && ground->pHull && ground->pHull->pRef.target == sleigh;
    // The hero must also have been left alone for a moment: with the last movement input at 12.0
    // seconds he counts as resting only after 12.1. Running across the sleigh therefore does not
    // end the level.
    return bOnSleigh && time - RESTING_INPUT_PAUSE > lastMoveInputTime;
}

// Answers NO_LEVEL without the application object, for a profile index outside the slots and for a
// level outside the range. Unlike currentProfile(), it does not fall back to the nearest slot.
int GameController::currentLevelNumber() {
    if (!global) {
        return ProfileData::NO_LEVEL;
    }
    const ProfileManager& profiles = global->profiles;
    const bool bProfile = profiles.currentProfile >= 0 && profiles.currentProfile < ProfileManager::NUM_SLOTS;
    const int level = bProfile ? profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel
                               : ProfileData::NO_LEVEL;
    return level >= 0 && level < ProfileData::NUMLEVELS ? level : ProfileData::NO_LEVEL;
}

int32_t GameController::computeAverageFps(int32_t frames, double seconds) {
    // Written as a negation so that a NaN is caught together with zero and negative times.
    if (!(seconds > 0.0)) {
        return 0;
    }
    const double fps = static_cast<double>(frames) / seconds;
    // Converting a double beyond the integer range is undefined, so large rates stop at the
    // maximum. Others are cut down to whole frames: 450 frames in 8 seconds give 56.
    return fps >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(fps);
}

// ---- Per frame ----

void GameController::tickContents(double time, double dt) {
    // Comes first, because isHeroResting() compares against this time later in the same tick.
    noteMovementInput(time);
    // Using a play key turns the touch controls off again, since they are shown in touch mode
    // only.
    if (isBindingDown(GameConfiguration::LEFT) || isBindingDown(GameConfiguration::RIGHT) ||
        isBindingDown(GameConfiguration::UP) || isBindingDown(GameConfiguration::FIRE)) {
        input().setInputMode(INPUT_MODE_KEYBOARD);
    }
    // While editing, the base class ticks the level and none of the play rules below apply.
    if (isEditMode()) {
        Context::tickContents(time, dt);
        return;
    }
    ContextHud* hud = contextHUD;
    const bool bTouchControls = input().inputMode == INPUT_MODE_TOUCH && state == STATE_PLAYING;
    for (Renderable* button :
         {static_cast<Renderable*>(hud->leftButton), static_cast<Renderable*>(hud->rightButton),
          static_cast<Renderable*>(hud->jumpButton)}) {
        button->bHidden = !bTouchControls;
    }
    // The candidate is valid for one tick: it is cleared here, searched for next and still set
    // when the objects tick at the end.
    resetUseCandidate();
    bool bHelpTapped = false;
    bool bStatisticsTapped = false;
    bool bMapTapped = false;
    readUseRequests(bHelpTapped, bStatisticsTapped, bMapTapped);
    // Hidden only after the taps were read, because a tap counts on a visible icon and the
    // visibility tested is that of the previous tick. tickPlaying() shows again those that apply.
    for (Renderable* icon : {hud->pauseIcon, hud->helpIcon, hud->statisticsIcon, hud->mapIcon}) {
        icon->bHidden = true;
    }
    if (state == STATE_PLAYING) {
        tickPlaying(dt, bHelpTapped, bStatisticsTapped, bMapTapped);
    }
    // Walking off the sleigh, or just pressing a movement key, takes the player back into the
    // play.
    if (state == STATE_PRESENTS_MISSING && !isHeroResting()) {
        gotoState(STATE_PLAYING, 0.0);
    }
    if (state == STATE_STATISTICS &&
        (isBindingHit(GameConfiguration::FIRE) || isBindingHit(GameConfiguration::ALTFIRE) ||
         input().isAnyContactPressed())) {
        gotoState(STATE_CURTAIN, 0.0);
    }
    // The children tick last, so they act on this tick's input and use candidate.
    RyxBase::tick(time, dt);
}

// A touch anywhere counts as movement, while the FIRE key does not and so leaves a resting hero at
// rest.
void GameController::noteMovementInput(double time) {
    if (isBindingDown(GameConfiguration::LEFT) || isBindingDown(GameConfiguration::RIGHT) ||
        isBindingDown(GameConfiguration::UP) || hasContacts()) {
        lastMoveInputTime = time;
    }
}

void GameController::resetUseCandidate() {
    useCandidate.link(nullptr);
    useCandidatePriority = 0;
    useCandidateDistance = NO_CANDIDATE_DISTANCE;
}

void GameController::readUseRequests(bool& bHelpTapped, bool& bStatisticsTapped, bool& bMapTapped) {
    if (input().inputMode != INPUT_MODE_TOUCH) {
        if (isBindingHit(GameConfiguration::UP)) {
            // The three lists are searched against one shared candidate, so the best object of all
            // of them remains.
            for (RyxBase* list : {objectList, presentList, santaList}) {
                findUseCandidateForHero(list);
            }
        }
        return;
    }
    const auto* hud = contextHUD;
    for (ChildIterator it(&input().contacts, 0); !it.bDone; it.next()) {
        auto* contact = static_cast<TouchContact*>(it.current);
        if (!contact->bPressed) {
            continue;
        }
        // The icons belong to the HUD, so the touch is converted with the HUD's camera and not
        // with that of the game layer.
        const V3 point = screenToLayer(*hud, contact->position);
        bool* tapped = isTappedIcon(hud->helpIcon, point)         ? &bHelpTapped
                       : isTappedIcon(hud->statisticsIcon, point) ? &bStatisticsTapped
                       : isTappedIcon(hud->mapIcon, point)        ? &bMapTapped
                                                                  : nullptr;
        if (tapped) {
            *tapped = true;
            // Claims the contact for the controller, as the icon has taken it.
            contact->pHandler = this;
        } else if (!isNearIcon(hud->pauseIcon, point)) {
            // A touch close to the pause icon does not get here, even while the icon is hidden, so
            // it cannot use an object that lies behind it.
            for (RyxBase* list : {objectList, presentList, santaList}) {
                findUseCandidateAt(list, *contact);
            }
        }
    }
}

void GameController::tickPlaying(double dt, bool bHelpTapped, bool bStatisticsTapped, bool bMapTapped) {
    auto* hud = contextHUD;
    const bool bTouch = input().inputMode == INPUT_MODE_TOUCH;
    if (bTouch) {
        hud->pauseIcon->bHidden = false;
        hud->helpIcon->bHidden = false;
        hud->statisticsIcon->bHidden = false;
    }
    ++playFrameCount;
    // Time counts in the playing state only, so the opening and the closing states do not add to
    // the result.
    runStats.time += dt;
    if (bHelpTapped) {
        // The overlay is made from the class id, and the callback casts to that same class; the
        // two have to be changed together.
        openOverlay(
            ContextHowToPlay::classRecord.id, CONTROLLER_TICK_FUNCTION,
            [](Overlay& overlay) { static_cast<ContextHowToPlay&>(overlay).build(); }, true);
    }
    if (isBindingHit(GameConfiguration::ALTFIRE) || bStatisticsTapped) {
        openOverlay(
            ContextStatistics::classRecord.id, CONTROLLER_TICK_FUNCTION,
            [](Overlay& overlay) { static_cast<ContextStatistics&>(overlay).build(); }, true);
    }
    // An ordinary level offers the map, while a bonus level has the countdown in its place.
    if (!bBonusLevel) {
        if (bTouch) {
            hud->mapIcon->bHidden = false;
        }
        if (isBindingHit(GameConfiguration::MAP) || bMapTapped) {
            openOverlay(
                OverlayMiniMap::classRecord.id, CONTROLLER_TICK_FUNCTION,
                [](Overlay& overlay) { static_cast<OverlayMiniMap&>(overlay).construct(); }, true);
        }
    } else {
        bonusTimeLeft -= static_cast<float>(dt);
        if (bonusTimeLeft < 0.0f) {
            // Held at zero, so that nothing reads a negative remaining time after the last step.
            bonusTimeLeft = 0.0f;
            gotoState(STATE_LEVEL_OVER, 0.0);
        }
    }
    // The countdown may have ended the level in this very tick: it ends once.
    if (state == STATE_PLAYING && isHeroResting()) {
        if (bBonusLevel) {
            gotoState(STATE_LEVEL_OVER, 0.0);
        } else {
            // State and goal are equal only while no change is pending. The fade therefore starts
            // when the rest begins and is not started again while SLEIGH_CHECK_DELAY runs.
            if (state == stateGoto && ryx->pRyxAudio) {
                ryx->pRyxAudio->fadeMusic(RESTING_MUSIC_VOLUME, RESTING_MUSIC_FADE);
            }
            gotoState(STATE_AT_SLEIGH, SLEIGH_CHECK_DELAY);
        }
    }
    if (global->configuration.bAllowCheats) {
        tickCheatKeys();
    }
    markExploredMap();
}

void GameController::tickCheatKeys() {
    for (int key : {KEY_F5, KEY_F6, KEY_F7, KEY_F8}) {
        if (!input().isKeyHit(key)) {
            continue;
        }
        // Set for each of the four keys, even when the key then has no effect because enough
        // presents were delivered already.
        cheatsUsed = true;
        FIND_RESOURCE(Sound, CHEAT_SOUND)->play();
        if (key == KEY_F5) {
            revealedMap.fill(1);
        } else if (key == KEY_F6) {
            airJumpCheat = true;
        } else if (key == KEY_F7) {
            invulnerabilityCheat = true;
        } else if (runStats.presentsDelivered < runStats.presentsNeeded) {
            // Stops at the number needed, so the cheat can complete the task but not exceed it.
            ++runStats.presentsDelivered;
        }
    }
}

V3 GameController::screenToLayer(const Context& layer, const V3& screen) {
    const Camera& camera = *layer.pCamera;
    const RectF view = camera.getViewRect(camera.lookAt.z);
    const int fovWidth = ryx->pRyxGraphics ? ryx->pRyxGraphics->fovWidth : RyxGraphics::FOV_WIDTH;
    // The scale is the ratio between the depth seen and half the view width: with a width of 800,
    // an eye at -400 and a point at depth 0 it is 400 / 400 = 1. A screen x of 100 with the view's
    // left edge at -400 then becomes -300.
    const float scale = (screen.z - camera.eye.z) / (static_cast<float>(fovWidth) * 0.5f);
    return V3(screen.x * scale + view.left, screen.y * scale + view.bottom, screen.z);
}

void GameController::findUseCandidateForHero(RyxBase* list) {
    considerCandidate(list, findHero()->position);
}

void GameController::findUseCandidateAt(RyxBase* list, const TouchContact& contact) {
    // Objects live in the game layer, whose camera moves with the hero, so its own view must be
    // used here.
    considerCandidate(list, screenToLayer(*contextGame, contact.position));
}

void GameController::considerCandidate(RyxBase* list, V3 point) {
    int priority = 0;
    float distance = NO_CANDIDATE_DISTANCE;
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        auto* object = static_cast<RyxBase*>(it.current);
        // The lists take any kind of object, and only a ZynObject can be asked whether it is
        // usable.
        if (!object->getClass()->isKindOf(&ZynObject::classRecord)) {
            continue;
        }
        if (!static_cast<ZynObject*>(object)->queryUsable(point.x, point.y, point.z, &priority, &distance)) {
            continue;
        }
        // Priority comes before distance: priority 2 at 80 units beats priority 1 at 10. Between
        // equals the nearer object wins, and on a tie the one found first stays.
        if (priority > useCandidatePriority ||
            (priority == useCandidatePriority && useCandidateDistance > distance)) {
            useCandidate.link(object);
            useCandidatePriority = priority;
            useCandidateDistance = distance;
        }
    }
}

void GameController::markExploredMap() {
    const RectF view = contextGame->pCamera->getViewRect(0.0f);
    const PlayingArea& a = playingArea;
    // Only finite numbers become cell indices.
    for (float value : {a.left, a.top, a.right, a.bottom, view.left, view.top, view.right, view.bottom}) {
        if (!std::isfinite(value)) {
            return;
        }
    }
    constexpr auto lastColumn = static_cast<float>(MINIMAP_WIDTH - 1);
    constexpr auto lastRow = static_cast<float>(MINIMAP_HEIGHT - 1);
    // The view's edges are mapped from the playing area to cell indices and clamped, so a view
    // reaching past the area still gives cells inside the map.
    const auto x0 = static_cast<int>(remapClamped(0.0f, lastColumn, a.left, a.right, view.left));
    // Rows count downwards from the top: the upper edge of the area is row 0 and its lower edge
    // the last row.
    const auto y0 = static_cast<int>(remapClamped(0.0f, lastRow, a.top, a.bottom, view.top));
    const auto y1 = static_cast<int>(remapClamped(0.0f, lastRow, a.top, a.bottom, view.bottom));
    const auto x1 = static_cast<int>(remapClamped(0.0f, lastColumn, a.left, a.right, view.right));
    markExploredCells(x0, y0, x1, y1);
}

// Marks a lens-shaped patch, widest in the middle row and pointed at the top. The cells x0 = 10,
// y0 = 0, x1 = 20, y1 = 10 give a centre of 15 and a half width of 5: row 5 marks columns 10 to
// 19, row 2 marks 12 to 16 and row 0 none.
void GameController::markExploredCells(int x0, int y0, int x1, int y1) {
    const auto halfWidth = static_cast<float>((x1 - x0) / 2);
    const auto centre = static_cast<float>((x0 + x1) / 2);
    const int firstRow = std::max(y0, 0);
    const int endRow = std::min(y1, MINIMAP_HEIGHT);
    constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;
    for (int i = firstRow; i < endRow; ++i) {
        // The loop runs only if y1 is greater than y0, so the divisor is at least 1.
        const float t = static_cast<float>(i - y0) / static_cast<float>(y1 - y0);
        const float w = halfWidth * std::cos(HALF_PI * (1.0f - 2.0f * t));
        const auto from = std::max(static_cast<int>(centre - w), 0);
        const auto to = std::min(static_cast<int>(centre + w), MINIMAP_WIDTH);
        // An empty or reversed span is skipped, since the count passed on must not be negative.
        if (from < to) {
            // The map is one array with its rows one after another, and the column in `to` is not
            // included.
            std::fill_n(revealedMap.begin() + i * MINIMAP_WIDTH + from, to - from, uint8_t{1});
        }
    }
}

// ---- State machine and replicated calls ----

void GameController::applyLevelState() {
    LevelStates(*this).apply();
}

void GameController::onStateChange() {
    // The state is passed on before the entry actions are invoked, because those depend on it.
    rpcSetState(state);
    RpcApplyLevelState(this).invoke();
}

// Callers need not know their role: where this machine may not change the state, the request is
// simply dropped.
void GameController::gotoState(int32_t newState, double delay) {
    // The server owns the level's state: a client's own tick follows it and never changes it, but the
    // entry actions run on both sides and schedule their successors there.
    const ReplicationRole* role = currentNetRole();
    if (!role->isServer() && !role->bRPCRunsOnServer) {
        return;
    }
    rpcSetStateDelayed(newState, delay);
}

void GameController::local_setMessage(int32_t messenger, int32_t stringId, float time,
                                      const std::u16string& text) {
    auto* hud = contextHUD;
    SpriteText* line = messenger == MESSAGE_LINE_1   ? &hud->messageLine1
                       : messenger == MESSAGE_LINE_2 ? &hud->messageLine2
                                                     : nullptr;
    if (!line) {
        // Peers may send any number: logged and ignored rather than fatal.
        RYX_LOG(u"Unknown messenger.");
        return;
    }
    // A positive id is looked up in the language of the machine that shows the line, so each
    // player can read it in their own; otherwise the given text is used as it is.
    line->setText(stringId > 0 ? std::u16string(getLanguage()->getText(stringId)) : text, time);
}

void GameController::local_setMessageForNode(uint32_t nodeId, int32_t messenger, int32_t stringId, float time,
                                             const std::u16string& text) {
    // The call can reach machines it is not meant for, and each one compares the address with its
    // own id.
    if (nodeId == static_cast<uint32_t>(currentNetRole()->hostUID)) {
        local_setMessage(messenger, stringId, time, text);
    }
}

void GameController::local_shakeCamera(float amplitude, float duration) {
    // Sky and level shake together so that they do not drift apart, while the HUD stays still and
    // readable. Both cameras must be WaypointCamera objects for the cast to hold.
    for (Context* layer : {static_cast<Context*>(contextBackground), static_cast<Context*>(contextGame)}) {
        static_cast<WaypointCamera*>(layer->pCamera.get())->shake(amplitude, duration);
    }
}

// ---- Rendering ----

void GameController::renderContents() {
    // Measured before the children are drawn, so that the result already fits this frame.
    groundCover.measure(*this);
    RyxBase::render();
    // Drawing the layers ends with another layer's camera in place, so the game camera is set
    // again for the outline to appear in level coordinates.
    contextGame->pCamera->render();
    if (!ryx->bDebugLocked) {
        const RectF area{playingArea.left, playingArea.top, playingArea.right, playingArea.bottom};
        area.drawRectOutline(PLAYING_AREA_OUTLINE_COLOUR);
    }
}
