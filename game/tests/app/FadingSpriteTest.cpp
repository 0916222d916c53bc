/*
 * Drives a sprite through its fade with hand-fed time steps and checks the alpha in the top byte
 * of its colour. The fixture hangs the sprite on a parent, and the tests tick that parent, so
 * deletion runs through the same walk as the fade.
 */
#include "app/FadingSprite.h"
#include "core/HeadlessRyx.h"
#include "object/RyxBase.h"

#include <gtest/gtest.h>

namespace {

constexpr double FADE_FRAME = 1.0 / 60.0;

uint32_t alphaOf(const FadingSprite& sprite) {
    return sprite.color >> 24;
}

class FadingSpriteTest : public ::testing::Test {
  protected:
    FadingSpriteTest() {
        sprite = new FadingSprite;
        sprite->lifetime = 2.5;
        sprite->fadeIn = 0.25;
        sprite->fadeOut = 0.5;
        parent.addChild(sprite);
    }

    // The parent's tick walk deletes the sprite once it asks for it.
    void ticks(int count, double step = FADE_FRAME) {
        for (int i = 0; i < count; ++i) {
            parent.tick(0, step);
        }
    }

    HeadlessRyx engine;
    RyxBase parent;
    FadingSprite* sprite;
};

TEST_F(FadingSpriteTest, FadesInHoldsAndFadesOutThenGoes) {
    ticks(1, 0.125);
    EXPECT_EQ(alphaOf(*sprite), 127u);
    ticks(1, 0.125);
    EXPECT_EQ(alphaOf(*sprite), 255u);
    // From 0.25 s on, at 60 frames a second.
    const std::pair<int, uint32_t> alphaAfter[] = {{105, 255}, {120, 127}, {129, 51}};
    int done = 0;
    for (const auto& [frames, alpha] : alphaAfter) {
        ticks(frames - done);
        done = frames;
        EXPECT_EQ(alphaOf(*sprite), alpha) << frames;
    }
    ticks(136 - done);
    ASSERT_EQ(parent.firstChild, sprite);
    EXPECT_GE(sprite->elapsed, sprite->lifetime);
    ticks(2);
    EXPECT_EQ(parent.firstChild, nullptr);
}

TEST_F(FadingSpriteTest, WaitsForItsDelayAndStaysWhenToldTo) {
    sprite->delay = 0.5;
    sprite->bDeleteWhenDone = false;
    sprite->color = 0x00FFFFFFu;
    // Three steps reach 0.375 s, still inside the delay. The fourth completes 0.5 s and already
    // counts in full, hence 0.125 elapsed.
    ticks(3, 0.125);
    EXPECT_EQ(sprite->elapsed, 0.0);
    EXPECT_EQ(alphaOf(*sprite), 0u);
    ticks(1, 0.125);
    EXPECT_EQ(sprite->elapsed, 0.125);
    EXPECT_EQ(alphaOf(*sprite), 127u);
    ticks(40, 0.125);
    EXPECT_EQ(parent.firstChild, sprite);
    EXPECT_DOUBLE_EQ(sprite->elapsed, 2.5);
}

} // namespace
