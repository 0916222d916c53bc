/*
 * Finds the font file that fontconfig considers closest to a family name. The name is parsed as a
 * pattern, completed with defaults and matched; the location is written only on success.
 */
#include "FontFaceResolver.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

bool FontFaceResolver::resolve(const std::string& familyName, FontFaceLocation& location) {
    if (!FcInit()) {
        return false;
    }
    Pattern request(FcNameParse(reinterpret_cast<const FcChar8*>(familyName.c_str())));
    if (!request) {
        return false;
    }
    int given = 0;
    // A weight or slant in the name wins: "Sans:bold" stays bold, plain "Sans" becomes regular.
    if (FcPatternGetInteger(request.get(), FC_WEIGHT, 0, &given) != FcResultMatch) {
        FcPatternAddInteger(request.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    }
    if (FcPatternGetInteger(request.get(), FC_SLANT, 0, &given) != FcResultMatch) {
        FcPatternAddInteger(request.get(), FC_SLANT, FC_SLANT_ROMAN);
    }
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied.
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, request.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        return false;
    }
    // Stays 0, the first face, when the match has no index.
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The string belongs to match and is freed with it.
    location.path = reinterpret_cast<const char*>(file);
    location.faceIndex = index;
    return true;
}

} // namespace platform
