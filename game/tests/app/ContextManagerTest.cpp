/*
 * Drives the screen stack frame by frame and checks which screens are activated, covered, finished
 * and asked about. RecordingScreen writes its calls into one journal shared by all screens of a
 * test, so the journal shows their order across screens. The fixture starts the engine shell, puts
 * in a fresh ContextManager and lets frame set the held keys before each tick. Pushes and finished
 * flags take effect in a tick, so a test runs a frame before it looks at the result.
 */
#include "app/ContextManager.h"
#include "menus/ContextMessageBox.h"
#include "menus/MenuButton.h"
#include "menus/RadialFader.h"
#include "support/ShellTestEngine.h"
#include "support/TestKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A screen that writes what happens to it into a shared journal and can run a step in its tick.
class RecordingScreen : public Context {
  public:
    // Keeps a reference to the journal and not a copy, so the entries of several screens stand in
    // the order in which they happened.
    RecordingScreen(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    void onActivate(bool bFirst) override {
        journal.push_back(name + " on(" + (bFirst ? "first" : "again") + ")");
    }
    void onDeactivate(bool bFinal) override {
        journal.push_back(name + " off(" + (bFinal ? "final" : "covered") + ")");
    }
    void tickContents(double time, double dt) override {
        journal.push_back(name + " tick");
        // The step runs once, after the tick is noted and before the base class ticks. It is
        // cleared only after it has run, so a new step set from inside it would be lost.
        if (onTick) {
            onTick();
            onTick = nullptr;
        }
        Context::tickContents(time, dt);
    }

    std::string name;
    std::vector<std::string>& journal;
    std::function<void()> onTick;
};

class ContextManagerTest : public ::testing::Test {
  protected:
    // The loader has to finish first. The new manager then takes the place of the current one, so
    // each test begins with a stack that has seen no screens.
    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
    }

    // The screens the stack let go of without deleting them (finished, not deleted when finished) are
    // the test's to delete; the stack deletes those it still holds.
    ~ContextManagerTest() override {
        for (RecordingScreen* made : screens) {
            if (!made->parent) {
                made->destroy();
            }
        }
    }

    // Each screen made is also remembered here, so the destructor can find those that have no
    // parent at the end.
    RecordingScreen* screen(const std::string& name) {
        return screens.emplace_back(new RecordingScreen(name, journal));
    }
    ContextManager& stack() { return shell.stack(); }

    // One frame with the keys held: each is hit in the first frame it is held.
    void frame(const std::set<int>& keys = {}) {
        shell.advance();
        RyxInput& input = shell.input();
        for (int code : {KEY_ESCAPE, KEY_SPACE}) {
            // Both key states are overwritten for the two keys the tests use. Holding Escape in
            // two frames running gives down and not down before, which is a hit, and then down in
            // both, which is none.
            input.keys[code] = keys.contains(code) ? RyxInput::DOWN_BIT : 0;
            input.previousKeys[code] = heldBefore.contains(code) ? RyxInput::DOWN_BIT : 0;
        }
        heldBefore = keys;
        stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
    }

    // Empties the journal as it returns it, so each check sees only what happened since the last
    // one.
    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }

    ShellTestEngine shell;
    std::vector<std::string> journal;
    std::set<int> heldBefore;
    std::vector<RecordingScreen*> screens;
};

TEST_F(ContextManagerTest, ActivatesOnlyTheLastOfTwoPushedInOneFrame) {
    RecordingScreen* a = screen("a");
    stack().pushContext(a);
    frame();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"a on(first)", "a tick"}));
    RecordingScreen* c = screen("c");
    stack().pushContext(screen("b"));
    stack().pushContext(c);
    frame();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"a off(covered)", "c on(first)", "c tick"}));
    // b was covered by c before it was ever active, so it has no entry so far, and its activation
    // now still counts as the first.
    c->bFinished = true;
    frame();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"c off(final)", "b on(first)", "b tick"}));
}

TEST_F(ContextManagerTest, AScreenThatFinishesAndPushesAGoesWithItsSuccessor) {
    RecordingScreen* a = screen("a");
    RecordingScreen* b = screen("b");
    RecordingScreen* c = screen("c");
    stack().pushContext(a);
    stack().pushContext(b);
    frame();
    b->onTick = [&] {
        // b is finished but already has c on top of it, so it stays in the stack as c's
        // predecessor. It leaves only when c does, and both go in one frame.
        b->bFinished = true;
        stack().pushContext(c);
    };
    frame();
    frame();
    EXPECT_EQ(stack().topScreen(), c);
    EXPECT_EQ(c->prev, b);
    takeJournal();
    c->bFinished = true;
    frame();
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"c off(final)", "b off(final)", "a on(first)", "a tick"}));
    EXPECT_EQ(stack().topScreen(), a);
}

TEST_F(ContextManagerTest, PoppingTheLastScreenQuitsInThatTickWithoutTickingTheLayers) {
    RecordingScreen* a = screen("a");
    stack().pushContext(a);
    frame();
    // With a target of 1, a tick of the fader would move its value away from 0. The value still
    // being 0 shows that the layers were not ticked after the quit.
    stack().pRadialFader->target = 1.0f;
    a->bFinished = true;
    frame();
    EXPECT_TRUE(stack().bQuit);
    EXPECT_EQ(stack().pRadialFader->value, 0.0f);
}

TEST_F(ContextManagerTest, EscapeFinishesTheTopOrAsksOnceWhetherToQuit) {
    RecordingScreen* closing = screen("closing");
    stack().pushContext(closing);
    frame();
    frame({KEY_ESCAPE});
    EXPECT_TRUE(closing->bFinished);

    RecordingScreen* below = screen("below");
    RecordingScreen* asking = screen("asking");
    asking->bConfirmEscape = true;
    stack().pushContext(below);
    stack().pushContext(asking);
    frame();
    // The key stays down for three frames, but only the first is a hit. A second question would
    // have the first box below it and not the asking screen.
    frame({KEY_ESCAPE});
    frame({KEY_ESCAPE});
    frame({KEY_ESCAPE});
    auto* box = dynamic_cast<ContextMessageBox*>(stack().topScreen());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->prev, asking);
    EXPECT_EQ(box->question, u"Are you sure?");
    EXPECT_EQ(box->firstButton->caption, u"Yes");
    EXPECT_EQ(box->secondButton->caption, u"No");
    EXPECT_EQ(stack().quitAnswer, -1);

    // Stands for a click on Yes. This frame passes the answer on and sets it back to -1, while the
    // asking screen is only marked as finished and leaves the stack in the next frame.
    box->firstButton->bClicked = true;
    frame();
    EXPECT_TRUE(asking->bFinished);
    EXPECT_EQ(stack().quitAnswer, -1);
    takeJournal();
    frame();
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"asking off(final)", "below on(first)", "below tick"}));
}

TEST_F(ContextManagerTest, EscapeOnTheQuestionClosesOnlyTheQuestion) {
    RecordingScreen* asking = screen("asking");
    asking->bConfirmEscape = true;
    stack().pushContext(asking);
    frame();
    frame({KEY_ESCAPE});
    // A frame without keys lets go of Escape. Without it the next press would count as still held
    // and could not close the question.
    frame();
    ASSERT_NE(dynamic_cast<ContextMessageBox*>(stack().topScreen()), nullptr);
    frame({KEY_ESCAPE});
    frame();
    EXPECT_EQ(stack().topScreen(), asking);
    EXPECT_FALSE(asking->bFinished);
    EXPECT_EQ(stack().quitAnswer, -1);
}

// The asker pushed a screen in the tick it asked: the answer finishes the asker, not the screen
// between it and the question.
TEST_F(ContextManagerTest, TheQuitAnswerFinishesTheScreenThatAsked) {
    RecordingScreen* asking = screen("asking");
    RecordingScreen* pushed = screen("pushed");
    asking->bConfirmEscape = true;
    stack().pushContext(asking);
    frame();
    // The push comes from the screen's own tick in the frame of the Escape hit, which puts the
    // pushed screen between the asker and the question.
    asking->onTick = [&] { stack().pushContext(pushed); };
    frame({KEY_ESCAPE});
    auto* box = dynamic_cast<ContextMessageBox*>(stack().topScreen());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->prev, pushed);
    frame();
    box->firstButton->bClicked = true;
    frame();
    EXPECT_TRUE(asking->bFinished);
    EXPECT_FALSE(pushed->bFinished);
    frame();
    EXPECT_EQ(stack().topScreen(), pushed);
}

TEST_F(ContextManagerTest, FireClosesOnlyWhenPressedInTheFrame) {
    RecordingScreen* first = screen("first");
    stack().pushContext(first);
    frame();
    RecordingScreen* closable = screen("closable");
    closable->bFinishOnAnyInput = true;
    frame({KEY_SPACE});
    stack().pushContext(closable);
    // Space was already down before the screen was pushed, so these two frames hold no new press.
    // Only letting go and pressing again closes it.
    frame({KEY_SPACE});
    frame({KEY_SPACE});
    EXPECT_FALSE(closable->bFinished);
    frame();
    frame({KEY_SPACE});
    EXPECT_TRUE(closable->bFinished);

    RecordingScreen* kept = screen("kept");
    kept->bFinishOnAnyInput = true;
    // With this off, neither key closes the screen, although both are hit in the same frame and
    // any input would otherwise finish it.
    kept->bEscapeFinishes = false;
    stack().pushContext(kept);
    frame();
    frame({KEY_SPACE, KEY_ESCAPE});
    EXPECT_FALSE(kept->bFinished);
}

TEST_F(ContextManagerTest, TheFrameRateIsRefreshedAtMostEveryEighthOfASecond) {
    global->configuration.bShowFps = true;
    stack().pushContext(screen("a"));
    frame();
    std::vector<double> changes;
    float last = -1;
    for (int i = 0; i < 40; ++i) {
        // The engine's rate changes in each step, so each refresh of the shown rate can be seen as
        // a new value.
        shell.engine().fps = 100.0 + i;
        shell.seconds += 1.0 / 50.0;
        stack().renderWrapper();
        if (stack().fps != last) {
            last = stack().fps;
            changes.push_back(shell.seconds);
        }
    }
    ASSERT_GE(changes.size(), 5u);
    for (size_t i = 1; i < changes.size(); ++i) {
        // Frames are 0.02 seconds apart, so the first one at or after 0.125 seconds is the
        // seventh, at 0.14. A gap may thus be up to one frame longer than the interval, and 1e-9
        // allows for rounding.
        EXPECT_GE(changes[i] - changes[i - 1], 0.125 - 1e-9) << i;
        EXPECT_LE(changes[i] - changes[i - 1], 0.125 + 0.02 + 1e-9) << i;
    }
    EXPECT_EQ(stack().frameRateText(), formatString(u"%.1lf", static_cast<double>(last)));
}

} // namespace
