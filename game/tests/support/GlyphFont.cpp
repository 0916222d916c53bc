/*
 * Makes drawn text readable in tests by giving each character a texture of its own. The
 * constructor builds one page per character; after a recorded action, textsIn maps the texture of
 * each draw back to its character and joins neighbouring glyphs into texts.
 */
#include "support/GlyphFont.h"

#include "render/Quad.h"
#include "render/Texture.h"
#include "text/FontQuad.h"

#include <cmath>
#include <map>

namespace {

constexpr char16_t FIRST_PRINTABLE = u' ';
constexpr char16_t LAST_PRINTABLE = u'~';
constexpr float SAME_PLACE = 1e-3f;

V3 translationOf(const platform::HeadlessDraw& draw) {
    // The matrices use row vectors, so the translation is in the fourth row.
    return V3(draw.world._41, draw.world._42, draw.world._43);
}

} // namespace

GlyphFont::GlyphFont() : font(std::make_unique<FontQuad>()) {
    font->bUseFontCache = false;
    font->fontHeightRaw = GLYPH_HEIGHT;
    font->fontHeight = GLYPH_HEIGHT;
    // Fills pages in character order without gaps, which textsIn relies on: 'A' is 65 and the
    // blank 32, so pages[33] belongs to 'A'.
    for (char16_t c = FIRST_PRINTABLE; c <= LAST_PRINTABLE; ++c) {
        auto page = std::make_unique<Texture>(GLYPH_WIDTH, GLYPH_HEIGHT, 0);
        auto* quad = new Quad;
        quad->pTexture = page.get();
        page->addChild(quad);
        quad->setSize(GLYPH_WIDTH, GLYPH_HEIGHT);
        FontGlyph& glyph = font->getGlyph(c);
        glyph.pBaseQuad = quad;
        glyph.spacing = SPACING;
        pages.push_back(std::move(page));
    }
}

GlyphFont::~GlyphFont() = default;

std::vector<DrawnText> GlyphFont::textsIn(const std::vector<platform::HeadlessDraw>& draws) const {
    // A page gets its device texture when first drawn.
    std::map<const platform::Direct3DTexture*, char16_t> characterOf;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Skipping pages without a device texture also keeps a draw with a null texture from
        // matching a character.
        if (const platform::Direct3DTexture* deviceTexture = pages[i]->dxTexture.get()) {
            characterOf[deviceTexture] = static_cast<char16_t>(FIRST_PRINTABLE + i);
        }
    }
    std::vector<DrawnText> texts;
    bool bInText = false;
    V3 next;
    for (const platform::HeadlessDraw& draw : draws) {
        const auto found = draw.bClear ? characterOf.end() : characterOf.find(draw.texture);
        // A clear or a draw with a foreign texture ends the run, even if the next glyph would fit
        // on.
        if (found == characterOf.end()) {
            bInText = false;
            continue;
        }
        const V3 at = translationOf(draw);
        // bInText comes first because it guarantees that texts has a last element.
        const bool bFollows = bInText && texts.back().colour == draw.color &&
                              std::fabs(at.x - next.x) < SAME_PLACE &&
                              std::fabs(at.y - next.y) < SAME_PLACE && std::fabs(at.z - next.z) < SAME_PLACE;
        if (bFollows) {
            texts.back().text += found->second;
        } else {
            texts.push_back({std::u16string(1, found->second), draw.color, at});
        }
        bInText = true;
        // One advance is 7 units along the glyph's own x axis, scaled and turned by the world
        // matrix: at x = 10 with a scale of 2 the next glyph is due at 24.
        next = V3(at.x + static_cast<float>(GLYPH_WIDTH + SPACING) * draw.world._11,
                  at.y + static_cast<float>(GLYPH_WIDTH + SPACING) * draw.world._12, at.z);
    }
    return texts;
}

std::vector<DrawnText> GlyphFont::textsDrawnBy(const std::function<void()>& action) const {
    return textsIn(recordDraws(action));
}

std::vector<platform::HeadlessDraw> recordDraws(const std::function<void()>& action) {
    platform::HeadlessDrawLog& log = platform::headlessDrawLog();
    // Drops earlier draws, so the action must not call recordDraws itself: the inner call would
    // discard what the outer one had gathered and stop its recording.
    log.draws.clear();
    log.bRecording = true;
    action();
    log.bRecording = false;
    return std::move(log.draws);
}
