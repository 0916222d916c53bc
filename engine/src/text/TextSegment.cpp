/*
 * Measures its run once, with the last spacing included, so neighbouring widths add up.
 */
#include "text/TextSegment.h"

#include "text/FontQuad.h"

TextSegment::TextSegment(FontQuad* font, UColor color, const std::u16string& text)
    : text(text), color(color) {
    float height = 0;
    font->measure(width, height, true, nullptr, 0, text);
}
