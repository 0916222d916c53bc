/*
 * Runs the closing cut-scene against its timetable: tinted clouds, the sleigh's flight and
 * propeller sound from 9 s, captions on two lines, and the credits, which the scene creates as its
 * own child at 70 s. No clouds are added from then on, and the scene ends just after 135 s.
 */
#include "level/ContextOutro.h"

#include "level/SpriteText.h"
#include "menus/ContextCredits.h"
#include "render/Renderable.h"
#include "support/CutSceneTest.h"
#include "support/TestTolerances.h"

namespace {

int outroChildCount(const RyxBase& parent) {
    int count = 0;
    for (const BasicLink* child = parent.firstChild; child; child = child->next) {
        ++count;
    }
    return count;
}

// An empty list passes too, so the test first checks that the two cloud layers together hold at
// least one cloud.
bool allTinted(const RyxBase& clouds, UColor colour) {
    for (const BasicLink* child = clouds.firstChild; child; child = child->next) {
        if (static_cast<const Renderable*>(child)->color != colour) {
            return false;
        }
    }
    return true;
}

class ContextOutroTest : public CutSceneTest {};

} // namespace

TEST_F(ContextOutroTest, TellsTheEndOverDawnCloudsAndRollsTheCredits) {
    ContextOutro& outro = start<ContextOutro>();
    EXPECT_TRUE(outro.bFinishOnAnyInput);
    EXPECT_FALSE(outro.bShowPointer);

    runUntil(9.0 - STEP);
    EXPECT_EQ(outro.sleigh->position.x, -700.0f);
    EXPECT_FALSE(outro.propellerSound.bPlayed);
    EXPECT_GT(outroChildCount(*outro.backClouds) + outroChildCount(*outro.frontClouds), 0);
    EXPECT_TRUE(allTinted(*outro.backClouds, 0xFFFF8000u));
    EXPECT_TRUE(allTinted(*outro.frontClouds, 0xFFFF8000u));
    runUntil(9.0);
    EXPECT_TRUE(outro.propellerSound.bPlayed);

    runUntil(15.5);
    EXPECT_GT(outroChildCount(*outro.captionLine2), 0);
    runUntil(25.5);
    EXPECT_EQ(outroChildCount(*outro.captionLine1), 16) << "Congratulations!";
    EXPECT_EQ(outroChildCount(*outro.captionLine2), 0)
        << "the line of 15 s has faded and nothing replaced it";

    // One frame before the credits start, so that their creation is tied to 70 s and not to some
    // earlier moment.
    runUntil(70.0 - STEP);
    EXPECT_EQ(outro.credits, nullptr);
    EXPECT_EQ(outro.cloudsCreated, 95);
    runUntil(70.0);
    ASSERT_NE(outro.credits, nullptr);
    EXPECT_EQ(outro.credits->parentObject(), &outro);
    EXPECT_GT(outroChildCount(*static_cast<ContextCredits*>(outro.credits)->lines), 0);
    EXPECT_NEAR(outro.sleigh->position.x, 700.0f, LOOSE_TOLERANCE);

    runUntil(135.0);
    EXPECT_EQ(outro.cloudsCreated, 95) << "no clouds come with the credits";
    EXPECT_FALSE(outro.bFinished);
    // The first frame finishes the scene and the second takes it off the stack, so bFinished is
    // read between them.
    frame();
    EXPECT_TRUE(outro.bFinished);
    frame();
    EXPECT_EQ(scene(), nullptr);
}
