/*
 * Checks how a Context runs its clock, camera and children. A tick takes its step from the
 * engine's frame timer, not from its arguments, bounds and scales it, and hands the resulting time
 * on; recorders write down what they were given and which context was current. Other tests map
 * points between screen, world and other contexts through the cameras, draw on an offscreen
 * device, and look up the context an object belongs to. The coordinates rest on a screen of 800 by
 * 480 units.
 */
#include "core/Context.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "support/FatalErrorCapture.h"
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down what it sees when it ticks and renders.
class Recorder : public RyxBase {
  public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, const char* label = "")
        : journal(journal), label(label) {}
    void tick(double time, double dt) override {
        tickedContext = ryx->pCurrentContext;
        lastTime = time;
        lastStep = dt;
        ++ticks;
        note("tick");
    }
    void render() override {
        renderedContext = ryx->pCurrentContext;
        note("render");
    }
    void note(const char* what) {
        if (journal) {
            journal->push_back(std::string(label) + " " + what);
        }
    }

    std::vector<std::string>* journal;
    const char* label;
    Context* tickedContext = nullptr;
    Context* renderedContext = nullptr;
    // A clock that stands still reports 0, so -1 tells a recorder that was not ticked from one
    // ticked with an empty step.
    double lastTime = -1;
    double lastStep = -1;
    int ticks = 0;
};

void expectNear(const V3& actual, const V3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

// Keeps the real camera tick but replaces the update with a journal entry, so that the order of
// both around the children can be compared.
class JournalCamera : public Camera {
  public:
    explicit JournalCamera(std::vector<std::string>* journal) : journal(journal) {}
    void tick(double time, double dt) override {
        Camera::tick(time, dt);
        journal->push_back("camera tick");
    }
    void updateCamera(double, double) override { journal->push_back("camera update"); }
    std::vector<std::string>* journal;
};

class ContextClock : public ::testing::Test {
  protected:
    // The frame timer's last step.
    void setFrameStep(double step) {
        // Context::tick uses the difference of these two, so a negative step can be set as well.
        engine->timer.prevTickStart = 0.0;
        engine->timer.tickStart = step;
    }

    // Declared before the engine and so destroyed after it, which keeps the folder in place as
    // long as the engine may refer to files in it.
    TemporaryFolder folder;
    HeadlessRyx engine;
};

TEST_F(ContextClock, StepIsClampedToTheLongestFrameAndScaled) {
    Context context;
    // 0.1 is cut to the longest frame of 1/30. The next step, 0.01, is below that limit and is
    // halved by the time scale to 0.005. The arguments 123 and 5 leave no trace.
    setFrameStep(0.1);
    context.tick(123.0, 5.0);
    EXPECT_DOUBLE_EQ(context.frameTime, 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(context.time, 1.0 / 30.0);
    context.timeScale = 0.5;
    setFrameStep(0.01);
    context.tick(0, 0);
    EXPECT_DOUBLE_EQ(context.frameTime, 0.005);
    EXPECT_DOUBLE_EQ(context.time, 1.0 / 30.0 + 0.005);
}

TEST_F(ContextClock, StoppedClockStillTicksTheChildren) {
    Context context;
    auto* child = new Recorder;
    context.addChild(child);
    context.timeScale = 0;
    setFrameStep(0.02);
    context.tick(0, 0);
    context.tick(0, 0);
    EXPECT_EQ(context.time, 0.0);
    EXPECT_EQ(context.frameTime, 0.0);
    EXPECT_EQ(child->ticks, 2);
    EXPECT_EQ(child->lastStep, 0.0);
}

TEST_F(ContextClock, StepRunningBackwardsCountsAsNone) {
    Context context;
    setFrameStep(-0.5);
    context.tick(0, 0);
    EXPECT_EQ(context.time, 0.0);
}

TEST_F(ContextClock, FinishesOnlyOnceTheTimeExceedsTheDuration) {
    // Raised so that steps of 0.5 are not cut to 1/30. Four of them add up to exactly 2.0, which
    // is not yet past the duration; the fifth finishes the context.
    engine->maxFrameTime = 1.0;
    Context context;
    context.duration = 2.0;
    setFrameStep(0.5);
    for (int i = 0; i < 4; ++i) {
        context.tick(0, 0);
    }
    EXPECT_DOUBLE_EQ(context.time, 2.0);
    EXPECT_FALSE(context.bFinished);
    context.tick(0, 0);
    EXPECT_TRUE(context.bFinished);

    // The duration keeps its default, which sets no end even after 100 steps of 0.5, or 50
    // seconds.
    Context endless;
    for (int i = 0; i < 100; ++i) {
        endless.tick(0, 0);
    }
    EXPECT_FALSE(endless.bFinished);
}

TEST_F(ContextClock, HooksSeeTheClockBeforeAndAfterTheTick) {
    Context context;
    Recorder before;
    Recorder after;
    context.pPreHook = &before;
    context.pPostHook = &after;
    setFrameStep(0.02);
    context.tick(0, 0);
    context.tick(0, 0);
    // On the second tick the pre-hook still sees the time of the first, 0.02, and the post-hook
    // the advanced 0.04. Both run outside the context, so it is not the current one for them.
    EXPECT_DOUBLE_EQ(before.lastTime, 0.02);
    EXPECT_DOUBLE_EQ(after.lastTime, 0.04);
    EXPECT_DOUBLE_EQ(after.lastStep, 0.02);
    EXPECT_EQ(before.tickedContext, nullptr);
    EXPECT_EQ(after.tickedContext, nullptr);
}

TEST_F(ContextClock, CameraTicksBeforeTheContentsAndUpdatesAfterThem) {
    std::vector<std::string> journal;
    Context context;
    context.pCamera = std::make_unique<JournalCamera>(&journal);
    context.addChild(new Recorder(&journal, "child"));
    context.tick(0, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"camera tick", "child tick", "camera update"}));
}

TEST_F(ContextClock, ContextWithoutCameraStillTicksAndRendersItsContents) {
    Context context;
    context.pCamera.reset();
    context.mousePosition = V3(1, 2, 3);
    auto* child = new Recorder;
    context.addChild(child);
    context.tick(0, 0);
    context.render();
    EXPECT_EQ(child->ticks, 1);
    EXPECT_EQ(child->renderedContext, &context);
    // Without a camera there is no mapping from screen to world, so the last position stays.
    EXPECT_EQ(context.mousePosition, V3(1, 2, 3));
}

TEST_F(ContextClock, CurrentContextIsRestoredAfterNestedTicksAndRenders) {
    Context outer;
    Context before;
    engine->pCurrentContext = &before;
    auto* inner = new Context;
    outer.addChild(inner);
    auto* innerChild = new Recorder;
    inner->addChild(innerChild);
    auto* outerChild = new Recorder;
    // Added after inner, so it comes after it: if inner did not put outer back as the current
    // context, this child would record the wrong one.
    outer.addChild(outerChild);
    outer.tickWrapper(0, 0);
    EXPECT_EQ(innerChild->tickedContext, inner);
    EXPECT_EQ(outerChild->tickedContext, &outer);
    EXPECT_EQ(engine->pCurrentContext, &before);
    outer.renderWrapper();
    EXPECT_EQ(innerChild->renderedContext, inner);
    EXPECT_EQ(outerChild->renderedContext, &outer);
    EXPECT_EQ(engine->pCurrentContext, &before);
    // before is a local and the engine outlives it, so the pointer must not stay behind.
    engine->pCurrentContext = nullptr;
}

TEST_F(ContextClock, ScreenAndWorldMeetThroughTheCamera) {
    Context context;
    expectNear(context.screenToWorld(0, 0, 0), V3(-400, -240, 0));
    expectNear(context.screenToWorld(800, 480, 0), V3(400, 240, 0));
    // Twice as far away as the default, so the view covers twice the world: the corner lies at 100
    // + 2 * 400 = 900 and 50 + 2 * 240 = 530.
    context.pCamera->eye = V3(100, 50, -800);
    expectNear(context.screenToWorld(400, 240, 0), V3(100, 50, 0));
    expectNear(context.screenToWorld(800, 480, 0), V3(900, 530, 0));
    expectNear(context.worldToScreen(900, 530, 0), V3(800, 480, 0));
    // Off the look-at plane the centre of the screen still lies on the camera's axis.
    expectNear(context.screenToWorld(400, 240, 800), V3(100, 50, 800));
}

TEST_F(ContextClock, PointerIsFollowedInTheContextsWorldAtDepthZero) {
    ByteBuffer text;
    engine->pConfig = std::make_unique<MemoryIniFile>(text);
    engine->pConfig->fileName = folder.wideFile("FVL.cfg");
    engine->pRyxInput = std::make_unique<RyxInput>();
    Context context;
    context.pCamera->eye = V3(100, 0, -800);
    engine->pRyxInput->pointer = V3(400, 240, 0);
    context.tick(0, 0);
    expectNear(context.mousePosition, V3(100, 0, 0));
    // 10 units right and 10 down on the screen become 20 and -20 in this world, since the eye at
    // -800 doubles the scale.
    engine->pRyxInput->pointer = V3(410, 230, 0);
    context.tick(0, 0);
    expectNear(context.mousePosition, V3(120, -20, 0));
    expectNear(context.previousMousePosition, V3(100, 0, 0));
    expectNear(context.mouseDelta, V3(20, -20, 0));

    context.pCamera.reset();
    engine->pRyxInput->pointer = V3(0, 0, 0);
    context.tick(0, 0);
    expectNear(context.mousePosition, V3(120, -20, 0));
    engine->pRyxInput.reset();
}

TEST_F(ContextClock, ConvertsBetweenLayersThroughTheScreen) {
    Context near;
    Context far;
    far.pCamera->eye = V3(0, 0, -800);
    V3 out;
    // near's point (400, 240) is the screen corner (800, 480), which far places at (800, 480)
    // because it shows twice as much. On the way back, far's (-800, 0) is screen (0, 240) and
    // near's (-400, 0).
    far.convertFromContext(out, near, 400, 240, 0);
    expectNear(out, V3(800, 480, 0));
    near.convertFromContext(out, far, -800, 0, 0);
    expectNear(out, V3(-400, 0, 0));
    near.pCamera->eye.x = 50;
    // Source and target are the same context, so the point must come back as it was, even at a
    // depth other than 0.
    near.convertFromContext(out, near, 12, 34, 100);
    EXPECT_FLOAT_EQ(out.x, 12);
    EXPECT_FLOAT_EQ(out.y, 34);
    EXPECT_EQ(out.z, 100);
}

TEST(ContextOnDevice, ClearStaysInsideTheLetterboxAndTheViewIsKept) {
    GraphicsTestEngine test(windowedConfig(200));
    test.useBackBufferAsIfFullScreen(1024, 768);
    RyxGraphics& graphics = test.graphics();
    graphics.clear();
    D3DXMATRIX marker;
    D3DXMatrixTranslation(&marker, 7, 8, 9);
    // A recognisable view matrix, which shows below whether render put the old view back.
    test.device().setTransform(D3DTS_VIEW, marker);

    Context context;
    context.clearColour = 0xFF00FF00;
    context.render();
    const std::vector<uint32_t> pixels = test.readPixels();
    // 800 by 480 scaled to a width of 1024 is 614.4 high, which leaves 76.8 of the 768 rows above
    // and below. The picture therefore covers rows 77 to 690.
    EXPECT_TRUE(colorNear(pixels[76 * 1024 + 10], 0xFF000000));
    EXPECT_TRUE(colorNear(pixels[77 * 1024 + 10], 0xFF00FF00));
    EXPECT_TRUE(colorNear(pixels[690 * 1024 + 1000], 0xFF00FF00));
    EXPECT_TRUE(colorNear(pixels[691 * 1024 + 1000], 0xFF000000));
    D3DXMATRIX view;
    test.device().getTransform(D3DTS_VIEW, view);
    EXPECT_EQ(view._41, 7.0f);
    EXPECT_EQ(view._43, 9.0f);

    // A clear colour of 0 means no clear: the blue put there beforehand has to survive the render.
    context.clearColour = 0;
    test.device().clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    context.render();
    EXPECT_TRUE(colorNear(test.pixel(500, 300), 0xFF0000FF));
}

// Draws a filled rectangle in the world of whatever context renders it.
class Square : public RyxBase {
  public:
    void render() override { RectF{0, 10, 10, 0}.drawFilledRect(0xFFFF0000); }
};

TEST(ContextOnDevice, ContentsDrawThroughTheContextsCamera) {
    GraphicsTestEngine test(windowedConfig(800));
    test.graphics().clear();
    Context context;
    context.addChild(new Square);
    context.pCamera->eye.x = -100;
    context.pCamera->lookAt.x = -100;
    context.tick(0, 0);
    context.render();
    // World x 0 lies 100 pixels right of the centre.
    EXPECT_TRUE(colorNear(test.pixel(505, 235), 0xFFFF0000));
    // The square would cover this pixel, just right of the centre, if the camera's offset were
    // ignored.
    EXPECT_TRUE(colorNear(test.pixel(405, 235), 0xFF000000));
}

} // namespace

TEST(RyxBaseFindContext, NearestContextAncestorOrFatal) {
    HeadlessRyx engine;
    Context outer;
    auto* inner = static_cast<Context*>(outer.addChild(new Context));
    auto* leaf = inner->addChild(new RyxBase);
    EXPECT_EQ(leaf->findContext(), inner);
    // The search starts with the object itself, so a context finds itself and not its parent.
    EXPECT_EQ(inner->findContext(), inner);
    RyxBase loose;
    EXPECT_EQ(fatalTextOf([&] { loose.findContext(); })
                  .rfind(u"Error: Could not find any Context object.\n Function: RyxBase::findContext()", 0),
              0u);
}

TEST(RyxBaseFindContext, FollowsEveryMoveOfTheObjectOrItsAncestors) {
    HeadlessRyx engine;
    Context left;
    Context right;
    RyxBase* list = left.addChild(new RyxBase);
    RyxBase* leaf = list->addChild(new RyxBase);
    // Looking up between the moves matters: an answer remembered from before a move would come out
    // wrong at the next check.
    EXPECT_EQ(leaf->findContextOrNull(), &left);

    list->removeChild(leaf);
    EXPECT_EQ(leaf->findContextOrNull(), nullptr);
    right.addChild(leaf);
    EXPECT_EQ(leaf->findContextOrNull(), &right);
    right.removeChild(leaf);
    list->addChild(leaf);
    EXPECT_EQ(leaf->findContextOrNull(), &left);

    // list alone is moved, yet leaf below it has to follow.
    left.removeChild(list);
    EXPECT_EQ(leaf->findContextOrNull(), nullptr);
    right.addChild(list);
    EXPECT_EQ(leaf->findContextOrNull(), &right);

    auto* inner = new Context;
    right.removeChild(list);
    right.addChild(inner);
    inner->addChild(list);
    EXPECT_EQ(leaf->findContextOrNull(), inner);
    EXPECT_EQ(list->findContextOrNull(), inner);
    inner->removeChild(list);
    left.addChild(list);
    EXPECT_EQ(leaf->findContextOrNull(), &left);
    EXPECT_EQ(inner->findContextOrNull(), inner);
}
