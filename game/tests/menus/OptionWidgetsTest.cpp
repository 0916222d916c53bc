/*
 * Checks the single widgets of the option pages: spinners, sliders, check boxes and key buttons.
 * Each widget is bound by pointer to a variable of the test and reads it whenever it is asked, so
 * a test can change the value directly and see the arrows, marks or text follow. Widgets that need
 * input are put in a menu on the stack, while those that are just asked for text or marks stay
 * local. Reading direction and configuration are shared with the rest of the engine and have to be
 * set with care.
 */
#include "menus/ApplyCheckbox.h"
#include "menus/Checkbox.h"
#include "menus/ChoiceSpinner.h"
#include "menus/KeyBindingButton.h"
#include "menus/Slider.h"
#include "menus/Spinner.h"
#include "render/RyxGraphics.h"
#include "support/OptionScreenTest.h"

#include <ryx/platform/Audio.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Puts one widget at a time on screen, so taps can be given as offsets from the view's centre.
class OptionWidgetsTest : public OptionScreenTest {
  protected:
    // A menu on the stack holding the widget.
    template <class Widget> Widget* show(Widget* widget) {
        // The menu is deleted by the stack when it finishes, so the returned widget pointer must
        // not be used beyond that.
        auto* menu = new ContextMenu;
        menu->bDeleteWhenFinished = true;
        menu->addItem(widget);
        open(menu);
        return widget;
    }
    // The flag sits in the engine's language object, so a test that turns it on has to turn it off
    // again.
    void rightToLeft(bool bOn) { shell.engine().pLanguage->bRightToLeft = bOn ? 1 : 0; }
};

TEST_F(OptionWidgetsTest, SpinnerPressesStepOnlyNearTheirArrowsAndAlwaysClick) {
    struct Row {
        float x;
        int32_t change;
    };
    // The arrows react from 55 units outwards: -55 lowers 50 to 45, while -54 changes nothing. The
    // middle still counts as a click.
    const Row rows[] = {{-127, -5}, {-55, -5}, {-54, 0}, {0, 0}, {54, 0}, {55, 5}, {127, 5}};
    int32_t value = 50;
    Spinner* spinner = show(new Spinner(V3(0, 0, 0), &value, 25, 125, 5, u"fps", u""));
    for (const Row& row : rows) {
        // Value and click flag are both reset, or one row's step and click would carry over into
        // the next.
        value = 50;
        spinner->bClicked = false;
        tapAt(row.x, 0);
        EXPECT_EQ(value, 50 + row.change) << "press at " << row.x;
        EXPECT_TRUE(spinner->bClicked) << "press at " << row.x;
    }
}

TEST_F(OptionWidgetsTest, ASpinnerAtItsLimitShowsNoArrowThereAndStaysPut) {
    int32_t maxFps = 125;
    Spinner* spinner = show(new Spinner(V3(0, 0, 0), &maxFps, 25, 125, 5, u"fps", u""));
    EXPECT_TRUE(spinner->canStepLeft());
    EXPECT_FALSE(spinner->canStepRight());
    tapAt(127, 0);
    EXPECT_EQ(maxFps, 125);
    EXPECT_TRUE(spinner->bClicked);
    // The variable is changed without telling the spinner; the step checks must compare the
    // current value with the limits each time.
    maxFps = 25;
    EXPECT_FALSE(spinner->canStepLeft());
    EXPECT_TRUE(spinner->canStepRight());
}

TEST_F(OptionWidgetsTest, RightToLeftReversesTheArrowsAndTheMarks) {
    rightToLeft(true);
    // At the maximum of 24 nothing can be raised. Reversed, the left arrow is the raising one, so
    // it is the left side that is blocked and a press on the right lowers the value to 23.
    int32_t value = 24;
    Slider* slider = show(new Slider(V3(0, 0, 0), &value, 0, 24, u"volume", u""));
    EXPECT_FALSE(slider->canStepLeft());
    EXPECT_TRUE(slider->canStepRight());
    const std::vector<V3> marks = slider->markPositions();
    ASSERT_EQ(marks.size(), 24u);
    // The marks start on the right and run left in steps of 7: 84 - 23 * 7 = -77.
    EXPECT_FLOAT_EQ(marks.front().x, 84.0f);
    EXPECT_FLOAT_EQ(marks.back().x, -77.0f);
    tapAt(127, 0);
    EXPECT_EQ(value, 23);
    tapAt(-127, 0);
    EXPECT_EQ(value, 24);
    rightToLeft(false);
}

TEST_F(OptionWidgetsTest, ASliderDrawsAMarkPerUnitAndAppliesOnEveryPress) {
    int32_t& music = global->configuration.musicVolume;
    music = 24;
    Slider* slider = show(new Slider(V3(64, 0, 0), &music, 0, 24, u"music", u""));
    const std::vector<V3> marks = slider->markPositions();
    ASSERT_EQ(marks.size(), 24u);
    // Marks are placed relative to the slider's centre at x = 64, from 64 - 84 = -20 to 64 + 77 =
    // 141, again 7 apart.
    EXPECT_FLOAT_EQ(marks.front().x, 64.0f - 84.0f);
    EXPECT_FLOAT_EQ(marks.back().x, 64.0f + 77.0f);
    // The volume is zeroed behind the slider's back. The press in the middle changes no value, so
    // finding 10000 afterwards shows that the press itself applied the settings.
    platform::audioSetConfig(platform::AUDIO_CONFIG_GVOL_STREAM, 0);
    tapAt(64, 0);
    EXPECT_EQ(music, 24);
    EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_STREAM), 10000u);
}

TEST_F(OptionWidgetsTest, ChoiceTextsComeFromTheirTableRowsOrTheirList) {
    struct Row {
        int32_t textIdBase;
        int32_t max;
        std::vector<std::u16string> expected;
    };
    const Row rows[] = {
        {488, 1, {u"Low", u"High"}},
        {508, 2, {u"Low", u"High", u"Very high"}},
        {809, 1, {u"Left side", u"Right side"}},
    };
    int32_t value = 0;
    for (const Row& row : rows) {
        ChoiceSpinner spinner(V3(0, 0, 0), &value, 0, row.max, row.textIdBase, u"", u"");
        // The loop counter is the variable the spinner is bound to, so counting moves the spinner
        // through its choices. It ends one past the maximum, which is why it is set again before
        // the listed spinner is read.
        for (value = 0; value <= row.max; ++value) {
            EXPECT_EQ(spinner.valueText(), row.expected[static_cast<size_t>(value)]) << row.textIdBase;
        }
    }
    const std::vector<std::u16string> modes = {u"640x480", u"800x600"};
    ChoiceSpinner listed(V3(0, 0, 0), &value, 0, 1, &modes, u"", u"");
    value = 1;
    EXPECT_EQ(listed.valueText(), u"800x600");
}

TEST_F(OptionWidgetsTest, ValuesOutsideAWidgetsRangeShowNothingUntilAPressClampsThem) {
    int32_t value = 130;
    Spinner* spinner = show(new Spinner(V3(0, 0, 0), &value, 25, 125, 5, u"", u""));
    EXPECT_EQ(spinner->valueText(), u"");
    // A press in the middle makes no step but still brings the value into range, here from 130
    // down to 125 and below from 20 up to 25.
    tapAt(0, 0);
    EXPECT_EQ(value, 125);
    EXPECT_EQ(spinner->valueText(), u"125");
    value = 20;
    tapAt(0, 0);
    EXPECT_EQ(value, 25);
    // Adding the step of 5 to the largest int32_t would overflow, so the value has to be brought
    // into range without that sum.
    value = std::numeric_limits<int32_t>::max();
    tapAt(127, 0);
    EXPECT_EQ(value, 125);

    // Index 3 lies within the range 0 to 5 but beyond the two listed names. For the table spinner
    // it exceeds the maximum of 1. Both must give an empty text, and so must -1.
    int32_t index = 3;
    const std::vector<std::u16string> modes = {u"640x480", u"800x600"};
    ChoiceSpinner beyondList(V3(0, 0, 0), &index, 0, 5, &modes, u"", u"");
    EXPECT_EQ(beyondList.valueText(), u"");
    ChoiceSpinner beyondTable(V3(0, 0, 0), &index, 0, 1, 488, u"", u"");
    EXPECT_EQ(beyondTable.valueText(), u"");
    index = -1;
    EXPECT_EQ(beyondList.valueText(), u"");

    // Too large a volume is capped at the 24 marks of the full range, and a negative one gives
    // none.
    int32_t volume = 40;
    Slider slider(V3(0, 0, 0), &volume, 0, 24, u"", u"");
    EXPECT_EQ(slider.markPositions().size(), 24u);
    volume = -3;
    EXPECT_TRUE(slider.markPositions().empty());

    // Codes 456 and -1 must give an empty text instead of an index outside the names; 57 shows its
    // entry from the input's own table.
    int32_t code = 456;
    KeyBindingButton key(V3(0, 0, 0), &code, u"", u"");
    EXPECT_EQ(key.valueText(), u"");
    code = -1;
    EXPECT_EQ(key.valueText(), u"");
    code = 57;
    EXPECT_EQ(key.valueText(), shell.input().inputCodeNames[57]);
    EXPECT_FALSE(key.valueText().empty());
}

TEST_F(OptionWidgetsTest, ACheckBoxTogglesOnThePressUnlessDisabled) {
    bool bFlag = false;
    Checkbox* box = show(new Checkbox(V3(0, 0, 0), &bFlag, u"flag", u""));
    // Pointer and tap are set by hand so that exactly one frame passes: the box toggles on the
    // press and does not hold on to the contact.
    shell.input().setMousePosition(CENTRE_X, CENTRE_Y, 0);
    shell.input().simulateTap();
    frames(1);
    EXPECT_TRUE(bFlag);
    EXPECT_TRUE(box->bClicked);
    EXPECT_EQ(shell.input().getContactHandler(), nullptr);
    frames(1);
    box->bDisabled = true;
    tapAt(0, 0);
    EXPECT_TRUE(bFlag);
}

TEST_F(OptionWidgetsTest, AnApplyCheckBoxAppliesWithoutClicking) {
    GameConfiguration& settings = global->configuration;
    // Sound starts unmuted at full volume, so a sample volume of 0 afterwards can come from the
    // applied mute setting.
    settings.bMuteAudio = false;
    settings.soundVolume = 24;
    ApplyCheckbox* mute = show(new ApplyCheckbox(V3(0, 0, 0), &settings.bMuteAudio, u"mute", u""));
    tapAt(0, 0);
    EXPECT_TRUE(settings.bMuteAudio);
    // The flag stays clear although the box toggled, so a menu watching bClicked sees nothing
    // here.
    EXPECT_FALSE(mute->bClicked);
    EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE), 0u);
}

TEST_F(OptionWidgetsTest, ASpinnerOffersBothHitPointsAsAnchors) {
    int32_t value = 1;
    Spinner* spinner = show(new Spinner(V3(0, 100, 0), &value, 0, 2, 1, u"", u""));
    V3 anchor;
    spinner->getNavigationAnchor(anchor, 0);
    // Anchors are in screen coordinates: the widget's position plus the view's centre, 104 to
    // either side. An index past the second yields NO_ANCHOR.
    EXPECT_EQ(anchor, V3(CENTRE_X - 104, CENTRE_Y + 100, 0));
    spinner->getNavigationAnchor(anchor, 1);
    EXPECT_EQ(anchor, V3(CENTRE_X + 104, CENTRE_Y + 100, 0));
    spinner->getNavigationAnchor(anchor, 2);
    EXPECT_EQ(anchor, NavigableItem::NO_ANCHOR);
}

// The back buffer's pixels in a box of camera space, around the view's centre.
std::vector<uint32_t> pixelsIn(ShellTestEngine& shell, float left, float right, float bottom, float top) {
    const RyxGraphics& graphics = *shell.engine().pRyxGraphics;
    const std::vector<uint32_t> all = shell.graphics.readPixels();
    // Converts view units to back buffer pixels, so the boxes hold at other resolutions too.
    const float scale = static_cast<float>(graphics.backBufferWidth) / RyxGraphics::FOV_WIDTH;
    const int width = graphics.backBufferWidth;
    const int height = graphics.backBufferHeight;
    std::vector<uint32_t> box;
    // Camera y grows upwards and pixel rows grow downwards, so the top edge gives the first row.
    // At scale 1 a box from -12 to 12 covers rows 228 to 251.
    for (int y = static_cast<int>((240 - top) * scale); y < static_cast<int>((240 - bottom) * scale); ++y) {
        for (int x = static_cast<int>((400 + left) * scale); x < static_cast<int>((400 + right) * scale);
             ++x) {
            // Pixels outside the buffer are skipped, which shortens the result; compare boxes of
            // the same bounds.
            if (x >= 0 && y >= 0 && x < width && y < height) {
                box.push_back(all[static_cast<size_t>(y * width + x)]);
            }
        }
    }
    return box;
}

TEST_F(OptionWidgetsTest, TheArrowsAreDrawnOnlyWhereAStepIsPossible) {
    shell.input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    int32_t value = 125;
    show(new Spinner(V3(0, 0, 0), &value, 25, 125, 5, u"fps", u""));
    // The spinner picks up the new value through its pointer, and the clear keeps pixels of the
    // previous picture out of the comparison.
    const auto draw = [&](int32_t v) {
        value = v;
        shell.engine().pRyxGraphics->clear();
        shell.stack().renderWrapper();
    };
    draw(125);
    // At the maximum the right arrow is missing and the left one shown. At 120 the right side must
    // differ while the left stays the same, and at 25 the left arrow must be gone.
    const std::vector<uint32_t> rightAtMax = pixelsIn(shell, 88, 118, -12, 12);
    const std::vector<uint32_t> leftAtMax = pixelsIn(shell, -118, -88, -12, 12);
    draw(120);
    EXPECT_NE(pixelsIn(shell, 88, 118, -12, 12), rightAtMax);
    EXPECT_EQ(pixelsIn(shell, -118, -88, -12, 12), leftAtMax);
    draw(25);
    EXPECT_NE(pixelsIn(shell, -118, -88, -12, 12), leftAtMax);
}

} // namespace
