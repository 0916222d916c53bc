#pragma once
#include "object/RyxBase.h"

#include <string>
#include <string_view>

class FontQuad;

// A marked-up paragraph word-wrapped into TextLines (the children, in display order) no wider than a
// maximum, with '|' as a forced break; right to left while the language reads that way.
class TextBlock : public RyxBase {
  public:
    // A negative lineHeight means the font's fontHeight; maxWidth is compared with raw widths.
    TextBlock(FontQuad* font, float maxWidth, float lineHeight, std::u16string_view text);

    // The widest line, world units.
    float width = 0;
    // (lines - 1) x lineHeight + the font's fontHeight.
    float height = 0;
    float lineHeight;

  private:
    // The position where the next line ends (left to right) or starts (right to left).
    size_t findBreak(FontQuad* font, float maxWidth, std::u16string_view text, bool bRightToLeft) const;
};
