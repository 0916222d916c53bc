/*
 * Lays out a caption as separate child glyphs that each carry their own start delay and duration,
 * so after setText the timing is left to the glyphs, and tick only watches for the last one to go.
 */
#include "level/SpriteText.h"

#include "level/TextGlyph.h"
#include "render/Quad.h"
#include "text/FontQuad.h"

SpriteText::SpriteText(FontQuad* font, float x, float y, float z) : font(font), anchor(x, y, z) {}

void SpriteText::clear() {
    // Ends only because destroy() takes the glyph out of the child list.
    while (lastChild) {
        static_cast<RyxBase*>(lastChild)->destroy();
    }
}

void SpriteText::setText(const std::u16string& text, double duration) {
    clear();
    if (text.empty() || !font) {
        return;
    }
    float width = 0.0f;
    float height = 0.0f;
    font->measure(width, height, false, nullptr, 0, text);
    // Half the width is cut to whole units: a caption 101 wide starts 50 left of the anchor.
    float x = anchor.x - static_cast<float>(static_cast<int>(width) / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const FontGlyph& glyph = font->getGlyph(text[i]);
        // Spaces count too: the glyph at index 10 starts after 0.5 s, and its accent with it.
        const double delay = GLYPH_DELAY * static_cast<double>(i);
        addGlyph(glyph.pBaseQuad, x, anchor.y, delay, duration);
        if (glyph.pAccentQuad) {
            addGlyph(glyph.pAccentQuad, x + static_cast<float>(glyph.accentOffsetX),
                     anchor.y + static_cast<float>(glyph.accentOffsetY), delay, duration);
        }
        x += static_cast<float>(font->glyphWidth(glyph) + glyph.spacing);
    }
}

void SpriteText::addGlyph(Quad* quad, float x, float y, double delay, double duration) {
    auto* glyph = new TextGlyph(quad, x, y, anchor.z, delay, duration);
    glyph->color = color;
    // Drawn before its first tick, a glyph already shows its starting alpha rather than full colour.
    glyph->applyAlpha();
    addChild(glyph);
}

void SpriteText::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    if (bDeleteWhenEmpty && !firstChild) {
        bPendingDelete = true;
    }
}
