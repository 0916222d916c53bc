#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"

#include <string>
#include <string_view>

class FontQuad;

// A line of text with colour codes, parsed into its coloured segments (the children, in text order).
// A code that is not a colour is fatal: lines come from the program's own text tables, and text from
// outside has its separators removed where it enters.
class TextLine : public RyxBase {
  public:
    TextLine(FontQuad* font, UColor startColor, std::u16string_view text);

    // The sum of the segments' widths, world units.
    float width = 0;
    // The colour in force at the end of the line.
    UColor endColor;
};
