/*
 * Feeds hand-picked time steps to labels, floating texts and text boxes and compares their
 * positions, colours, elapsed times and deletion marks with worked values. A label first uses up
 * its delay, then counts elapsed time up to its duration, and asks for deletion in the tick after
 * reaching it; the fades follow the same elapsed time. A box takes its settings from a template
 * label on construction and holds the labels it makes as child links. So delay, duration, fades
 * and flags are set before the first tick, or before the box is built.
 */
#include "text/TextLabel.h"
#include "core/HeadlessRyx.h"
#include "support/SyntheticFont.h"
#include "support/TestSupport.h"
#include "text/FloatingText.h"
#include "text/TextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Also the line advance in the box tests, so two lines measure 24.
constexpr int LABEL_FONT_HEIGHT = 12;

// The colour is ARGB with the alpha in the top byte: 0x40FFFFFF gives 64.
uint32_t alphaOf(const Renderable& item) {
    return item.color >> 24;
}

// Collects the child links in order, which is the order of the text. The cast is unchecked and
// holds only while a box has nothing but labels as children. The pointers stay the box's own and
// must not be used after a tick that removes a label.
std::vector<TextLabel*> labelsOf(const TextBox& box) {
    std::vector<TextLabel*> labels;
    for (BasicLink* node = box.firstChild; node; node = node->next) {
        labels.push_back(static_cast<TextLabel*>(node));
    }
    return labels;
}

// Letters 3 wide with spacing 1; 'W' 100 wide.
class TextLabelTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so changes to the engine or the font do not carry
    // over.
    void SetUp() override {
        engine->hq2x = 1;
        useLanguage(*engine, u"1252", u"No");
    }

    // Indexed by character code and without the spacing: 'W' advances 99 + 1 = 100.
    static std::vector<int> widths() {
        std::vector<int> w(256, 3);
        w[u'W'] = 99;
        return w;
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // engine gets its log path, and it outlives the engine.
    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    SyntheticFont font{widths(), LABEL_FONT_HEIGHT};
};

} // namespace

TEST_F(TextLabelTest, ALabelWaitsShowsAndMarksItselfForDeletion) {
    TextLabel label(10, 20, 0, u"hello", font.get(), 0xFF112233u);
    EXPECT_EQ(label.textFlags, 5);
    EXPECT_TRUE(label.bShadow);
    EXPECT_TRUE(label.bDeleteWhenDone);
    EXPECT_DOUBLE_EQ(label.duration, 999999.0);
    // The constructor already fills the transform; no tick is needed first.
    EXPECT_FLOAT_EQ(label.xform._41, 10);
    label.delay = 1;
    label.duration = 2;
    // Ticks of 0.5 s: the delay runs out in the second tick, which already counts towards the duration.
    const double expectedElapsed[] = {0, 0.5, 1.0, 1.5, 2.0, 2.0};
    // The fifth tick brings elapsed to the duration of 2 without a mark. The sixth finds the time
    // used up, marks the label and leaves elapsed at 2.
    for (int i = 0; i < 6; ++i) {
        label.tick(0, 0.5);
        EXPECT_DOUBLE_EQ(label.elapsed, expectedElapsed[i]) << i;
        EXPECT_EQ(label.bPendingDelete, i == 5) << i;
    }
    EXPECT_EQ(label.color, 0xFF112233u) << "without fades the colour stays";

    TextLabel kept(0, 0, 0, u"kept", font.get(), 0xFFFFFFFFu);
    kept.duration = 0.1;
    kept.bDeleteWhenDone = false;
    // The first tick is cut off at the duration; the second is the one that would mark a label
    // with bDeleteWhenDone set.
    kept.tick(0, 1);
    kept.tick(0, 1);
    EXPECT_FALSE(kept.bPendingDelete);
}

TEST_F(TextLabelTest, FadesSetTheAlphaFromTheElapsedTime) {
    struct Case {
        double fadeIn;
        double fadeOut;
        double duration;
        std::vector<double> steps;
        uint32_t alpha;
    };
    // Alpha is 255 times the fade's fraction, rounded down: 0.25 of a 0.5 s fade-in gives 127.5,
    // so 127. A fade-out counts the time left: at 0.875 of 1 s, 0.125 / 0.25 is again one half.
    // The step of 2 s overshoots the duration and must end at 0, not wrap below it.
    const Case cases[] = {
        {0.5, 0, 10, {0.25}, 127},
        {0.5, 0, 10, {0.25, 0.25}, 255},
        {0, 0.25, 1, {0.75}, 255},
        {0, 0.25, 1, {0.875}, 127},
        {0, 0.25, 1, {0.5, 0.5}, 0},
        {0, 0.25, 1, {2}, 0},
        // Only a fade-out: before it the alpha is forced to 255.
        {0, 1, 10, {1}, 255},
    };
    for (const Case& c : cases) {
        // The starting alpha of 0x40 is none of the expected values, so a fade that failed to
        // write the alpha would show.
        TextLabel label(0, 0, 0, u"fade", font.get(), 0x40FFFFFFu);
        label.fadeInTime = c.fadeIn;
        label.fadeOutTime = c.fadeOut;
        label.duration = c.duration;
        for (const double dt : c.steps) {
            label.tick(0, dt);
        }
        EXPECT_EQ(alphaOf(label), c.alpha) << c.fadeIn << " " << c.fadeOut << " " << label.elapsed;
        EXPECT_EQ(label.color & 0xFFFFFFu, 0xFFFFFFu);
    }
}

TEST_F(TextLabelTest, FloatingTextDriftsAndFadesOutInItsLastQuarterSecond) {
    FloatingText text(font.get(), 0, 0, 0, u"+100", 0xFFFFFF00u, 10, 20, 0, 1.0);
    EXPECT_EQ(text.textFlags, 0x84);
    EXPECT_FALSE(text.bShadow);
    EXPECT_DOUBLE_EQ(text.fadeOutTime, 0.25);
    text.delay = 0.5;
    // Half of the delay is spent here, so elapsed is still 0, yet the velocity of (10, 20) over
    // 0.25 s gives (2.5, 5).
    text.tick(0, 0.25);
    EXPECT_FLOAT_EQ(text.position.x, 2.5f) << "it moves during its delay";
    EXPECT_FLOAT_EQ(text.position.y, 5.0f);
    EXPECT_FLOAT_EQ(text.xform._42, 5.0f);
    // This tick ends the delay and counts in full, so elapsed is 0.25 here and 0.75 after the next
    // one, exactly where the fade-out of 0.25 s begins.
    text.tick(0, 0.25);
    text.tick(0, 0.5);
    EXPECT_EQ(alphaOf(text), 255u);
    text.tick(0, 0.125);
    EXPECT_EQ(alphaOf(text), 127u);
    // 0.875 + 0.5 is cut to the duration of 1. The text is invisible now but gets its deletion
    // mark only in the next tick.
    text.tick(0, 0.5);
    EXPECT_EQ(alphaOf(text), 0u);
    EXPECT_DOUBLE_EQ(text.elapsed, 1.0);
    EXPECT_FALSE(text.bPendingDelete);
    text.tick(0, 0.1);
    EXPECT_TRUE(text.bPendingDelete);
}

TEST_F(TextLabelTest, FitToWidthSqueezesButNeverStretches) {
    // "WWWW" is 4 x 99 + 3 spacings = 399 wide, "WW" 199.
    TextLabel wide(0, 0, 0, u"WWWW", font.get(), 0xFFFFFFFFu);
    wide.fitToWidth(300);
    EXPECT_FLOAT_EQ(wide.scale.x, 300.0f / 399.0f);
    EXPECT_FLOAT_EQ(wide.scale.y, 1);
    wide.fitToWidth(1000);
    EXPECT_FLOAT_EQ(wide.scale.x, 300.0f / 399.0f) << "a squeeze is not undone";
    TextLabel narrow(0, 0, 0, u"WW", font.get(), 0xFFFFFFFFu);
    narrow.fitToWidth(300);
    EXPECT_FLOAT_EQ(narrow.scale.x, 1);
}

TEST_F(TextLabelTest, ABoxMakesOneLabelPerColouredSegmentInItsSpace) {
    // The code {000001} returns to the template's own colour, and the bar starts a new line.
    TextLabel labelTemplate(100, 50, 0, u"one \x1e{FF0000}two|\x1e{000001}three", font.get(), 0xFF00FF00u);
    labelTemplate.textFlags = 0x24;
    labelTemplate.delay = 0.5;
    labelTemplate.duration = 3;
    labelTemplate.fadeInTime = 0.25;
    labelTemplate.fadeOutTime = 0.75;
    labelTemplate.bShadow = false;
    TextBox box(labelTemplate, 1000);
    // Lines "one two" (28 wide) and "three" (20 wide); (2 - 1) x 12 + 12 high.
    EXPECT_FLOAT_EQ(box.width, 28);
    EXPECT_FLOAT_EQ(box.height, 24);
    const std::vector<TextLabel*> labels = labelsOf(box);
    ASSERT_EQ(labels.size(), 3u);
    struct Expected {
        std::u16string text;
        float x;
        float y;
        UColor colour;
    };
    // Each line centred on its own width; the last line's bottom edge on the box's position.
    const Expected expected[] = {{u"one ", -14, 24, 0xFF00FF00u},
                                 {u"two", -14 + 16, 24, 0xFFFF0000u},
                                 {u"three", -10, 12, 0xFF00FF00u}};
    for (size_t i = 0; i < labels.size(); ++i) {
        const TextLabel& label = *labels[i];
        EXPECT_EQ(label.text, expected[i].text);
        EXPECT_FLOAT_EQ(label.position.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(label.position.y, expected[i].y) << i;
        EXPECT_EQ(label.color, expected[i].colour) << i;
        // The box has already put the alignment into the positions, so its labels do not keep the
        // template's 0x24, which would shift them a second time.
        EXPECT_EQ(label.textFlags, 3);
        EXPECT_FALSE(label.bShadow);
        EXPECT_DOUBLE_EQ(label.delay, 0.5);
        EXPECT_DOUBLE_EQ(label.duration, 3);
        EXPECT_DOUBLE_EQ(label.fadeInTime, 0.25);
        EXPECT_DOUBLE_EQ(label.fadeOutTime, 0.75);
        // The box's transform reaches the labels.
        EXPECT_FLOAT_EQ(label.xform._41, 100 + expected[i].x) << i;
        EXPECT_FLOAT_EQ(label.xform._42, 50 + expected[i].y) << i;
    }
    // Moving the box updates its labels at once, without a tick: 0 + (-10) for the third.
    box.setPosition(0, 0, 0);
    EXPECT_FLOAT_EQ(labels[2]->xform._41, -10);
    EXPECT_TRUE(box.bDeleteWhenEmpty);
}

TEST_F(TextLabelTest, AnEmptyBoxExpiresWithItsTemplateAndDeletesItself) {
    TextLabel labelTemplate(0, 0, 0, u"", font.get(), 0xFFFFFFFFu);
    labelTemplate.duration = 1;
    RyxBase scene;
    // Created with new and not deleted here, because the scene's walk disposes of it. After the
    // second tick the pointer must not be read, so the test looks at scene.firstChild instead.
    auto* box = new TextBox(labelTemplate, 100);
    scene.addChild(box);
    ASSERT_EQ(labelsOf(*box).size(), 1u);
    EXPECT_EQ(labelsOf(*box)[0]->text, u"");
    EXPECT_FLOAT_EQ(box->height, 0);
    scene.tick(0, 1);
    ASSERT_EQ(scene.firstChild, box);
    EXPECT_EQ(box->countChildren(), 1);
    // The expired label goes, and in the same walk the box that it leaves empty.
    scene.tick(0, 0.1);
    EXPECT_EQ(scene.firstChild, nullptr);

    labelTemplate.bDeleteWhenDone = false;
    auto* kept = new TextBox(labelTemplate, 100);
    scene.addChild(kept);
    EXPECT_FALSE(kept->bDeleteWhenEmpty);
    // One tick to reach the duration and one in which a label that deletes itself would go.
    scene.tick(0, 2);
    scene.tick(0, 2);
    EXPECT_EQ(scene.firstChild, kept);
}
