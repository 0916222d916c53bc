#pragma once
#include "Bitmap.h"

#include <string>

// Writes a bitmap as the game's image files: a 32-bit TGA (alpha kept, rows bottom-up) or, for a name
// ending in ".jpg", a JPEG of the image laid over black.
class ImageWriter {
  public:
    static void write(const Bitmap& bitmap, const std::string& path, int jpegQuality);
    static bool isJpegName(const std::string& path) { return path.ends_with(".jpg"); }
};
