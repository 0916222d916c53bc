/*
 * Plays levels frame by frame through the level runner and checks when each state is entered, what
 * the end of a run scores and records, and what the HUD shows. The fixture builds a level with
 * known numbers of presents, sweets and secrets, starts it, and step() then sets the counts of the
 * run and holds Santa on the sleigh before a frame runs. Afterwards step() notes the tick, the
 * result code and the first tick of a new state, which the checks read back. Tests that don't need
 * the opening switch straight to the playing state. Several levels can follow one another in a
 * test, since start() first takes the open one off the screen stack.
 */
#include "actors/Sleigh.h"
#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "audio/RyxAudio.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "level/ContextHud.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelResult.h"
#include "level/SpriteText.h"
#include "level/StatsLine.h"
#include "menus/RadialFader.h"
#include "net/NetRole.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "records/GameConfiguration.h"
#include "records/ProfileData.h"
#include "support/LevelTest.h"
#include "support/SoundLog.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/PhysObject.h"
#include "world/ZynObject.h"

#include <ryx/platform/DirectInput.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int PRESENTS = 12;
constexpr int SWEETS = 50;
constexpr int SECRETS = 3;
constexpr int SANTA_STANDING = 1;
constexpr int TICKS_PER_SECOND = 32;
// Heights taken down by half of 480: 50 becomes -190 for the hint and 20 becomes -220 for the
// prompt. endText() finds the two labels by these values.
constexpr int END_HINT_Y = 50 - 480 / 2;
constexpr int END_PROMPT_Y = 20 - 480 / 2;

// The counts of a run at its end.
struct RunCounts {
    // With the level of flowLevel() these defaults are enough to finish: 10 presents are needed
    // and 10 are delivered.
    int32_t presentsDelivered = 10;
    int32_t extraPresentsDelivered = 1;
    int32_t itemsCollected = 29;
    int32_t secretsFound = 2;
    int32_t livesLost = 1;
    int32_t points = 1234;
};

// A whole level played on the level runner, tick by tick from its loading: the counts of the run are
// set when play starts and Santa is put to rest on the sleigh before each frame from a given tick on
// (Santa's own tick moves him, so he is put back every frame).
class LevelFlowTest : public LevelTest {
  protected:
    // Plain objects will do, as the tests need the lists for their lengths. They are registered
    // with the current role, so one has to be in scope when this is called.
    static void addPlain(RyxBase* list, int count) {
        for (int i = 0; i < count; ++i) {
            auto* object = new RyxBase;
            NetRole::current()->registerObject(object, 0);
            list->addChild(object);
        }
    }

    // Par 60 s, 12 presents of which 10 are needed, 50 sweets and 3 secrets.
    std::vector<uint8_t> flowLevel(const std::function<void(GameController&)>& edit = nullptr) {
        return newLevel([&](GameController& made) {
            made.parTime = 60.0;
            addPlain(made.presentList, PRESENTS);
            addPlain(made.sweetList, SWEETS);
            addPlain(made.secretList, SECRETS);
            // The edit runs last, so it can override the values set above, as the bonus rows do
            // with a par time of 1 s.
            if (edit) {
                edit(made);
            }
        });
    }

    // Starts the level on the runner, after the one before has left the screen stack.
    void start(const std::vector<uint8_t>& level) {
        // Neither bCountsSet nor restFrom is reset here. A test that wants its counts in the next
        // level has to clear bCountsSet itself, while a restFrom it has set stays in force,
        // counted from the new level's tick 0.
        if (bLevelOpen) {
            leave();
        }
        play(level);
        bLevelOpen = true;
        tick = 0;
        entered.clear();
        // The state the level starts in is entered at tick 0, before a frame has run.
        entered[controller().state] = 0;
        result = LEVEL_RUNNING;
    }

    // Ends a running level as the pause menu's quit does; the runner leaves the stack in the next frame.
    void leave() {
        // A level that is still running needs two frames to go: one in which the runner sees the
        // code and finishes, and one in which it leaves the stack. A level that has already ended
        // needs just the second. The result read here is the one step() noted last.
        if (result == LEVEL_RUNNING) {
            server().resultCode = LEVEL_QUIT;
            frame();
        }
        frame();
        bLevelOpen = false;
    }

    // Gives a reference into the slots of the current profile, so what a test writes to it, such
    // as currentLevel, is what the game reads.
    ProfileData& profile() const {
        ProfileManager& profiles = game->game->profiles;
        return profiles.slots[static_cast<size_t>(profiles.currentProfile)];
    }
    GameConfiguration& configuration() const { return game->game->configuration; }
    // One total for each level of the current profile, for comparing the whole profile before and
    // after a run that must not be recorded.
    std::vector<int32_t> bestTotals() const {
        std::vector<int32_t> totals;
        for (const LevelStats& level : profile().levels) {
            totals.push_back(level.totalScore);
        }
        return totals;
    }

    // Santa counts as resting when he is in the standing state and stands on a segment of the
    // sleigh's hull; the first segment is taken. The level must have both a hero and a sleigh, as
    // neither is checked.
    void restOnSleigh() {
        GameController& c = controller();
        auto& hero = static_cast<PhysObject&>(*c.findHero());
        hero.state = SANTA_STANDING;
        hero.setStandingOn(static_cast<HullSegment*>(c.findSleigh()->pHull->segments.firstChild));
    }

    // One frame: the counts are set on the first playing frame, Santa rests from restFrom on.
    void step() {
        GameController& c = controller();
        // The counts wait until a frame begins in the playing state, so the opening runs without
        // them, and the flag keeps later frames from writing them again.
        if (c.state == GameController::STATE_PLAYING && !bCountsSet) {
            c.runStats.presentsDelivered = counts.presentsDelivered;
            c.runStats.extraPresentsDelivered = counts.extraPresentsDelivered;
            c.runStats.itemsCollected = counts.itemsCollected;
            c.runStats.secretsFound = counts.secretsFound;
            c.runStats.livesLost = counts.livesLost;
            c.runStats.points = counts.points;
            bCountsSet = true;
        }
        // The tick counts the frames already run, so tick + 1 is the number of the frame about to
        // run. With restFrom at 2529, Santa is first put to rest before frame 2529; with 0 he
        // rests from the next frame on.
        if (tick + 1 >= restFrom) {
            restOnSleigh();
        }
        frame();
        ++tick;
        result = server().resultCode;
        // An entry that exists is left alone, so a state that is entered twice keeps its first
        // tick.
        entered.try_emplace(controller().state, tick);
    }

    // Frames until the state is reached (false when it is not within the limit).
    bool runUntilState(int state, int limit = 4000) {
        while (controller().state != state && result == LEVEL_RUNNING && tick < limit) {
            step();
        }
        return controller().state == state;
    }

    // The first tick of a state, -1 when it was not seen at the end of a frame.
    int enteredAt(int state) const {
        const auto found = entered.find(state);
        return found == entered.end() ? -1 : found->second;
    }

    // Holds the key for one frame. The release is injected after that frame, so the game can take
    // it in with the next one at the earliest.
    void pressFire() {
        const int fire = configuration().keyBindings[GameConfiguration::FIRE].primary;
        platform::injectKeyboardKey(static_cast<uint8_t>(fire), true);
        step();
        platform::injectKeyboardKey(static_cast<uint8_t>(fire), false);
    }

    // The level controller's statistics lines and end texts on the HUD.
    std::vector<StatsLine*> statsLines() const {
        std::vector<StatsLine*> lines;
        for (ChildIterator it(controller().contextHUD, 0); !it.bDone; it.next()) {
            if (auto* line = dynamic_cast<StatsLine*>(static_cast<RyxBase*>(it.current))) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Returns the first text label at this height or null when there is none. Comparing floats for
    // equality works because the heights are small whole numbers.
    TextLabel* endText(int y) const {
        for (ChildIterator it(controller().contextHUD, 0); !it.bDone; it.next()) {
            auto* label = dynamic_cast<TextLabel*>(static_cast<RyxBase*>(it.current));
            if (label && label->position.y == static_cast<float>(y)) {
                return label;
            }
        }
        return nullptr;
    }

    // The delay a line was given: the frame that made it has already ticked it once.
    static double givenDelay(const StatsLine& line) { return line.state == 0 ? line.stateLeft + STEP : 0.0; }

    // Glyphs on a message line: one per character of the text shown.
    int shownOn(const SpriteText& line) const { return line.countChildren(); }
    // The tests compare the number of characters of the text in the current language with the
    // number of glyphs on the line, not the text itself.
    static int lengthOf(int stringId) {
        return static_cast<int>(std::u16string(getLanguage()->getText(stringId)).size());
    }

    // Play from its first frame with Santa resting on the sleigh until the state, within 8 s.
    void playToState(int state) {
        restFrom = 0;
        {
            RoleScope scope(&server(), nullptr);
            controller().gotoState(GameController::STATE_PLAYING, 0.0);
        }
        ASSERT_TRUE(runUntilState(state, tick + 8 * TICKS_PER_SECOND));
    }

    RunCounts counts;
    bool bLevelOpen = false;
    bool bCountsSet = false;
    // A tick no test reaches, so Santa is left to himself until a test lowers it.
    int restFrom = 1 << 30;
    int tick = 0;
    int32_t result = LEVEL_RUNNING;
    // The first tick at which each state was seen at the end of a frame, by state; enteredAt()
    // reads it.
    std::map<int, int> entered;
    SoundLog sounds;
};

// What a statistics line should look like: the height it moves to, its delay in seconds, and
// whether it carries a trophy or a star.
struct LineExpectation {
    float y;
    double delay;
    bool bTrophy;
    bool bStar;
};

TEST_F(LevelFlowTest, AWholeLevelRunsFromItsOpeningToItsResultAndIsRecorded) {
    // Play starts at tick 160 and Santa rests from tick 2529 on. The level is over at 2560, the
    // 32nd resting frame, so he has to rest for one second.
    restFrom = 160 + 2369;
    start(flowLevel());
    // The curtain opens from closed.
    const RadialFader& curtain = *game->game->contextManager->pRadialFader;
    EXPECT_EQ(curtain.value, 1.0f);
    EXPECT_EQ(curtain.target, 0.0f);
    ASSERT_TRUE(runUntilState(GameController::STATE_PLAYING));
    // At 32 ticks a second the title comes after 1 s and play 4 s later.
    EXPECT_EQ(enteredAt(GameController::STATE_TITLE), 32);
    EXPECT_EQ(enteredAt(GameController::STATE_PLAYING), 160);
    EXPECT_EQ(sounds.count(u"santaHohoho"), 1);
    EXPECT_EQ(controller().runStats.items, SWEETS);

    ASSERT_TRUE(runUntilState(GameController::STATE_LEVEL_OVER));
    EXPECT_EQ(enteredAt(GameController::STATE_LEVEL_OVER), 2560);
    const LevelStats& run = controller().runStats;
    // Play lasts from tick 160 to 2560, which is 2400 frames or 75 s, 15 s over par.
    EXPECT_DOUBLE_EQ(run.time, 75.0);
    EXPECT_EQ(controller().playFrameCount, 2400);
    EXPECT_EQ(run.averageFps, 32);
    EXPECT_EQ(run.timeScore, 76);
    EXPECT_EQ(run.presentsScore, 500);
    EXPECT_EQ(run.extraPresentsScore, 50);
    // 29 of 50 sweets make 58 and 2 of 3 secrets make 66: both are percentages, with the fraction
    // cut off. The six parts add up to the total: 76 + 500 + 50 + 58 + 66 + 75 = 825.
    EXPECT_EQ(run.itemsScore, 58);
    EXPECT_EQ(run.secretsScore, 66);
    EXPECT_EQ(run.livesScore, 75);
    EXPECT_EQ(run.totalScore, 825);
    EXPECT_EQ(sounds.count(u"soundWin"), 1);
    EXPECT_NE(controller().findSleigh()->state, Sleigh::STATE_PARKED);
    EXPECT_EQ(shownOn(controller().contextHUD->messageLine1), lengthOf(StringId::LEVELCOMPLETE));

    ASSERT_TRUE(runUntilState(GameController::STATE_STATISTICS));
    // 192 ticks after the level's end, so its message stands for 6 s.
    EXPECT_EQ(enteredAt(GameController::STATE_STATISTICS), 2752);
    // A first run is a record throughout, so all lines carry a trophy and follow one another at 2
    // s. The first line has a star too, yet the second still comes after 2 s: trophy and star
    // together take no longer than one of them.
    const LineExpectation expected[] = {{160, 0, true, true},   {125, 2, true, false}, {90, 4, true, false},
                                        {55, 6, true, false},   {20, 8, true, false},  {-15, 10, true, false},
                                        {-120, 12, true, false}};
    const std::vector<StatsLine*> lines = statsLines();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->target, V3(0, expected[i].y, 0)) << i;
        EXPECT_DOUBLE_EQ(givenDelay(*lines[i]), expected[i].delay) << i;
        EXPECT_EQ(lines[i]->bTrophy, expected[i].bTrophy) << i;
        EXPECT_EQ(lines[i]->bStar, expected[i].bStar) << i;
    }
    // The end texts follow the last line, which starts at 12 s: the hint at 16 s and the prompt at
    // 19 s. Like the lines, they have been ticked once by now, so a step is added back.
    const TextLabel* hint = endText(END_HINT_Y);
    const TextLabel* prompt = endText(END_PROMPT_Y);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(prompt, nullptr);
    EXPECT_DOUBLE_EQ(hint->delay + STEP, 16.0);
    EXPECT_DOUBLE_EQ(prompt->delay + STEP, 19.0);

    // After this second most of the lines are still waiting, the last one for 12 s, and the key
    // has to close the curtain all the same.
    for (int i = 0; i < TICKS_PER_SECOND; ++i) {
        step();
    }
    // pressFire() runs one frame, so this is the tick that sees the key.
    const int pressedAt = tick + 1;
    pressFire();
    EXPECT_EQ(enteredAt(GameController::STATE_CURTAIN), pressedAt);
    EXPECT_EQ(curtain.target, 1.0f);
    // The limit of 2 s keeps the test from hanging if the curtain doesn't close.
    while (result == LEVEL_RUNNING && tick < pressedAt + 2 * TICKS_PER_SECOND) {
        step();
    }
    EXPECT_EQ(result, LEVEL_FINISHED);
    // 32 frames counting the one with the key press, so the curtain takes one second to close.
    EXPECT_EQ(tick, pressedAt + 31);
    EXPECT_TRUE(runner->bFinished);
    // The result is no longer LEVEL_RUNNING, so this runs one frame and leaves the code of the
    // finished level as it is.
    leave();

    const LevelStats& best = profile().levels[0];
    EXPECT_EQ(best.totalScore, 825);
    EXPECT_TRUE(best.bNewRecordPoints);
    const HIGHSCOREENTRY& entry = configuration().highScores[0];
    EXPECT_EQ(entry.score, 825);
    EXPECT_EQ(entry.timeSeconds, 75);
    EXPECT_EQ(entry.digestState(HIGHSCORE_SIGN_CONSTANT), HIGHSCOREENTRY::DigestState::SIGNED_VALID);
    EXPECT_EQ(game->game->highlightedHighScore, 0);

    // The same run again: no new record, so only the star lengthens a line, and the entry stays.
    bCountsSet = false;
    start(flowLevel());
    ASSERT_TRUE(runUntilState(GameController::STATE_STATISTICS));
    // The star line still takes 2 s and the lines without trophy or star take 1 s, so the last one
    // starts at 7 s instead of 12.
    const double againDelays[] = {0, 2, 3, 4, 5, 6, 7};
    const std::vector<StatsLine*> again = statsLines();
    ASSERT_EQ(again.size(), std::size(againDelays));
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_FALSE(again[i]->bTrophy) << i;
        EXPECT_DOUBLE_EQ(givenDelay(*again[i]), againDelays[i]) << i;
    }
    // -1 means that no entry is highlighted, as this run did not beat the first.
    EXPECT_EQ(game->game->highlightedHighScore, -1);
    EXPECT_EQ(configuration().highScores[0].score, 825);
    EXPECT_EQ(configuration().highScores[0].timeSeconds, 75);
}

TEST_F(LevelFlowTest, RestingWithoutEveryPresentAsksForTheMissingOnesUntilSantaStepsOff) {
    struct Row {
        int32_t level;
        int32_t delivered;
        std::u16string message;
    };
    // 10 presents are needed, so 9 delivered leave one and 7 leave three, the number put into the
    // last text. Level 0 has a message of its own even with one present missing.
    const Row rows[] = {
        {0, 9, getLanguage()->getText(StringId::NEEDSACK)},
        {3, 9, getLanguage()->getText(StringId::ONEMOREPRESENT)},
        {3, 7, formatString(getLanguage()->getText(StringId::XMOREPRESENTS), 3)},
    };
    for (const Row& row : rows) {
        profile().currentLevel = row.level;
        counts.presentsDelivered = row.delivered;
        bCountsSet = false;
        start(flowLevel());
        playToState(GameController::STATE_PRESENTS_MISSING);
        EXPECT_EQ(shownOn(controller().contextHUD->messageLine1), static_cast<int>(row.message.size()))
            << row.level << " " << row.delivered;
        // As long as Santa rests, the message state holds; a second of frames shows that it
        // doesn't run out by itself.
        for (int i = 0; i < TICKS_PER_SECOND; ++i) {
            step();
        }
        EXPECT_EQ(controller().state, GameController::STATE_PRESENTS_MISSING)
            << row.level << " " << row.delivered;
        // From here on step() no longer puts Santa back, and a single frame without that is enough
        // to return to play.
        restFrom = 1 << 30;
        step();
        EXPECT_EQ(controller().state, GameController::STATE_PLAYING) << row.level << " " << row.delivered;
        // The level has not ended, so the total of the profile is still 0.
        EXPECT_EQ(profile().levels[static_cast<size_t>(row.level)].totalScore, 0);
    }
}

TEST_F(LevelFlowTest, TheEndOfALevelScoresRecordsAndShowsItsLines) {
    struct Row {
        const char* name;
        int32_t level;
        bool bBonus;
        bool bRests;
        bool bCheats;
        int message;
        const char16_t* sound;
        HIGHSCOREENTRY::DigestState entry;
        size_t lines;
        float firstY;
    };
    using Digest = HIGHSCOREENTRY::DigestState;
    // The recorded rows use levels 1, 2, 4 and 5, one each, so every one of them is the first run
    // of its level and thereby a record. A run with cheats is recorded too, but its entry stays
    // unsigned. Bonus levels show 3 lines from height 100 down instead of 7 from 160.
    const Row rows[] = {
        {"finished", 1, false, true, false, StringId::LEVELCOMPLETE, u"soundWin", Digest::SIGNED_VALID, 7,
         160},
        {"cheats", 2, false, true, true, StringId::LEVELCOMPLETE, u"soundWin", Digest::UNSIGNED, 7, 160},
        {"no level", -1, false, true, false, StringId::LEVELCOMPLETE, u"soundWin", Digest::ZERO, 7, 160},
        {"bonus reached", 4, true, true, false, StringId::LEVELCOMPLETE, u"soundWin", Digest::SIGNED_VALID, 3,
         100},
        {"bonus time out", 5, true, false, false, StringId::OUTOFTIME, u"soundLose", Digest::SIGNED_VALID, 3,
         100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        profile().currentLevel = row.level;
        bCountsSet = false;
        sounds.clear();
        start(flowLevel([&](GameController& made) {
            made.bBonusLevel = row.bBonus;
            // A bonus level ends when its time is up, so 1 s lets the row in which Santa doesn't
            // rest time out well within the 4 s limit below.
            made.parTime = row.bBonus ? 1.0 : 60.0;
        }));
        // Set on the loaded controller and before the level is over, since the entry is already
        // there when that state is checked.
        controller().cheatsUsed = row.bCheats;
        const std::vector<int32_t> totalsBefore = bestTotals();
        restFrom = row.bRests ? 0 : 1 << 30;
        {
            RoleScope scope(&server(), nullptr);
            controller().gotoState(GameController::STATE_PLAYING, 0.0);
        }
        ASSERT_TRUE(runUntilState(GameController::STATE_LEVEL_OVER, tick + 4 * TICKS_PER_SECOND));
        EXPECT_EQ(shownOn(controller().contextHUD->messageLine1), lengthOf(row.message));
        EXPECT_EQ(sounds.count(row.sound), 1);
        // The sleigh leaves its parked state when the level is completed and stays parked when
        // time runs out.
        const bool bTakesOff = row.message == StringId::LEVELCOMPLETE;
        EXPECT_EQ(controller().findSleigh()->state != Sleigh::STATE_PARKED, bTakesOff);

        const bool bRecorded = row.level >= 0;
        if (bRecorded) {
            EXPECT_GT(profile().levels[static_cast<size_t>(row.level)].totalScore, 0);
            EXPECT_EQ(configuration().highScores[static_cast<size_t>(row.level)].digestState(
                          HIGHSCORE_SIGN_CONSTANT),
                      row.entry);
            EXPECT_EQ(game->game->highlightedHighScore, row.level);
        } else {
            // Without a selected level there is no place to record the run: all totals stay as
            // they were, nothing is highlighted and the log says why.
            EXPECT_EQ(bestTotals(), totalsBefore);
            EXPECT_EQ(game->game->highlightedHighScore, -1);
            EXPECT_NE(log().find("Level -1 is none of the ten"), std::string::npos);
        }

        // The statistics follow 6 s after the level's end, so 7 s leave one to spare.
        ASSERT_TRUE(runUntilState(GameController::STATE_STATISTICS, tick + 7 * TICKS_PER_SECOND));
        const std::vector<StatsLine*> lines = statsLines();
        ASSERT_EQ(lines.size(), row.lines);
        EXPECT_EQ(lines.front()->target.y, row.firstY);
        bool bAnyTrophy = false;
        for (const StatsLine* line : lines) {
            bAnyTrophy = bAnyTrophy || line->bTrophy;
        }
        // A trophy stands for a beaten record, so the run without a level shows its seven lines
        // with no trophy among them.
        EXPECT_EQ(bAnyTrophy, bRecorded);
    }
    // Entries no row has written and the unsigned one count as something other than invalid, so
    // this holds for the whole table.
    for (const HIGHSCOREENTRY& entry : configuration().highScores) {
        EXPECT_NE(entry.digestState(HIGHSCORE_SIGN_CONSTANT), HIGHSCOREENTRY::DigestState::SIGNED_INVALID);
    }
}

TEST_F(LevelFlowTest, TheOpeningShowsTitleAndStartsMusicOnlyForOneOfTheTenLevels) {
    struct Row {
        int32_t level;
        bool bInGameMusic;
        bool bTitle;
        bool bMusic;
    };
    // A fresh profile has no level selected (-1): its opening neither names nor plays one.
    const Row rows[] = {{2, true, true, true}, {2, false, true, false}, {-1, true, false, false}};
    for (const Row& row : rows) {
        profile().currentLevel = row.level;
        configuration().bInGameMusic = row.bInGameMusic;
        // Takes away the music of the row before, so that the check below sees just what this
        // opening started.
        ryx->pRyxAudio->setMusic(nullptr);
        start(flowLevel());
        ASSERT_TRUE(runUntilState(GameController::STATE_TITLE)) << row.level;
        const ContextHud& shown = *controller().contextHUD;
        // Levels count from 0 and are shown from 1, so level 2 reads as 3 and -1 as 0. This number
        // appears even without a selected level, while the title on the other line stays empty.
        const std::u16string number = formatString(getLanguage()->getText(StringId::LEVELX), row.level + 1);
        EXPECT_EQ(shownOn(shown.messageLine2), static_cast<int>(number.size())) << row.level;
        EXPECT_EQ(shownOn(shown.messageLine1) > 0, row.bTitle) << row.level;
        ASSERT_TRUE(runUntilState(GameController::STATE_PLAYING)) << row.level;
        EXPECT_EQ(ryx->pRyxAudio->pMusic != nullptr, row.bMusic) << row.level << " " << row.bInGameMusic;
    }
    const std::string lines = log();
    const std::string noLevel = "Level -1 is none of the ten";
    const size_t first = lines.find(noLevel);
    ASSERT_NE(first, std::string::npos);
    // The last row lacks both its title and its music but is reported once, and the rows with a
    // level add no such line.
    EXPECT_EQ(lines.find(noLevel, first + 1), std::string::npos);
}

TEST_F(LevelFlowTest, TheJumpOrStatisticsKeyOrATapClosesTheCurtainOnlyOnceTheLinesAreShown) {
    enum Input { JUMP, STATISTICS, TAP };
    const struct {
        Input input;
        int state;
        bool bCloses;
    } rows[] = {{JUMP, GameController::STATE_STATISTICS, true},
                {STATISTICS, GameController::STATE_STATISTICS, true},
                {TAP, GameController::STATE_STATISTICS, true},
                {JUMP, GameController::STATE_LEVEL_OVER, false}};
    for (const auto& row : rows) {
        start(flowLevel());
        // Clearing the flag after start() is early enough, as start() runs no step().
        bCountsSet = false;
        playToState(row.state);
        if (row.input == TAP) {
            // Touch coordinates are hundredths of a pixel, so this is the point 400, 240.
            game->input().onTouchDown(40000, 24000, 1);
            step();
            game->input().onTouchUp(40000, 24000, 1);
        } else {
            // Jump is bound as FIRE and the statistics key as ALTFIRE; the primary key of the
            // binding is the one pressed.
            const auto binding = row.input == JUMP ? GameConfiguration::FIRE : GameConfiguration::ALTFIRE;
            const int key = configuration().keyBindings[binding].primary;
            platform::injectKeyboardKey(static_cast<uint8_t>(key), true);
            step();
            platform::injectKeyboardKey(static_cast<uint8_t>(key), false);
        }
        EXPECT_EQ(controller().state == GameController::STATE_CURTAIN, row.bCloses)
            << row.input << " " << row.state;
        // The key or finger was released after the last frame, so this frame is the one that takes
        // the release in.
        step();
    }
}

TEST_F(LevelFlowTest, ALevelEndedFromThePauseMenuRecordsNothing) {
    // Both codes use level 6, so the second pass would also show a record left by the first.
    for (int32_t code : {int32_t{LEVEL_RESTART}, int32_t{LEVEL_QUIT}}) {
        profile().currentLevel = 6;
        bCountsSet = false;
        start(flowLevel());
        {
            RoleScope scope(&server(), nullptr);
            controller().gotoState(GameController::STATE_PLAYING, 0.0);
        }
        step();
        server().resultCode = code;
        // step() notes the code as the result, so leave() below doesn't replace it with LEVEL_QUIT
        // and runs one frame.
        step();
        EXPECT_TRUE(runner->bFinished) << code;
        leave();
        EXPECT_EQ(profile().levels[6].totalScore, 0) << code;
        EXPECT_EQ(configuration().highScores[6].digestState(HIGHSCORE_SIGN_CONSTANT),
                  HIGHSCOREENTRY::DigestState::ZERO)
            << code;
    }
}

} // namespace
