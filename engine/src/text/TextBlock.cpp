/*
 * Wraps a paragraph by peeling one line at a time off a working string: findBreak picks the space
 * or '|' to cut at, the piece on the reading side becomes a TextLine, and the loop goes on with
 * the rest. A line starts in the colour the line built before it ended with, so a colour code
 * holds across breaks. Right-to-left text is peeled from its end.
 */
#include "text/TextBlock.h"

#include "core/Ryx.h"
#include "text/FontQuad.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char16_t SPACE = u' ';
constexpr size_t NONE = std::u16string_view::npos;

bool readsRightToLeft() {
    return ryx->pLanguage && ryx->pLanguage->bRightToLeft != 0;
}

// The next break candidate after k: the first '|' when it comes before the first space, else the space.
size_t nextCandidate(std::u16string_view text, size_t from) {
    const size_t lineBreak = text.find(TextMarkup::LINE_BREAK, from);
    const size_t space = text.find(SPACE, from);
    return lineBreak != NONE && (space == NONE || lineBreak < space) ? lineBreak : space;
}

// The previous candidate before k: the last '|' when it lies after the last space, else the space.
size_t previousCandidate(std::u16string_view text, size_t from) {
    const size_t lineBreak = text.rfind(TextMarkup::LINE_BREAK, from);
    const size_t space = text.rfind(SPACE, from);
    return lineBreak != NONE && (space == NONE || lineBreak > space) ? lineBreak : space;
}

} // namespace

TextBlock::TextBlock(FontQuad* font, float maxWidth, float lineHeight, std::u16string_view text)
    : lineHeight(lineHeight < 0 ? static_cast<float>(font->fontHeight) : lineHeight) {
    // An empty text still gets one line with an empty segment; width and height stay 0.
    if (text.empty()) {
        addChild(new TextLine(font, TextMarkup::defaultTextColor, u""));
        return;
    }
    const bool bRightToLeft = readsRightToLeft();
    // The added space is a break that is sure to exist, so the last word is measured like the
    // others and the loop ends with nothing left.
    std::u16string rest = bRightToLeft ? u" " + std::u16string(text) : std::u16string(text) + u" ";
    UColor c = TextMarkup::defaultTextColor;
    int lines = 0;
    while (!rest.empty()) {
        const size_t b = findBreak(font, maxWidth, rest, bRightToLeft);
        const std::u16string_view line =
            bRightToLeft ? std::u16string_view(rest).substr(b + 1) : std::u16string_view(rest).substr(0, b);
        auto* textLine = new TextLine(font, c, line);
        addChild(textLine);
        ++lines;
        c = textLine->endColor;
        width = std::max(width, textLine->width);
        // The break character is dropped with the line: "ab cd ef " cut at 5 leaves "ef ", and
        // right to left " ab cd ef" cut at 3 leaves " ab".
        rest = bRightToLeft ? rest.substr(0, b) : rest.substr(b + 1);
    }
    // Three lines of height 20 in a font 16 high give 60 - 4 = 56. The member is read because the
    // parameter of the same name may be negative.
    height = static_cast<float>(lines) * this->lineHeight -
             (this->lineHeight - static_cast<float>(font->fontHeight));
}

size_t TextBlock::findBreak(FontQuad* font, float maxWidth, std::u16string_view text,
                            bool bRightToLeft) const {
    std::optional<size_t> lastFit;
    std::optional<size_t> k;
    for (;;) {
        size_t candidate = NONE;
        if (!bRightToLeft) {
            candidate = nextCandidate(text, k ? *k + 1 : 0);
        } else if (k != size_t(0)) {
            // From position 0, *k - 1 would wrap round to npos and restart the search at the end.
            candidate = previousCandidate(text, k ? *k - 1 : NONE);
        }
        // With no candidate left the whole rest has fitted, so the cut falls on the space the
        // constructor added.
        if (candidate == NONE) {
            return bRightToLeft ? 0 : text.size() - 1;
        }
        const std::u16string_view line =
            bRightToLeft ? text.substr(candidate + 1) : text.substr(0, candidate);
        float lineWidth = 0;
        float lineHeightRaw = 0;
        font->measureMarkedUp(lineWidth, lineHeightRaw, line);
        // lastFit is 0 when the text starts with a space; cutting there would make an empty line,
        // so the too-wide candidate is taken instead.
        if (lineWidth > maxWidth) {
            // A single word wider than the maximum stays whole on a line of its own.
            return lastFit && *lastFit > 0 ? *lastFit : candidate;
        }
        // Tested after the width, so a line too wide before its '|' still breaks earlier, at
        // lastFit.
        if (text[candidate] == TextMarkup::LINE_BREAK) {
            return candidate;
        }
        lastFit = candidate;
        k = candidate;
    }
}
