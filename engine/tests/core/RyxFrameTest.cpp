/*
 * Drives Ryx::frame by hand and checks what one frame does in each engine mode: when the root
 * context ticks and renders, when the frame counts, and how the timer paces it. A ModeProbe as
 * root records the mode steps and calls. The tests change window focus, the device's cooperative
 * level or the clocks between frames, and the next frame has to notice. A frame that changes the
 * mode neither ticks nor renders, so the expected counts depend on the exact number of frames run.
 */
#include "core/Console.h"
#include "core/Context.h"
#include "core/TimeKeeper.h"
#include "input/RyxInput.h"
#include "object/EventDispatcher.h"
#include "support/GraphicsTestSupport.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/ResultCodes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every mode step it is told about and every tick it gets.
class ModeProbe : public Context {
public:
    void onRYXmodeChange(int oldMode, int newMode) override {
        // Steps are kept as numbers: in the expectations below 3 is MODE_OK, 2 is MODE_PAUSED and
        // 1 is MODE_FROZEN.
        steps.push_back(std::to_string(oldMode) + ">" + std::to_string(newMode));
    }
    void tickContents(double, double) override { ++ticks; }
    void renderContents() override { ++renders; }

    std::vector<std::string> steps;
    int ticks = 0;
    int renders = 0;
};

class RyxFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.engine->pEventDispatcher = std::make_unique<EventDispatcher>();
        test.engine->pRyxInput = std::make_unique<RyxInput>();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp, while the engine itself still exists.
        test.engine->pRyxInput.reset();
        test.engine->pEventDispatcher.reset();
    }
    Ryx& engine() { return *test.engine; }
    void frame() { engine().frame(&root); }

    GraphicsTestEngine test;
    ModeProbe root;
};

TEST_F(RyxFrameTest, FocusLossPausesAndPausedFramesRenderWithoutTicking) {
    frame();
    EXPECT_EQ(root.ticks, 1);
    EXPECT_EQ(root.renders, 1);
    engine().bWindowFocus = false;
    frame();
    EXPECT_EQ(engine().ryxMode, MODE_PAUSED);
    EXPECT_EQ(root.renders, 1) << "the frame that changes the mode ends at once";
    frame();
    EXPECT_EQ(root.ticks, 1);
    EXPECT_EQ(root.renders, 2);
    // Three frames have run, but only the first ticked. The mode change and the render-only frame
    // leave the counter alone.
    EXPECT_EQ(engine().frameCounter, 1);

    // With this flag a paused frame ticks, renders and counts like a normal one.
    engine().bTickWhilePaused = true;
    frame();
    EXPECT_EQ(root.ticks, 2);
    EXPECT_EQ(engine().frameCounter, 2);

    engine().bWindowFocus = true;
    frame();
    EXPECT_EQ(engine().ryxMode, MODE_OK);
    // The third render came from the ticking paused frame; the frame that resumes adds none.
    EXPECT_EQ(root.renders, 3);
    EXPECT_EQ(root.steps, (std::vector<std::string>{"3>2", "2>3"}));
}

// On a hand-driven clock: a frame that only renders waits for the frame timer as well, and after the
// pause the pacing restarts in the engine time the end of the discarded stretch took back.
TEST_F(RyxFrameTest, PausedFramesWaitForTheFrameTimerAndTheWaitsAfterThePauseStayShort) {
    // The clocks and the time keeper over them, put back whatever the outcome.
    struct HandDrivenClock {
        explicit HandDrivenClock(Ryx& engine) : engine(engine) {
            platform::setCounterSource([this] { return static_cast<int64_t>(seconds * 1'000'000); }, 1'000'000);
            platform::setMillisecondSource([this] { return static_cast<uint32_t>(seconds * 1000); });
            // The keeper is built after the sources are set, so that its starting point comes from
            // the hand-driven clock. The destructor does the same in reverse, or the engine would
            // compare real time with a start taken from this one.
            engine.pTimeKeeper = std::make_unique<TimeKeeper>();
        }
        ~HandDrivenClock() {
            platform::setCounterSource(nullptr, 0);
            platform::setMillisecondSource(nullptr);
            engine.pTimeKeeper = std::make_unique<TimeKeeper>();
        }
        Ryx& engine;
        double seconds = 1.0;
    } clock(engine());
    double& seconds = clock.seconds;
    engine().timer.start(0.01);
    frame();
    engine().bWindowFocus = false;
    frame();
    ASSERT_EQ(engine().ryxMode, MODE_PAUSED);
    // The 10 ms period is long over by now, so the wait can end at once although the clock does
    // not move during the frame.
    seconds = 3.0;
    const double before = engine().timer.tickStart;
    frame();
    EXPECT_EQ(root.ticks, 1);
    // Waiting sets tickStart to the current engine time, so equality shows that the render-only
    // frame went through the timer.
    EXPECT_DOUBLE_EQ(engine().timer.tickStart, engine().pTimeKeeper->getTime())
        << "the paused frame did not wait for the timer";
    EXPECT_EQ(engine().timer.prevTickStart, before);

    engine().bWindowFocus = true;
    seconds = 3.5;
    // Only the mode changes here, and the paused time is discarded. The tick start taken at 3.0
    // now lies about two seconds ahead of engine time; a wait based on it could not end on this
    // stopped clock.
    frame();
    ASSERT_EQ(engine().ryxMode, MODE_OK);
    frame();
    EXPECT_EQ(root.ticks, 2);
    // A tick start left over from the pause would make this difference negative, and a pause
    // counted in would make it far longer than the period.
    EXPECT_GE(engine().getFrameDelta(), 0.0);
    EXPECT_LE(engine().getFrameDelta(), 0.01);
    EXPECT_EQ(test.logText().find("timed out"), std::string::npos);
}

TEST_F(RyxFrameTest, LostDeviceFreezesUntilItCanBeRestored) {
    platform::Direct3DDevice& device = test.device();
    device.simulateCooperativeLevel(D3DERR_DEVICELOST);
    frame();
    EXPECT_EQ(engine().ryxMode, MODE_FROZEN);
    // The way down takes both steps in a single frame, passing through paused, and that frame does
    // not render.
    EXPECT_EQ(root.steps, (std::vector<std::string>{"3>2", "2>1"}));
    EXPECT_EQ(root.renders, 0);

    device.simulateCooperativeLevel(D3DERR_DEVICENOTRESET);
    // The way up takes one step per frame: frozen to paused, then paused to OK. Only the third
    // frame ticks and renders again.
    frame();
    EXPECT_EQ(engine().ryxMode, MODE_PAUSED);
    frame();
    EXPECT_EQ(engine().ryxMode, MODE_OK);
    EXPECT_EQ(root.steps, (std::vector<std::string>{"3>2", "2>1", "1>2", "2>3"}));
    frame();
    EXPECT_EQ(root.ticks, 1);
    EXPECT_EQ(root.renders, 1);
}

TEST_F(RyxFrameTest, ModeRequestsDuringShutdownAreIgnored) {
    engine().bShuttingDown = true;
    engine().changeRYXmode(MODE_FROZEN);
    EXPECT_EQ(engine().ryxMode, MODE_OK);
    EXPECT_NE(test.logText().find("Shutdown in progress -- ignoring."), std::string::npos);
    // The flag is cleared so that the fixture takes down an engine in its usual state.
    engine().bShuttingDown = false;
}

TEST_F(RyxFrameTest, FrameWithoutRootStillCountsAndPresents) {
    engine().frame(nullptr);
    engine().frame(nullptr);
    EXPECT_EQ(engine().frameCounter, 2);
    EXPECT_GT(engine().fps, 0);
}

TEST_F(RyxFrameTest, ConsoleTicksWithoutARootAndTheFrameTimesFollowTheSteps) {
    engine().pConsole = std::make_unique<Console>();
    engine().pConsole->bVisible = true;
    // One typed character must reach the console once. If it outlived the frame, the next frame
    // would enter it again.
    engine().pRyxInput->typedCharacter = u'a';
    engine().frame(nullptr);
    EXPECT_EQ(engine().pConsole->inputLine, u"a");
    EXPECT_EQ(engine().pRyxInput->typedCharacter, 0) << "cleared at the end of the frame";
    const FrameTimestamps& t = engine().frameTimes;
    // Listed in the order in which a frame passes its steps, so a sorted list means that no time
    // stamp is stale or taken too early.
    const std::vector<double> steps{t.tickStart,  t.frameStart, t.eventsEnd,  t.consoleEnd,
                                    t.renderEnd,  t.sceneEnd,   t.presentEnd, t.waitEnd};
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // Equal values count as sorted too, so this rules out time stamps that were never set.
    EXPECT_GT(t.waitEnd, t.tickStart);
    EXPECT_GE(engine().possibleFps, engine().fps) << "the work is part of the frame";
    engine().pConsole.reset();
}

}  // namespace
