#pragma once
#include "Bitmap.h"

#include <string>

// PNG files of the content tools: the rasteriser's output and the contact sheets.
class PngCodec {
  public:
    // Straight (not premultiplied) alpha; throws ContentError when the file cannot be read.
    static Bitmap read(const std::string& path);
    static void write(const std::string& path, const Bitmap& bitmap);
};
