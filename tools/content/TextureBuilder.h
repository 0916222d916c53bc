#pragma once
#include <string>

// Turns a rasterised sheet (PNG) into the image file the game reads: a 32-bit TGA with alpha, stored
// bottom-up, or a JPEG for a name ending in ".jpg"; with a frame list, the skin information file
// "<image>.ini" beside it.
class TextureBuilder {
  public:
    static constexpr int JPEG_QUALITY = 90;
    // Transparent pixels take their neighbours' colour this far out, for clean filtered edges.
    static constexpr int EDGE_BLEED_PIXELS = 4;

    // framesPath empty: one frame, the whole image, and no ini file. Throws ContentError.
    static void build(const std::string& pngPath, const std::string& framesPath,
                      const std::string& imagePath);
};
