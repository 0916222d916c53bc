#pragma once
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "text/TextTable.h"

#include <map>

#include <memory>
#include <string>
#include <vector>

// A glyph page made in memory: one cell per width, left to right in rows of the given height that
// wrap at the simulated device's 256 pixels; a cell is as high as the row or as its entry in heights.
// Cell k's ink is a pattern of its own in opaque colours, so that pixels tell the glyphs, their
// columns and their rows apart.
inline std::unique_ptr<Texture> makeGlyphPage(const std::vector<int>& widths, int height,
                                              const std::vector<int>& heights = {}) {
    constexpr int PAGE_WIDTH = 256;
    std::vector<PixelRect> cells;
    int left = 0;
    int top = 0;
    for (size_t k = 0; k < widths.size(); ++k) {
        if (left + widths[k] > PAGE_WIDTH) {
            left = 0;
            top += height;
        }
        const int cellHeight = k < heights.size() ? heights[k] : height;
        cells.push_back({left, top, top + cellHeight, left + widths[k]});
        left += widths[k];
    }
    MemoryImageFile image(PAGE_WIDTH, top + height);
    for (size_t k = 0; k < cells.size(); ++k) {
        const PixelRect& cell = cells[k];
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                const bool ink = (x + 2 * y + static_cast<int>(k)) % 3 != 0;
                const uint32_t shade =
                    0x40u + static_cast<uint32_t>((k * 37 + static_cast<size_t>(y) * 11) & 0xBF);
                image.pixel(cell.left + x, cell.top + y) =
                    ink ? 0xFF000000u | shade << 16 | 0xFF00u | (0xFFu - shade) : 0u;
            }
        }
    }
    auto page = std::make_unique<Texture>(&image);
    for (Skin* skin : page->skins) {
        delete skin;
    }
    page->skins.clear();
    for (const PixelRect& cell : cells) {
        auto* quad = new Quad;
        quad->pTexture = page.get();
        quad->setSourceRect(cell.left, cell.top, cell.bottom, cell.right);
        page->skins.push_back(quad);
    }
    return page;
}

// The language texts the fonts read, set on the engine while it lives.
class TestTextTable : public TextTable {
  public:
    TestTextTable(std::u16string codePage, std::u16string compositeChars, bool bRtl = false)
        : codePage(std::move(codePage)), compositeChars(std::move(compositeChars)) {
        bRightToLeft = bRtl ? 1 : 0;
    }
    const char16_t* getText(int id) const override {
        switch (id) {
        case LANGUAGECODEPAGE:
            return codePage.c_str();
        case LANGUAGECOMPOSITECHARS:
            return compositeChars.c_str();
        case LANGUAGEREADINGORDER:
            return bRightToLeft ? u"RTL" : u"LTR";
        default:
            return u"";
        }
    }

    std::u16string codePage;
    std::u16string compositeChars;
};

inline void useLanguage(Ryx& engine, const std::u16string& codePage, const std::u16string& compositeChars,
                        bool bRtl = false) {
    engine.pLanguage = std::make_unique<TestTextTable>(codePage, compositeChars, bRtl);
}

// Cell widths of a whole 8-bit page: 4 to 6 pixels by symbol, with chosen ones.
inline std::vector<int> pageWidths(const std::map<int, int>& chosen = {}) {
    std::vector<int> widths(256);
    for (int s = 0; s < 256; ++s) {
        widths[size_t(s)] = 4 + s % 3;
    }
    for (const auto& [symbol, width] : chosen) {
        widths[size_t(symbol)] = width;
    }
    return widths;
}

// A font on one whole 8-bit page of the current code page, set up as the application sets up its
// fonts, createFontCache last.
struct SyntheticFont {
    SyntheticFont(const std::vector<int>& widths, int height, int letterSpacing = 1,
                  const std::vector<int>& heights = {})
        : page(makeGlyphPage(widths, height, heights)), font(std::make_unique<FontQuad>()) {
        font->letterSpacing = letterSpacing;
        font->missingGlyphWidth = 4;
        font->fontLowercaseLineRaw = 5;
        font->fontUppercaseLineRaw = 2;
        font->fontName = u"fontSynthetic";
        font->addSourceTexture(page.get(), 0, false);
        font->createFontCache();
    }

    FontQuad* operator->() const { return font.get(); }
    FontQuad* get() const { return font.get(); }

    std::unique_ptr<Texture> page;
    std::unique_ptr<FontQuad> font;
};
