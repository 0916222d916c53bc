/*
 * Drives one line of the level statistics through its states and checks text, sounds, badges and
 * places at chosen moments. A line waits out its delay, shows its label, counts its points up,
 * awards its badges and glides into its row, with ticks as the sole driver. The tests advance it
 * with runTo, which must be called in the order of the states because a line does not go back.
 */
#include "level/StatsLine.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "support/LevelOverlayStage.h"
#include "support/SoundLog.h"
#include "text/TextLabel.h"

namespace {

// A power of two, so sums of steps are exact in binary and the times can be compared without
// drift.
constexpr double STATS_STEP = 1.0 / 32;

class StatsLineTest : public LevelOverlayTest {
  protected:
    void SetUp() override {
        LevelOverlayTest::SetUp();
        // The finished lines are compared with frames 1 and 2 of these skins, so three frames of
        // each have to exist.
        ensureFrames(u"statsStar", 3);
        ensureFrames(u"statsTrophy", 3);
    }

    // Ticks until the line is in the state with that much time in it.
    static void runTo(StatsLine& line, int state, double timeInState) {
        // The limit of 1000 steps, a little over 31 seconds, ends the loop if the state is never
        // reached; the assertions below then report it. Asking for time 0 stops on the tick that
        // enters the state, which works because timeInState restarts at 0 there.
        for (int i = 0; i < 1000 && !(line.state == state && line.timeInState >= timeInState - 1e-9); ++i) {
            line.tick(0, STATS_STEP);
        }
        ASSERT_EQ(line.state, state);
        ASSERT_DOUBLE_EQ(line.timeInState, timeInState);
    }
};

} // namespace

TEST_F(StatsLineTest, ALineCountsUpAwardsBothBadgesAndGlidesIntoItsRow) {
    SoundLog sounds;
    // Points are in tenths of a percent, so 500 ends as 50.0%. With a delay of 0 the label is
    // attached by the constructor, without waiting for a tick.
    StatsLine line(500, V3(0, 160, 0), 0xFFFF8000u, -2, true, true, false, u"Presents", u"10/10", 0);
    EXPECT_EQ(line.state, StatsLine::STATE_SHOWN);
    EXPECT_DOUBLE_EQ(line.duration, 2.0);
    EXPECT_EQ(line.label->parent, &line);
    runTo(line, StatsLine::STATE_COUNTING, 0.25);
    EXPECT_EQ(line.pointsText->text, u"+37.5%");
    runTo(line, StatsLine::STATE_BADGES, 0);
    EXPECT_EQ(line.pointsText->text, u"+50.0%");
    EXPECT_GT(sounds.count(u"statCounter"), 0);
    EXPECT_EQ(line.star->position, V3(-100, -150, 0));
    EXPECT_EQ(line.trophy->position, V3(100, -150, 0));
    EXPECT_EQ(line.star->color, 0xFFFF8000u);
    runTo(line, StatsLine::STATE_GLIDING, 0.5);
    EXPECT_EQ(line.label->position, V3(-297.5f, 107.5f, 0));
    EXPECT_FLOAT_EQ(line.label->scale.x, 0.625f);
    EXPECT_FLOAT_EQ(line.star->scale.x, 0.4375f);
    runTo(line, StatsLine::STATE_GLIDING, 1.0);
    // During the glide the badges are scaled, 0.4375 halfway for the star. At the end another
    // frame of the skin takes over at scale 1, so skin and scale have to change together.
    EXPECT_EQ(line.star->pSkin, FIND_RESOURCE(Skin, u"statsStar:2"));
    EXPECT_EQ(line.trophy->pSkin, FIND_RESOURCE(Skin, u"statsTrophy:2"));
    EXPECT_EQ(line.star->scale.x, 1.0f);
    EXPECT_EQ(line.star->position, V3(250, 160, 0));
    EXPECT_EQ(line.trophy->position, V3(280, 160, 0));
}

TEST_F(StatsLineTest, TheTotalLineKeepsItsTextSizeAndEndsWithLargerBadges) {
    StatsLine line(825, V3(0, -120, 0), 0xFFFFFFFFu, 4, true, true, true, u"Total", u"", 0);
    runTo(line, StatsLine::STATE_GLIDING, 0.5);
    EXPECT_FLOAT_EQ(line.label->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(line.trophy->scale.x, 0.5125f);
    // The total is written without the plus sign that the other lines carry.
    EXPECT_EQ(line.pointsText->text, u"82.5%");
    runTo(line, StatsLine::STATE_GLIDING, 1.0);
    EXPECT_EQ(line.trophy->pSkin, FIND_RESOURCE(Skin, u"statsTrophy:1"));
    EXPECT_EQ(line.trophy->position, V3(293, -120, 0));
}

TEST_F(StatsLineTest, NothingShowsBeforeItsDelayAndAPartOfZeroKeepsItsPointsEmpty) {
    SoundLog sounds;
    StatsLine line(0, V3(0, 125, 0), 0xFFFF0000u, -1, false, false, false, u"Extra presents", u"0/2", 1.0);
    // While the delay of 1.0 runs the label exists but has no parent, so it is not part of the
    // line yet.
    EXPECT_EQ(line.label->parent, nullptr);
    EXPECT_DOUBLE_EQ(line.duration, 1.0);
    runTo(line, StatsLine::STATE_SHOWN, 0);
    EXPECT_EQ(line.label->parent, &line);
    runTo(line, StatsLine::STATE_GLIDING, 0.5);
    EXPECT_EQ(line.pointsText->text, u"");
    EXPECT_EQ(sounds.count(u"statCounter"), 0);
    EXPECT_EQ(line.star, nullptr);
    EXPECT_EQ(line.trophy, nullptr);
}
