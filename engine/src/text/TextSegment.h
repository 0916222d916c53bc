#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"

#include <string>

class FontQuad;

// A run of a marked-up line in one colour, without codes.
class TextSegment : public RyxBase {
  public:
    TextSegment(FontQuad* font, UColor color, const std::u16string& text);

    std::u16string text;
    // World units, the last character's spacing included.
    float width = 0;
    // Possibly TextMarkup::defaultTextColor: the colour of whatever draws the text.
    UColor color;
};
