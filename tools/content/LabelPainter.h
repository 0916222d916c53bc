#pragma once
#include "Bitmap.h"
#include "FreeTypeFace.h"

#include <string>

// Writes short labels (ASCII) onto bitmaps: the names and frame numbers of the contact sheets.
class LabelPainter {
  public:
    static constexpr const char* LABEL_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int LABEL_PIXEL_SIZE = 11;
    static constexpr int32_t LINE_HEIGHT = 14;

    LabelPainter();

    int32_t width(const std::string& text) const;
    // The text's top at y.
    void draw(Bitmap& target, int32_t x, int32_t y, const std::string& text, UColor color) const;

  private:
    FreeTypeFace face;
    int32_t ascent = 0;
};
