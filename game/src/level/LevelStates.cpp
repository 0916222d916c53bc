/*
 * Carries out what a level does on entering each of its states. apply() picks the entry step from
 * the controller's state, and most steps end by asking gotoState() for the next state after a
 * delay. The opening leads through title and go to play; the sleigh leads either to the missing
 * presents or to the end of the level and its statistics. The curtain leads to the finished state,
 * which sets the role's result code. Run statistics, profile and configuration are shared with the
 * controller and the global object, so the order of the states is also the order in which results
 * become available.
 */
#include "level/LevelStates.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "audio/RyxAudio.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "language/StringIds.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/LevelEnd.h"
#include "level/LevelResult.h"
#include "level/StatsLine.h"
#include "menus/RadialFader.h"
#include "net/NetRole.h"
#include "records/ProfileData.h"
#include "render/RyxGraphics.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"
#include "world/ZynObject.h"

namespace {

constexpr int MESSAGE_LINE_1 = GameController::MESSAGE_LINE_1;
constexpr int MESSAGE_LINE_2 = GameController::MESSAGE_LINE_2;
constexpr double TITLE_DELAY = 1.0;
// Longer than LEVEL_TITLE_TIME, since the go message uses the same line as the title.
constexpr double GO_DELAY = 4.0;
constexpr double LEVEL_NUMBER_TIME = 2.0;
constexpr double LEVEL_TITLE_TIME = 3.0;
constexpr double GO_TIME = 1.0;
constexpr double MISSING_PRESENTS_TIME = 3.0;
constexpr double END_MESSAGE_TIME = 5.0;
// Longer than END_MESSAGE_TIME, so the end message has run out when the statistics lines arrive.
constexpr double STATISTICS_DELAY = 6.0;
constexpr double CURTAIN_TIME = 1.0;
constexpr double MUSIC_FADE_TIME = 1.0;
constexpr int FIRST_LEVEL = 0;
// The sleigh's state that starts its take-off.
constexpr int32_t SLEIGH_TAKE_OFF = 1;
constexpr int TEXT_FLAGS_END = 0x24;
constexpr double END_TEXT_FADE_IN = 1.0;

RadialFader* fader() {
    return global->contextManager ? global->contextManager->pRadialFader : nullptr;
}

// Sets the start value as well as the target, unlike enterCurtain(), which fades from wherever the
// fader stands. Does nothing without a fader.
void setFader(float value, float target) {
    if (RadialFader* curtain = fader()) {
        curtain->value = value;
        curtain->target = target;
    }
}

void playLevelSound(const char16_t* name) {
    FIND_RESOURCE(Sound, name)->play();
}

void fadeMusic(float volume) {
    if (ryx->pRyxAudio) {
        ryx->pRyxAudio->fadeMusic(volume, MUSIC_FADE_TIME);
    }
}

} // namespace

// The profile's stored number without a range check, so callers test it with isLevelNumber()
// before using it for a title. NO_LEVEL when no valid profile slot is selected.
int32_t LevelStates::rawLevelNumber() {
    const ProfileManager& profiles = global->profiles;
    const bool bProfile = profiles.currentProfile >= 0 && profiles.currentProfile < ProfileManager::NUM_SLOTS;
    return bProfile ? profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel
                    : ProfileData::NO_LEVEL;
}

// Does the entry work of the current state once per call; states without a case, such as play,
// need none.
void LevelStates::apply() {
    switch (controller.state) {
    case GameController::STATE_OPENING:
        enterOpening();
        break;
    case GameController::STATE_TITLE:
        enterTitle();
        break;
    case GameController::STATE_GO:
        enterGo();
        break;
    case GameController::STATE_AT_SLEIGH:
        enterAtSleigh();
        break;
    case GameController::STATE_PRESENTS_MISSING:
        // Brings the music back to full volume and requests no further state.
        fadeMusic(1.0f);
        break;
    case GameController::STATE_LEVEL_OVER:
        enterLevelOver();
        break;
    case GameController::STATE_STATISTICS:
        enterStatistics();
        break;
    case GameController::STATE_CURTAIN:
        enterCurtain();
        break;
    case GameController::STATE_FINISHED:
        if (NetRole* role = currentNetRole()) {
            // Any result other than LEVEL_RUNNING ends the level, so this is the last step of the
            // chain.
            role->resultCode = LEVEL_FINISHED;
        }
        break;
    default:
        break;
    }
}

// Adds a fixed view of the hero's position at the time of the call; it does not follow later
// movement. The hero has to exist.
void LevelStates::appendCameraOnHero(double duration) {
    const V3 hero = controller.findHero()->position;
    // The depth scales with the current view width and falls back to the constant when there are
    // no graphics.
    const int32_t fovWidth = ryx->pRyxGraphics ? ryx->pRyxGraphics->fovWidth : RyxGraphics::FOV_WIDTH;
    auto* view = new FixedCamera(hero.x, hero.y, CAMERA_DEPTH_FACTOR * static_cast<float>(fovWidth));
    view->duration = duration;
    controller.contextGame->pCamera->addChild(view);
}

void LevelStates::enterOpening() {
    if (!isLevelNumber(rawLevelNumber())) {
        RYX_LOG(u"Level %d is none of the ten: no title, music, best record, high score or trophies.",
                rawLevelNumber());
    }
    // The fixed view is added before the follow camera of enterTitle(), and the fader starts at 1
    // and heads for 0 over it.
    appendCameraOnHero(OPENING_CAMERA_TIME);
    setFader(1.0f, 0.0f);
    controller.gotoState(GameController::STATE_TITLE, TITLE_DELAY);
}

void LevelStates::enterTitle() {
    // Counted here, before play begins, as the total that the items line later shows; no list
    // counts as none.
    controller.runStats.items = controller.sweetList ? controller.sweetList->countChildren() : 0;
    auto* follow = new FollowCamera;
    follow->duration = FOLLOW_CAMERA_TIME;
    controller.contextGame->pCamera->addChild(follow);
    const int32_t level = rawLevelNumber();
    // Levels are stored from 0 and shown from 1, so level 0 appears as 1. Id 0 accompanies text
    // that is already formatted.
    controller.local_setMessage(MESSAGE_LINE_2, 0, static_cast<float>(LEVEL_NUMBER_TIME),
                                formatString(gameText(StringId::LEVELX), level + 1));
    // Only the ten levels have a title; other numbers still get the level line above.
    if (isLevelNumber(level)) {
        controller.local_setMessage(MESSAGE_LINE_1, 0, static_cast<float>(LEVEL_TITLE_TIME),
                                    ProfileData::levelNumberToTitle(level));
    }
    controller.gotoState(GameController::STATE_GO, GO_DELAY);
}

void LevelStates::enterGo() {
    const int32_t level = GameController::currentLevelNumber();
    // Music needs the setting, a level number that is not negative and an audio engine; the go
    // message and the start of play depend on none of them.
    if (global->configuration.bInGameMusic && level >= 0 && ryx->pRyxAudio) {
        ryx->pRyxAudio->setMusic(FIND_RESOURCE(SoundStream, ProfileData::levelNumberToMusic(level)));
    }
    controller.local_setMessage(MESSAGE_LINE_1, StringId::GO, static_cast<float>(GO_TIME), u"");
    playLevelSound(u"santaHohoho");
    controller.gotoState(GameController::STATE_PLAYING, 0);
}

// Decides what reaching the sleigh means. A resting hero with enough presents ends the level; a
// resting hero with too few is told how many are missing; a hero still moving gets no message.
// Both of the latter go on to STATE_PRESENTS_MISSING.
void LevelStates::enterAtSleigh() {
    const LevelStats& run = controller.runStats;
    const bool bResting = controller.isHeroResting();
    if (bResting && run.presentsDelivered >= run.presentsNeeded) {
        controller.gotoState(GameController::STATE_LEVEL_OVER, 0);
        return;
    }
    if (bResting) {
        // At least 1 here, as the return above took the case of enough presents. With 7 of 10
        // delivered it is 3 and the counted text is used; exactly 1 has texts of its own, with a
        // special one on the first level.
        const int32_t missing = run.presentsNeeded - run.presentsDelivered;
        if (missing == 1) {
            const int id = rawLevelNumber() == FIRST_LEVEL ? StringId::NEEDSACK : StringId::ONEMOREPRESENT;
            controller.local_setMessage(MESSAGE_LINE_1, id, static_cast<float>(MISSING_PRESENTS_TIME), u"");
        } else {
            controller.local_setMessage(MESSAGE_LINE_1, 0, static_cast<float>(MISSING_PRESENTS_TIME),
                                        formatString(gameText(StringId::XMOREPRESENTS), missing));
        }
    }
    controller.gotoState(GameController::STATE_PRESENTS_MISSING, 0);
}

void LevelStates::enterLevelOver() {
    const int32_t level = GameController::currentLevelNumber();
    ProfileManager& profiles = global->profiles;
    ProfileData& profile = profiles.slots[static_cast<size_t>(profiles.currentProfile)];
    // Recorded on entry, before the statistics state is requested, because the lines there need
    // the computed scores and the merged record. It happens for a bonus level that ran out of time
    // as well. The index is -1 when the level number has no record.
    global->highlightedHighScore =
        recordLevelEnd(controller.runStats, controller.playFrameCount, controller.cheatsUsed, level, profile,
                       global->configuration);
    appendCameraOnHero(END_CAMERA_TIME);
    // Only a bonus level can end by time; the sleigh takes off in the other case alone.
    if (controller.bBonusLevel && controller.bonusTimeLeft <= 0) {
        controller.local_setMessage(MESSAGE_LINE_1, StringId::OUTOFTIME, static_cast<float>(END_MESSAGE_TIME),
                                    u"");
        playLevelSound(u"soundLose");
    } else {
        controller.local_setMessage(MESSAGE_LINE_1, StringId::LEVELCOMPLETE,
                                    static_cast<float>(END_MESSAGE_TIME), u"");
        playLevelSound(u"soundWin");
        controller.findSleigh()->setStateDelayed(SLEIGH_TAKE_OFF, 0);
    }
    fadeMusic(0.0f);
    controller.gotoState(GameController::STATE_STATISTICS, STATISTICS_DELAY);
}

void LevelStates::enterStatistics() {
    const int32_t level = GameController::currentLevelNumber();
    const ProfileManager& profiles = global->profiles;
    const ProfileData& profile = profiles.slots[static_cast<size_t>(profiles.currentProfile)];
    // A negative number means no record, and levelEndLines() then gives no trophies.
    const LevelStats* best = level >= 0 ? &profile.levels[static_cast<size_t>(level)] : nullptr;
    const std::vector<StatsLineSpec> lines = levelEndLines(controller.runStats, best);
    // All lines are added at once and appear one after another through their own delays, so no
    // further states are needed. StatsLine takes the trophy before the star, the reverse of
    // StatsLineSpec.
    for (const StatsLineSpec& line : lines) {
        controller.contextHUD->addChild(
            new StatsLine(line.scorePart, line.target, line.colour, line.counterPitch, line.bTrophy,
                          line.bStar, line.bTotal, gameText(line.captionId), line.value, line.delay));
    }
    // Hint and prompt are timed from the end of the last line, so they move along when a bonus
    // level shows fewer lines. This step requests no next state.
    const double after = delayAfterLines(lines);
    addEndText(levelEndHint(rawLevelNumber(), ryx->pRyxInput->inputMode, after), END_HINT_COLOUR);
    addEndText(levelEndPrompt(global->configuration.keyBindings[GameConfiguration::FIRE].primary, after),
               END_PROMPT_COLOUR);
}

void LevelStates::addEndText(const LevelEndText& endText, uint32_t colour) {
    auto* label = new TextLabel(endText.position.x, endText.position.y, endText.position.z, endText.text,
                                global->fontSmallOutline, colour);
    label->textFlags = TEXT_FLAGS_END;
    label->fadeInTime = END_TEXT_FADE_IN;
    label->bShadow = false;
    // The label is added now but waits out its delay, as the statistics lines do.
    label->delay = endText.delay;
    controller.contextHUD->addChild(label);
}

void LevelStates::enterCurtain() {
    if (RadialFader* curtain = fader()) {
        curtain->target = 1.0f;
    }
    fadeMusic(0.0f);
    // The wait equals MUSIC_FADE_TIME, both 1.0, so shortening it alone would end the level before
    // the music has faded.
    controller.gotoState(GameController::STATE_FINISHED, CURTAIN_TIME);
}
