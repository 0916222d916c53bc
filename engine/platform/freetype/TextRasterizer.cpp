/*
 * Decides which font file a TextRasterizer is made from: a registered substitute for the face name
 * comes first, and fontconfig's match is asked for otherwise. It also holds the UTF-16 decoding
 * that the rasterizer uses for both measuring and drawing.
 */
#include "ryx/platform/TextRasterizer.h"

#include "FontFaceResolver.h"
#include "FreeTypeRasterizer.h"

#include <map>

namespace platform {

namespace {

std::map<std::string, std::string>& faceSubstitutes() {
    // Built on first use, so a substitute can be registered even during static initialisation.
    static std::map<std::string, std::string> substitutes;
    return substitutes;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

std::unique_ptr<TextRasterizer> TextRasterizer::createFont(const std::string& faceName,
                                                           int32_t cellHeight) {
    const auto substitute = faceSubstitutes().find(faceName);
    if (substitute != faceSubstitutes().end()) {
        // A substitute is final: if its file cannot be opened the result is null, with no fallback
        // to fontconfig.
        return createFontFromFile(substitute->second, cellHeight);
    }
    FontFaceLocation location;
    // Testing the height first spares a font lookup whose result open would refuse anyway.
    if (cellHeight <= 0 || !FontFaceResolver::resolve(faceName, location)) {
        return nullptr;
    }
    return FreeTypeRasterizer::open(location.path, location.faceIndex, cellHeight);
}

std::unique_ptr<TextRasterizer> TextRasterizer::createFontFromFile(const std::string& path,
                                                                   int32_t cellHeight) {
    return FreeTypeRasterizer::open(path, 0, cellHeight);
}

void TextRasterizer::setFaceSubstitute(const std::string& faceName, const std::string& path) {
    faceSubstitutes()[faceName] = path;
}

void TextRasterizer::clearFaceSubstitutes() {
    faceSubstitutes().clear();
}

std::u32string TextRasterizer::codePoints(std::u16string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            result += char32_t(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            // A surrogate without its partner passes through as its own value, so no unit is
            // dropped.
            result += char32_t(unit);
        }
    }
    return result;
}

} // namespace platform
