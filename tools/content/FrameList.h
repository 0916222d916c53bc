#pragma once
#include "render/SkinRecord.h"

#include <string>
#include <vector>

// The frames of a sheet as its artist lists them beside the SVG, one line per frame:
//   index left top width height [origin_adjust_x origin_adjust_y]  # what uses it
// Blank lines and text after '#' are ignored; indices run from 0 without gaps.
class FrameList {
  public:
    // Throws ContentError naming the file and line of a fault.
    static FrameList parse(const std::string& text, const std::string& fileName);
    static FrameList readFile(const std::string& path);

    // Throws ContentError when a frame is empty or leaves the image.
    void checkInside(int32_t imageWidth, int32_t imageHeight, const std::string& fileName) const;
    // The skin information file of the engine: one "Skin N" section per frame.
    std::string toIni() const;

    std::vector<SkinRecord> frames;
};
