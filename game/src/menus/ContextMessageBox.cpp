/*
 * Measures, builds and runs a question box that reports its answer through a caller's int. layout
 * computes the content size first, then walks down from the top edge with a running y, through
 * title, question and buttons. While the box is open, each tick turns a button click into an
 * answer and finishes it. Activation pulls the pointer onto a button, and rendering draws the
 * screen beneath before the box.
 */
#include "menus/ContextMessageBox.h"

#include "app/Colours.h"
#include "app/Global.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "menus/MenuTextPanel.h"
#include "object/ChildIterator.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextLabel.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LINE_TEXT_FLAGS = 3;
constexpr float LINE_STEP_FACTOR = 1.25f;

TextLabel* textLabel(const V3& at, const std::u16string& text, FontQuad* font, uint32_t colour) {
    auto* label = new TextLabel(at.x, at.y, at.z, text, font, colour);
    label->bShadow = false;
    return label;
}

float textWidth(FontQuad* font, const std::u16string& text) {
    float width = 0;
    float height = 0;
    font->measure(width, height, false, nullptr, 0, text);
    return width;
}

} // namespace

// A box is an OK box unless the caller changes the captions; clearing a caption drops its button.
// As the box is deleted when finished, the answer has to be read from the caller's int, which must
// outlive the box.
ContextMessageBox::ContextMessageBox() : firstCaption(ryx->pLanguage->getText(StringId::OK)) {
    bDeleteWhenFinished = true;
}

float ContextMessageBox::lineStep() const {
    // Rounded down to whole units: a font height of 17 gives 21.25 and so a step of 21.
    return std::floor(LINE_STEP_FACTOR * static_cast<float>(global->fontMedium->fontHeight));
}

void ContextMessageBox::layout() {
    if (result) {
        *result = NO_ANSWER;
    }
    FontQuad* titleFont = global->fontLarge;
    const float step = lineStep();
    TextBlock block(global->fontMedium, MAX_TEXT_WIDTH, step, question);
    float w = MIN_WIDTH;
    float h = 0;
    if (!title.empty()) {
        w = std::max(textWidth(titleFont, title), MIN_WIDTH);
        // Every amount added to h must match what the drawing below takes off y, or the content no
        // longer fits the panel. With a step of 25, a title font of 30, a text block of 50 and
        // buttons, h is 55 + 50 + 75 = 180.
        h = static_cast<float>(titleFont->fontHeight) + step;
    }
    w = std::max(w, block.width);
    h += block.height;
    const int buttons = (firstCaption.empty() ? 0 : 1) + (secondCaption.empty() ? 0 : 1);
    if (buttons > 0) {
        h += step + BUTTON_ROW;
        w = std::max(w, MIN_WIDTH_WITH_BUTTONS);
    }
    // Only with two buttons is there a choice to insist on. The flag itself writes no answer, so
    // callers must be ready to find NO_ANSWER after a box with fewer.
    if (buttons <= 1) {
        bFinishOnAnyInput = true;
    }
    // The content is never taller than it is wide.
    w = std::max(w, h);
    contentWidth = w;
    contentHeight = h;
    addChild(new MenuTextPanel(boxPosition, w + PANEL_MARGIN, h + PANEL_MARGIN, true, u""));
    float y = addTitle(h / 2);
    y = addQuestionLines(block, y);
    if (buttons == 0) {
        return;
    }
    y -= step;
    if (!firstCaption.empty()) {
        firstButton = addButton(firstCaption, buttons == 2 ? -BUTTON_OFFSET_X : 0.0f, y);
    }
    if (!secondCaption.empty()) {
        secondButton = addButton(secondCaption, BUTTON_OFFSET_X, y);
    }
}

float ContextMessageBox::addTitle(float y) {
    if (title.empty()) {
        return y;
    }
    addChild(textLabel(boxPosition + V3(0.0f, y, 0.0f), title, global->fontLarge, COLOUR_WHITE));
    return y - static_cast<float>(global->fontLarge->fontHeight) - lineStep();
}

// Each coloured run of each line in its colour, laid out from the centred start of its line.
float ContextMessageBox::addQuestionLines(TextBlock& block, float y) {
    for (ChildIterator lines(&block, 0); !lines.bDone; lines.next()) {
        const auto* line = static_cast<TextLine*>(lines.current);
        float x = std::trunc(-line->width / 2);
        for (ChildIterator segments(lines.current, 0); !segments.bDone; segments.next()) {
            const auto* segment = static_cast<TextSegment*>(segments.current);
            // Text without a colour of its own carries the markup's default, which is swapped for
            // white here.
            const uint32_t colour =
                segment->color == TextMarkup::defaultTextColor ? COLOUR_WHITE : segment->color;
            TextLabel* label =
                textLabel(boxPosition + V3(x, y, 0.0f), segment->text, global->fontMedium, colour);
            label->textFlags = LINE_TEXT_FLAGS;
            addChild(label);
            x = std::trunc(x + segment->width);
        }
        y -= lineStep();
    }
    return y;
}

MenuButton* ContextMessageBox::addButton(const std::u16string& caption, float x, float y) {
    // y is the top of the button row, and 25 below it is the middle of the 50-unit row. Two
    // buttons 160 wide at -85 and 85 leave a gap of 10 and span 330, the minimum width with
    // buttons.
    auto* button = new MenuButton(boxPosition + V3(x, y - BUTTON_BELOW, 0.0f), caption, u"");
    button->setWidth(BUTTON_WIDTH);
    addItem(button);
    return button;
}

void ContextMessageBox::onActivate(bool bFirst) {
    ContextMenu::onActivate(bFirst);
    // Runs after the base class, which leaves a mouse pointer alone in pointer mode; here it is
    // moved in that mode too.
    takePointer();
    if (bFirst) {
        FIND_RESOURCE(Sound, u"pop")->playWithFrequency(1.0f);
    }
}

// A touch screen has no resting pointer to take.
void ContextMessageBox::takePointer() {
    RyxInput& input = *ryx->pRyxInput;
    if ((!firstButton && !secondButton) || input.inputMode == RyxInput::INPUT_MODE_TOUCH) {
        return;
    }
    updateMousePosition();
    const V3 nearest = findNearestItem(toPointerCoordinates(mousePosition), NEAREST);
    input.setMousePosition(nearest.x, nearest.y, nearest.z);
}

void ContextMessageBox::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    answer(firstButton, 0);
    // Checked last, so if both buttons were clicked in one tick the answer is 1.
    answer(secondButton, 1);
}

void ContextMessageBox::answer(MenuButton* button, int32_t value) {
    if (!button || !button->bClicked) {
        return;
    }
    // Clearing the click makes it count once. Without a result pointer the box just closes.
    button->bClicked = false;
    if (result) {
        *result = value;
    }
    bFinished = true;
}

void ContextMessageBox::renderContents() {
    // A clear colour would wipe the view, so the screen beneath is drawn only without one, and
    // before the box so that it stays behind. The box may also be the lowest screen, with no prev.
    if (clearColour == 0) {
        if (auto* beneath = static_cast<Context*>(prev)) {
            beneath->renderWrapper();
        }
    }
    ContextMenu::renderContents();
}
