#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Where a face lives: a font file and the face's index in it.
struct FontFaceLocation {
    std::string path;
    int32_t faceIndex = 0;
};

// Finds the installed font that fontconfig deems the best match for a family name, as it substitutes
// metric-compatible families for missing ones (a request for "Arial" may give Liberation Sans). The name
// is a fontconfig pattern ("Comfortaa:bold"); without a weight or slant it asks for regular upright.
class FontFaceResolver {
  public:
    // False when fontconfig offers no font file at all.
    static bool resolve(const std::string& familyName, FontFaceLocation& location);
};

} // namespace platform
