/*
 * Checks the small pieces of the menu shell one at a time: the fader, the snowfall, the loader's
 * progress bar and the mouse pointer. Every test starts from a shell whose loader has run and a
 * new context manager. The fader, snow and progress bar are built directly and driven by explicit
 * time steps or setter calls, so their numbers can be worked out by hand. The pointer test instead
 * goes through whole shell frames, because it depends on input mode and on the context that was
 * pushed.
 */
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "menus/ContextMenu.h"
#include "menus/LoaderProgressItem.h"
#include "menus/MousePointer.h"
#include "menus/NavigableItem.h"
#include "menus/RadialFader.h"
#include "menus/SnowFall.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/ShellTestEngine.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

class ShellItemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a half-loaded shell.
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
    }
    ShellTestEngine shell;
};

TEST_F(ShellItemsTest, TheFaderMovesAUnitASecondWithoutOvershooting) {
    RadialFader fader;
    fader.target = 1.0f;
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) {
        // Steps of 0.125 add up exactly in binary: four give 0.5, and three back down leave 0.125.
        // The later steps of 0.3 and 2.0 are longer than the way left, so they must stop exactly
        // on the target.
        fader.tick(0, 0.125);
    }
    EXPECT_FLOAT_EQ(fader.value, 0.5f);
    fader.target = 0.0f;
    for (int i = 0; i < 3; ++i) {
        fader.tick(0, 0.125);
    }
    EXPECT_FLOAT_EQ(fader.value, 0.125f);
    fader.tick(0, 0.3);
    EXPECT_EQ(fader.value, 0.0f);
    fader.target = 1.0f;
    fader.tick(0, 2.0);
    EXPECT_EQ(fader.value, 1.0f);
}

TEST_F(ShellItemsTest, SnowHas128FlakesPerDensityFromFiveDrawsEach) {
    Camera camera;
    for (const auto& [density, count] : {std::pair{1.0f, 128}, {0.5f, 64}, {0.0f, 0}}) {
        SnowFall snow(&camera, 1.0f, density);
        EXPECT_EQ(snow.count, count);
        // A density of 0 gives no flakes, and ticking must still work then.
        snow.tick(0, 0.1);
    }
    seedRandomGenerator(77);
    std::vector<double> draws;
    for (int i = 0; i < 10; ++i) {
        draws.push_back(randomFraction());
    }
    // The same seed replays the ten fractions just recorded, so each flake field can be traced to
    // its own draw. Any extra draw, or a changed order of draws, in the snow's constructor breaks
    // the match.
    seedRandomGenerator(77);
    SnowFall snow(&camera, 2.0f, 1.0f);
    const float pi = std::numbers::pi_v<float>;
    for (int flake = 0; flake < 2; ++flake) {
        const SnowFlake& f = snow.flakes[flake];
        // Flake 0 uses draws 0 to 4 and flake 1 uses draws 5 to 9.
        const auto r = [&](int i) { return static_cast<float>(draws[static_cast<size_t>(flake * 5 + i)]); };
        EXPECT_FLOAT_EQ(f.phase, r(0) * 2 * pi);
        EXPECT_FLOAT_EQ(f.baseZ, -266.0f * r(1));
        EXPECT_FLOAT_EQ(f.baseY, -480.0f + 960.0f * r(2));
        EXPECT_FLOAT_EQ(f.baseX, -800.0f + 1600.0f * r(3));
        EXPECT_FLOAT_EQ(f.rotation.z, r(4) * pi / 2 - pi / 4);
        EXPECT_FLOAT_EQ(f.scale.x, 0.5f);
    }
}

TEST_F(ShellItemsTest, FlakesLeavingTheBoxComeBackOnTheOtherSide) {
    Camera camera;
    SnowFall snow(&camera, 1.0f, 0.5f);
    SnowFlake& low = snow.flakes[0];
    low.baseX = 100;
    low.baseY = -250;
    SnowFlake& left = snow.flakes[1];
    left.baseX = -410;
    left.baseY = 0;
    // With size 1 the box is 800 wide and 480 high. The flake at y -250 returns at -250 + 480 =
    // 230, and the one at x -410 at -410 + 800 = 390. A time step of 0 keeps falling out of the
    // sums.
    snow.tick(0, 0.0);
    EXPECT_FLOAT_EQ(low.baseY, 230.0f);
    EXPECT_FLOAT_EQ(low.baseX, 100.0f);
    EXPECT_FLOAT_EQ(left.baseX, 390.0f);
    camera.eye.x = 5000;
    snow.tick(0, 0.0);
    // One tick moves a flake by one box width at most, even when the camera has jumped much
    // further.
    EXPECT_FLOAT_EQ(left.baseX, 390.0f + 800.0f);
}

TEST_F(ShellItemsTest, TheProgressBarShowsTheBarFrameUpToTheProgress) {
    auto* texture = FIND_RESOURCE(Texture, u"gui-game-progressBar");
    const auto* barFrame = static_cast<const Quad*>(texture->skins[1]);
    LoaderProgressItem bar(texture, 0, 1);
    const float left = bar.bar.position.x;
    EXPECT_FLOAT_EQ(left, -barFrame->width / 2);
    // Progress is clamped to 0 to 1. At 0.5 both the texture span and the width are halved while
    // the left edge stays put, so the bar is cut off rather than squeezed.
    const std::pair<float, float> shown[] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.5f, 0.5f}};
    for (const auto& [progress, share] : shown) {
        bar.setProgress(progress);
        const auto& quad = static_cast<const Quad&>(*bar.bar.pSkin);
        EXPECT_FLOAT_EQ(bar.progress, share);
        EXPECT_FLOAT_EQ(quad.uLeft, barFrame->uLeft);
        EXPECT_FLOAT_EQ(quad.uRight - quad.uLeft, (barFrame->uRight - barFrame->uLeft) * share);
        EXPECT_FLOAT_EQ(quad.width, barFrame->width * share);
        EXPECT_FLOAT_EQ(quad.anchor.x, quad.centre.x - quad.width / 2);
        EXPECT_FLOAT_EQ(bar.bar.position.x, left);
    }
    const float barX = bar.bar.xform._41;
    const float barY = bar.bar.xform._42;
    bar.setPosition(30, 20, 0);
    EXPECT_FLOAT_EQ(bar.bar.xform._41, barX + 30);
    EXPECT_FLOAT_EQ(bar.bar.xform._42, barY + 20);
}

TEST_F(ShellItemsTest, ThePointerHidesInTouchModeAndSparklesOnlyWhereTheScreenAllows) {
    ContextManager& stack = shell.stack();
    MousePointer& pointer = *stack.pMousePointer;
    auto* quiet = new Context;
    quiet->bShowPointer = false;
    stack.pushContext(quiet);
    shell.frame();
    shell.input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    shell.frame();
    EXPECT_TRUE(pointer.bHidden);
    shell.input().setInputMode(RyxInput::INPUT_MODE_MOUSE);
    shell.input().simulateTap();
    for (int i = 0; i < 3; ++i) {
        shell.frame();
    }
    EXPECT_FALSE(pointer.bHidden);
    EXPECT_EQ(pointer.firstChild, nullptr);
    quiet->bShowPointer = true;
    shell.input().simulateTap();
    bool bSparkled = false;
    for (int i = 0; i < 3; ++i) {
        shell.frame();
        // Collected over all three frames, so a sparkle that is already gone by the last one still
        // counts.
        bSparkled = bSparkled || pointer.firstChild != nullptr;
    }
    EXPECT_TRUE(bSparkled);
}

} // namespace
