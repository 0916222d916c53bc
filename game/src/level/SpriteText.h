#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <string>

class FontQuad;
class Quad;

// A one-line caption centred on an anchor, one TextGlyph per character (and one more per accent):
// the glyphs type in from left to right 0.05 s apart, hold, and fade out one after the other. A new
// text replaces the caption as a whole.
class SpriteText : public RyxBase {
  public:
    static constexpr double GLYPH_DELAY = 0.05;

    // The font is not owned; the anchor is the centre of the caption's baseline row.
    SpriteText(FontQuad* font, float x, float y, float z);

    // Replaces the caption: each glyph shows for duration seconds after its own delay. An empty text
    // (or no font) only clears it.
    void setText(const std::u16string& text, double duration);
    // The glyphs; with bDeleteWhenEmpty the caption ends once its last glyph has gone.
    void tick(double time, double dt) override;

    bool bDeleteWhenEmpty = true;
    UColor color = 0xFFFFFFFF;
    FontQuad* font;
    V3 anchor;

  private:
    void clear();
    void addGlyph(Quad* quad, float x, float y, double delay, double duration);
};
