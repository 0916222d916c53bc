#include "FuzzSupport.h"
#include "core/HeadlessRyx.h"
#include "image/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextLine.h"
#include "text/TextSegment.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Marked-up paragraphs parsed into lines and wrapped, left to right and right to left: byte 0 gives the
// maximum width, byte 1 the direction, each further byte a character drawn mostly from the markup's own
// (separator, braces, hex digits, bar, space). Bad codes are fatal by design; anything else must end
// with lines whose segments hold no more characters than the text.

namespace {

constexpr char16_t ALPHABET[] = u" |\x1e{}0123456789abcdefABCDEFxyz\x00e9\x20ac";
constexpr size_t ALPHABET_SIZE = sizeof(ALPHABET) / sizeof(char16_t) - 1;

class FuzzTexts : public TextTable {
  public:
    const char16_t* getText(int id) const override { return id == LANGUAGECODEPAGE ? u"1252" : u"No"; }
};

struct Setup {
    Setup() {
        engine->hq2x = 1;
        engine->pLanguage = std::make_unique<FuzzTexts>();
        // 64 cells of up to 4 pixels in each of four rows.
        MemoryImageFile image(256, 32);
        page = std::make_unique<Texture>(&image);
        for (Skin* skin : page->skins) {
            delete skin;
        }
        page->skins.clear();
        for (int s = 0; s < 256; ++s) {
            auto* cell = new Quad;
            cell->pTexture = page.get();
            const int left = 4 * (s % 64);
            const int top = 8 * (s / 64);
            cell->setSourceRect(left, top, top + 8, left + 1 + s % 4);
            page->skins.push_back(cell);
        }
        font.letterSpacing = -1;
        font.addSourceTexture(page.get(), 0, false);
        font.createFontCache();
    }

    HeadlessRyx engine;
    std::unique_ptr<Texture> page;
    FontQuad font;
};

size_t lineCharacters(const BasicLink& line) {
    size_t count = 0;
    for (const BasicLink* segment = line.firstChild; segment; segment = segment->next) {
        count += static_cast<const TextSegment*>(segment)->text.size();
    }
    return count;
}

size_t blockCharacters(const BasicLink& block) {
    size_t count = 0;
    for (const BasicLink* line = block.firstChild; line; line = line->next) {
        count += lineCharacters(*line);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    installThrowingFatalErrorSink();
    if (size < 2) {
        return 0;
    }
    const auto maxWidth = static_cast<float>(data[0]);
    setup.engine->pLanguage->bRightToLeft = data[1] & 1;
    std::u16string text;
    for (size_t i = 2; i < size; ++i) {
        text.push_back(data[i] < 0xC0 ? ALPHABET[data[i] % ALPHABET_SIZE] : static_cast<char16_t>(data[i]));
    }
    try {
        const TextBlock block(&setup.font, maxWidth, -1, text);
        if (block.countChildren() < 1 || blockCharacters(block) > text.size()) {
            __builtin_trap();
        }
    } catch (const FatalError&) {
        // A code that is no colour.
    }
    try {
        const TextLine line(&setup.font, 1, text);
        if (lineCharacters(line) > text.size()) {
            __builtin_trap();
        }
    } catch (const FatalError&) {
        // As above.
    }
    return 0;
}
