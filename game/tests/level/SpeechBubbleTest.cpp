/*
 * Checks how long a speech bubble stays, how large it is, where it sits and what dismisses it. A
 * typical test adds an owner to the level, builds a bubble for it and sets the text, which fixes
 * the lifetime and the frame size; tick() then places the bubble and handles its end. The bubble's
 * position is the corner with the tail, and the signs of its scale tell to which side the body
 * extends. The small font is global, so the fixture swaps in its own and puts the old one back.
 */
#include "level/SpeechBubble.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/SpeechBubbleFrame.h"
#include "level/ValleyBubble.h"
#include "render/Camera.h"
#include "render/NineSliceFrame.h"
#include "render/RectF.h"
#include "render/Skin.h"
#include "support/LevelOverlayStage.h"
#include "support/SyntheticFont.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double BUBBLE_STEP = 1.0 / 32;

class SpeechBubbleTest : public LevelOverlayTest {
  protected:
    void SetUp() override {
        LevelOverlayTest::SetUp();
        ensureFrames(u"gui-game-speechBubble", 3);
        savedSmall = global->fontSmall;
        small = std::make_unique<SyntheticFont>(pageWidths(), 16);
        global->fontSmall = small->get();
    }
    void TearDown() override {
        // Restored before the base fixture shuts down. The synthetic font is freed later, with the
        // fixture object, when the global no longer points to it.
        global->fontSmall = savedSmall;
        LevelOverlayTest::TearDown();
    }

    // Adds one more object at each call and removes none, so owners of earlier rows are still in
    // the level while later rows run.
    ZynObject* owner(V3 at) {
        auto* object = new ZynObject;
        object->setPosition(at.x, at.y, at.z);
        object->boundsRadius = 40;
        object->collisionSensitivity = 0.5f;
        controller().objectList->addChild(object);
        return object;
    }

    FontQuad* savedSmall = nullptr;
    std::unique_ptr<SyntheticFont> small;
};

} // namespace

TEST_F(SpeechBubbleTest, LifetimeGrowsWithTheTextUnlessGiven) {
    ZynObject* object = owner(V3());
    struct Row {
        size_t characters;
        double given;
        double lifetime;
    };
    // A given time of 0 means none. 60 characters then last 6 s, while 10 get the minimum of 2.5
    // s. A given 4 s wins although the text alone would get 6.
    const Row rows[] = {{10, 0, 2.5}, {60, 0, 6.0}, {60, 4.0, 4.0}};
    for (const Row& row : rows) {
        SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
        bubble.setText(std::u16string(row.characters, u'a'), row.given);
        EXPECT_DOUBLE_EQ(bubble.lifetime, row.lifetime) << row.characters;
    }
}

TEST_F(SpeechBubbleTest, FrameFitsTheTextWithAtLeast55By60) {
    ZynObject* object = owner(V3());
    SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
    bubble.setText(u"a", 0);
    // One line needs 16 + 40 = 56, which the minimum raises to 60; the three lines below need 88
    // and are above it.
    EXPECT_EQ(bubble.pSkin->width, 55);
    EXPECT_EQ(bubble.pSkin->height, 60);
    bubble.setText(u"a|b|c", 0);
    EXPECT_EQ(bubble.pSkin->height, 3 * 16 + 40);
    // An empty text keeps the old one and only ends the lifetime.
    bubble.setText(u"", 0);
    EXPECT_EQ(bubble.lifetime, 0);
    EXPECT_EQ(bubble.pSkin->height, 3 * 16 + 40);
}

TEST_F(SpeechBubbleTest, BubbleFramesKeepTheTailInTheLeftAndBottomBorders) {
    ZynObject* object = owner(V3());
    SpeechBubble hero(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
    ValleyBubble valley;
    const PixelRect expected{35, 20, 35, 20};
    // A nine-slice frame keeps its corners at their own size, so a tail drawn there is not
    // stretched when the text grows. Both kinds of bubble must use the same borders.
    for (const Renderable* bubble : {static_cast<Renderable*>(&hero), static_cast<Renderable*>(&valley)}) {
        const auto* frame = dynamic_cast<const NineSliceFrame*>(bubble->pSkin);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->borders, expected);
    }
}

TEST_F(SpeechBubbleTest, BubblesSitBesideTheirOwnerAndMirrorTheirShift) {
    ZynObject* object = owner(V3(100, -150, 0));
    struct Row {
        int style;
        float scaleX;
        V3 position;
    };
    // The offset of 5 and 7 is added unchanged; only the style's own shift changes sign with the
    // scale. The hero's x goes from 100 + 5 + 36 = 141 to 69 and the object style's from 87 to
    // 123, while y stays the same.
    const Row rows[] = {
        {SpeechBubble::STYLE_HERO, 1, V3(100 + 5 + 36, -150 + 7 + 100, 0)},
        {SpeechBubble::STYLE_HERO, -1, V3(100 + 5 - 36, -150 + 7 + 100, 0)},
        {SpeechBubble::STYLE_OBJECT, 1, V3(100 + 5 - 18, -150 + 7 + 20, 0)},
        {SpeechBubble::STYLE_OBJECT, -1, V3(100 + 5 + 18, -150 + 7 + 20, 0)},
    };
    for (const Row& row : rows) {
        SpeechBubble bubble(object, 5, 7, 0, row.style);
        bubble.setScale(row.scaleX, 1, 1);
        bubble.setText(u"hello", 0);
        bubble.tick(0, BUBBLE_STEP);
        EXPECT_EQ(bubble.position, row.position) << row.style << " " << row.scaleX;
    }
}

TEST_F(SpeechBubbleTest, ABubbleOffTheTopOrSideComesBackIntoTheViewBelowTheHud) {
    const RectF view = controller().contextGame->pCamera->getViewRect(0);
    // The HUD takes up the top of the view, so the upper limit for a bubble is below view.top.
    const float hudBottom = view.top - SpeechBubble::HUD_CLEARANCE;
    // One owner near the top, one far to the right and one low down, so that different limits come
    // into play.
    for (const V3 at : {V3(100, 200, 0), V3(380, 0, 0), V3(-100, -260, 0)}) {
        ZynObject* object = owner(at);
        SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
        bubble.setText(u"a bubble with a few words", 0);
        bubble.tick(0, BUBBLE_STEP);
        // The anchor is the tail's corner: the right one when mirrored, the top one when flipped.
        const float left = bubble.position.x - (bubble.scale.x < 0 ? bubble.pSkin->width : 0.0f);
        const float bottom = bubble.position.y - (bubble.scale.y < 0 ? bubble.pSkin->height : 0.0f);
        EXPECT_GE(left, view.left) << at.x << "," << at.y;
        EXPECT_LE(left + bubble.pSkin->width, view.right) << at.x << "," << at.y;
        EXPECT_GE(bottom, view.bottom) << at.x << "," << at.y;
        EXPECT_LE(bottom + bubble.pSkin->height, hudBottom) << at.x << "," << at.y;
    }
}

// A bubble moved into the view turns its frame so that the tail is on the corner nearest its owner,
// and stays so: its opening side, which its place beside the owner follows, does not change.
TEST_F(SpeechBubbleTest, AMovedBubbleTurnsItsTailTowardsItsOwner) {
    // scaleX is the side on which the bubble opens, and the expected values are the signs of the
    // scale after the move. At x = 380 a bubble opening to the right does not fit, so its 1 turns
    // to -1; under the top only y turns.
    const struct {
        const char* what;
        V3 at;
        float scaleX;
        float expectedX;
        float expectedY;
    } rows[] = {
        {"at the right edge", V3(380, 0, 0), 1, -1, 1},
        {"mirrored at the left edge", V3(-380, 0, 0), -1, 1, 1},
        {"under the top", V3(100, 200, 0), 1, 1, -1},
        {"free", V3(-100, -100, 0), 1, 1, 1},
    };
    for (const auto& row : rows) {
        ZynObject* object = owner(row.at);
        SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
        bubble.setScale(row.scaleX, 1, 1);
        bubble.setText(u"a bubble with a few words", 0);
        bubble.tick(0, BUBBLE_STEP);
        EXPECT_EQ(bubble.scale.x, row.expectedX) << row.what;
        EXPECT_EQ(bubble.scale.y, row.expectedY) << row.what;
        const V3 first = bubble.position;
        // A second tick has to give the same result, or the bubble would jump between two places
        // from frame to frame.
        bubble.tick(0, BUBBLE_STEP);
        EXPECT_EQ(bubble.position, first) << row.what;
        EXPECT_EQ(bubble.scale.x, row.expectedX) << row.what;
        const float tailX = bubble.position.x;
        // The edge opposite the tail: position.x plus the width at scale 1, minus the width at
        // scale -1. The tail must be the nearer of the two to the owner.
        const float bodyX = bubble.position.x + bubble.scale.x * bubble.pSkin->width;
        EXPECT_LT(std::abs(tailX - row.at.x), std::abs(bodyX - row.at.x)) << row.what;
        // The text stays centred in the body, between the tail's border and the opposite one.
        const float tailEdge = bubble.position.y + bubble.scale.y * SpeechBubbleFrame::BORDER_BOTTOM;
        const float farEdge =
            bubble.position.y + bubble.scale.y * (bubble.pSkin->height - SpeechBubbleFrame::BORDER_TOP);
        const std::vector<SpeechBubble::PlacedSegment> text = bubble.placedSegments();
        // front() and back() below need at least one segment.
        ASSERT_FALSE(text.empty()) << row.what;
        const float textTop = text.front().box.top;
        const float textBottom = text.back().box.bottom;
        // At scale.y -1 the edge at the tail is the upper one, so the two are sorted before the
        // gaps are measured.
        const float bodyTop = std::max(tailEdge, farEdge);
        const float bodyBottom = std::min(tailEdge, farEdge);
        EXPECT_NEAR(bodyTop - textTop, textBottom - bodyBottom, 1.5f) << row.what;
    }
}

TEST_F(SpeechBubbleTest, AnAwaitedJumpKeepsTheBubbleAndAGoneOwnerRemovesIt) {
    ZynObject* object = owner(V3());
    SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
    bubble.setText(u"jump", 0.1);
    bubble.dismissMode = SpeechBubble::AWAIT_JUMP;
    // Ten ticks make 0.3125 s, well past the lifetime of 0.1 s, so it is the awaited jump that
    // keeps the bubble.
    for (int i = 0; i < 10; ++i) {
        advance();
        bubble.tick(0, BUBBLE_STEP);
    }
    EXPECT_FALSE(bubble.bPendingDelete);
    press(global->configuration.keyBindings[GameConfiguration::FIRE].primary);
    advance();
    bubble.tick(0, BUBBLE_STEP);
    // The key only ends the waiting. The removal comes with the next tick, as the lifetime has
    // long run out by then.
    EXPECT_EQ(bubble.dismissMode, SpeechBubble::NO_ACTION);
    advance();
    bubble.tick(0, BUBBLE_STEP);
    EXPECT_TRUE(bubble.bPendingDelete);

    SpeechBubble orphan(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
    orphan.setText(u"bye", 10.0);
    // Nearly all of the 10 s are left, so the missing owner is the reason for the removal. tick()
    // marks the bubble instead of freeing it, which lets the local be read afterwards.
    object->destroy();
    orphan.tick(0, BUBBLE_STEP);
    EXPECT_TRUE(orphan.bPendingDelete);
}

TEST_F(SpeechBubbleTest, AnAwaitedUseEndsWithTheUseKeyOrATriggerOrPresentChosenForUse) {
    ZynObject* object = owner(V3());
    // A candidate of priority 2 or 3 ends the waiting without a key, and the key ends it without a
    // candidate.
    struct Row {
        int candidatePriority;
        bool bUseKey;
        bool bDone;
    };
    // Santa himself (1) as the candidate is no use of what the bubble asks for.
    const Row rows[] = {
        {0, false, false}, {1, false, false}, {2, false, true}, {3, false, true}, {0, true, true}};
    for (const Row& row : rows) {
        SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
        bubble.setText(u"use it", 0);
        bubble.dismissMode = SpeechBubble::AWAIT_USE;
        controller().useCandidatePriority = row.candidatePriority;
        const int useKey = global->configuration.keyBindings[GameConfiguration::UP].primary;
        if (row.bUseKey) {
            press(useKey);
        }
        advance();
        bubble.tick(0, BUBBLE_STEP);
        // Released and advanced within the row, so that a pressed key does not reach the bubble of
        // the next one.
        release(useKey);
        advance();
        EXPECT_EQ(bubble.dismissMode == SpeechBubble::NO_ACTION, row.bDone)
            << row.candidatePriority << " " << row.bUseKey;
    }
    controller().useCandidatePriority = 0;
}

TEST_F(SpeechBubbleTest, ShowingABubbleReplacesTheLevelsBubbleAndMirrorsRightOfTheCamera) {
    ZynObject* left = owner(V3(-300, 0, 0));
    ZynObject* right = owner(V3(300, 0, 0));
    left->showSpeechBubble(0, 50, 0, true, SpeechBubble::AWAIT_WALK, u"left");
    // This call must remove the first bubble although that one still awaits a walk.
    right->showSpeechBubble(0, 50, 0, false, SpeechBubble::NO_ACTION, u"right");
    ASSERT_EQ(controller().speechBubbleList->countChildren(), 1);
    auto* bubble = static_cast<SpeechBubble*>(controller().speechBubbleList->firstChild);
    EXPECT_EQ(bubble->owner.target, right);
    EXPECT_EQ(bubble->style, SpeechBubble::STYLE_HERO);
    // The owner at x = 300 is right of the camera, so the body extends to the left, back towards
    // the middle of the view.
    EXPECT_EQ(bubble->scale.x, -1);
    EXPECT_DOUBLE_EQ(bubble->lifetime, 2.5);
}

TEST_F(SpeechBubbleTest, ABubbleWithoutTextDrawsOnlyItsFrame) {
    ZynObject* object = owner(V3());
    SpeechBubble bubble(object, 0, 0, 0, SpeechBubble::STYLE_HERO);
    // Without setText() there is no text block, and render() must cope with the null pointer. No
    // pixel is compared: the test passes when the call returns.
    ASSERT_EQ(bubble.textBlock, nullptr);
    bubble.render();
}
