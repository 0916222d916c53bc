/*
 * Splits a line at its separators in one pass: the text before a separator becomes a segment in
 * the current colour, then the code after it sets the next colour. With a separator before the
 * brace, "ab{ff0000}cd" gives "ab" in startColor and "cd" in 0xFFFF0000, which is also endColor.
 */
#include "text/TextLine.h"

#include "core/ErrorManager.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"

#include <algorithm>

TextLine::TextLine(FontQuad* font, UColor startColor, std::u16string_view text) : endColor(startColor) {
    UColor c = startColor;
    // Keeps one child even for an empty line.
    if (text.empty()) {
        addChild(new TextSegment(font, c, std::u16string()));
    }
    while (!text.empty()) {
        const size_t separator = text.find(TextMarkup::SEPARATOR);
        const std::u16string_view segment = text.substr(0, separator);
        // Adjacent codes leave no empty segment between them; the last one counts.
        if (!segment.empty()) {
            addChild(new TextSegment(font, c, std::u16string(segment)));
        }
        if (separator == std::u16string_view::npos) {
            break;
        }
        text.remove_prefix(separator + 1);
        const std::u16string_view code = text.substr(0, std::min(text.size(), TextMarkup::CODE_LENGTH));
        text.remove_prefix(code.size());
        // A separator at the very end leaves an empty code: the colour stays.
        if (code.empty()) {
            break;
        }
        const std::optional<UColor> value = TextMarkup::readCode(code);
        // Reading *value below relies on this error being fatal.
        if (!value) {
            RYX_ERROR_AS(u"TextLine::TextLine", u"Couldn't extract markup from line '%s'",
                         std::u16string(code));
        }
        c = *value;
    }
    for (BasicLink* node = firstChild; node; node = node->next) {
        width += static_cast<TextSegment*>(node)->width;
    }
    endColor = c;
}
