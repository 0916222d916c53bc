/*
 * Text is drawn one byte at a time, each glyph rendered afresh and the pen moved by its advance,
 * so width and draw agree on the length.
 */
#include "LabelPainter.h"

#include <algorithm>

// The ascent is measured with the face, which therefore has to be declared before it.
LabelPainter::LabelPainter() : face(LABEL_FACE, LABEL_PIXEL_SIZE), ascent(face.render('H').top + 1) {}

int32_t LabelPainter::width(const std::string& text) const {
    int32_t total = 0;
    for (const char c : text) {
        total += face.render(char32_t(uint8_t(c))).advance;
    }
    return total;
}

void LabelPainter::draw(Bitmap& target, int32_t x, int32_t y, const std::string& text, UColor color) const {
    for (const char c : text) {
        const RenderedGlyph glyph = face.render(char32_t(uint8_t(c)));
        Bitmap ink(glyph.width, glyph.rows, color & 0x00FFFFFF);
        for (int32_t gy = 0; gy < glyph.rows; ++gy) {
            for (int32_t gx = 0; gx < glyph.width; ++gx) {
                // Coverage replaces the alpha of the given colour.
                ink.pixel(gx, gy) = (color & 0x00FFFFFF) | (uint32_t(glyph.at(gx, gy)) << 24);
            }
        }
        target.blend(ink, x + glyph.left, y + ascent - glyph.top);
        x += glyph.advance;
    }
}
