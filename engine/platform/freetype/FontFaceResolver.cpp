#include "FontFaceResolver.h"

#include "ryx/platform/TextRasterizer.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string FontFaceResolver::toUtf8(const std::u16string& text) {
    std::string out;
    for (const char32_t c : TextRasterizer::codePoints(text)) {
        // Fontconfig takes no surrogates or embedded nulls; a replacement character stands in.
        appendUtf8(out, (c == 0 || (c >= 0xD800 && c < 0xE000)) ? char32_t(0xFFFD) : c);
    }
    return out;
}

bool FontFaceResolver::resolve(const std::u16string& familyName, FontFaceLocation& location) {
    if (!FcInit()) {
        return false;
    }
    Pattern request(FcPatternCreate());
    const std::string family = toUtf8(familyName);
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(request.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, request.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        return false;
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    location.path = reinterpret_cast<const char*>(file);
    location.faceIndex = index;
    return true;
}

} // namespace platform
