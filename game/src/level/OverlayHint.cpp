/*
 * Lays out a hint panel once its text is known and draws it over the level. The constructor sets
 * the closing input, and setHint passes the content through a remote call to local_setHint. That
 * method works in two passes: it first adds up the size of title, icon and wrapped text, then
 * places the children from the top down with the same heights. The two passes must stay in step,
 * or the content no longer fits its frame.
 */
#include "level/OverlayHint.h"

#include "app/Colours.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "level/ContinuePrompt.h"
#include "level/RpcOverlayHintSetHint.h"
#include "menus/MenuTextPanel.h"
#include "object/ChildIterator.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextLabel.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"

#include <algorithm>
#include <memory>

namespace {

BasicLink* createOverlayHint() {
    return new OverlayHint;
}

constexpr int TEXT_FLAGS_SEGMENT = 2;
constexpr int HINT_PROMPT_FLAGS = 0x24;

// Makes the later halving give whole units: 301.7 becomes 300, and half of that is 150.
float roundDownToEven(float value) {
    return static_cast<float>(2 * static_cast<int>(value / 2));
}

TextLabel* plainLabel(float x, float y, const std::u16string& text, FontQuad* font, UColor colour,
                      int flags) {
    auto* label = new TextLabel(x, y, 0, text, font, colour);
    label->textFlags = flags;
    label->bShadow = false;
    return label;
}

} // namespace

RuntimeClass OverlayHint::classRecord(0x937119d5u, &Overlay::classRecord, createOverlayHint);

OverlayHint::OverlayHint() {
    const KeyBinding& fire = global->configuration.keyBindings[GameConfiguration::FIRE];
    closeKey1 = fire.primary;
    closeKey2 = fire.alternative;
    bCloseOnTouch = true;
}

void OverlayHint::renderContents() {
    // The level is drawn first so that the panel lies over it.
    renderLevelBehind();
    ContextMenu::renderContents();
}

void OverlayHint::setHint(const std::u16string& title, const std::u16string& text, Skin* icon,
                          int32_t tutorialFrame) {
    RpcOverlayHintSetHint call(this, title, text, icon, tutorialFrame);
    call.invoke();
}

// Adds a new set of children on each call and removes none. For example, a title height of 50, an
// icon 64 high, a line height of 20 and three text lines give h = 50 + 84 + 60 = 194. Placing then
// starts at y = 97, puts the icon's top at 47 and the lines at -37, -57 and -77, and ends at -97,
// the lower edge of the content.
void OverlayHint::local_setHint(const std::u16string& title, const std::u16string& text, Skin* icon,
                                int32_t /*tutorialFrame*/) {
    FontQuad* fontMedium = global->fontMedium;
    const int lineHeight = fontMedium->fontHeight;
    const int titleHeight =
        static_cast<int>(TITLE_LINE_FACTOR * static_cast<float>(global->fontLarge->fontHeight));
    // The block is used just to wrap and measure the text; its segments become separate labels
    // below, and it is freed on return.
    const auto block =
        std::make_unique<TextBlock>(fontMedium, TEXT_WIDTH_SHARE * RyxGraphics::FOV_WIDTH, -1.0f, text);

    float w = MIN_WIDTH;
    float h = 0;
    if (!title.empty()) {
        float titleWidth = 0;
        float unused = 0;
        global->fontLarge->measure(titleWidth, unused, false, nullptr, 0, title);
        w = std::max(w, titleWidth);
        h = static_cast<float>(titleHeight);
    }
    if (icon) {
        w = std::max(w, icon->width);
        // The extra line height is the gap between the icon and the text.
        h += icon->height + static_cast<float>(lineHeight);
    }
    w = std::max(w, block->width);
    h += static_cast<float>(lineHeight * block->countChildren());
    w = roundDownToEven(w);
    h = roundDownToEven(h);
    // The content is at least as wide as it is high.
    w = std::max(w, h);
    contentWidth = w;
    contentHeight = h;

    addChild(new MenuTextPanel(V3(), w + PANEL_MARGIN, h + PANEL_MARGIN, false, u""));
    float y = h / 2;
    if (!title.empty()) {
        addChild(plainLabel(0, y, title, global->fontLarge, COLOUR_WHITE, TextLabel::DEFAULT_TEXT_FLAGS));
        y -= static_cast<float>(titleHeight);
    }
    if (icon) {
        auto* sprite = new Renderable;
        sprite->setSkin(icon);
        // y is the icon's top edge, so the sprite goes half its height lower, corrected by the
        // skin's anchor.
        sprite->setPosition(0, y + icon->anchor.y - icon->height / 2, 0);
        addChild(sprite);
        y -= icon->height + static_cast<float>(lineHeight);
    }
    for (ChildIterator line(block.get(), 0); !line.bDone; line.next()) {
        auto* textLine = static_cast<TextLine*>(line.current);
        // Centres the line. The start and each segment's advance are cut to whole units, so labels
        // begin on whole positions.
        float x = static_cast<float>(static_cast<int>(-textLine->width / 2));
        for (ChildIterator part(textLine, 0); !part.bDone; part.next()) {
            const auto* segment = static_cast<TextSegment*>(part.current);
            // Text without a markup colour of its own becomes white; other colours are kept.
            const UColor colour =
                segment->color == TextMarkup::defaultTextColor ? COLOUR_WHITE : segment->color;
            addChild(plainLabel(x, y, segment->text, fontMedium, colour, TEXT_FLAGS_SEGMENT));
            x += static_cast<float>(static_cast<int>(segment->width));
        }
        y -= static_cast<float>(lineHeight);
    }
    // Measured from the panel's lower edge, margin included: h = 194 gives 10 - 147 = -137.
    addChild(plainLabel(0, PROMPT_ABOVE_BOTTOM - (h + PANEL_MARGIN) / 2, continuePromptText(closeKey1),
                        global->fontSmall, PROMPT_COLOUR, HINT_PROMPT_FLAGS));
}
