#pragma once
#include <string>
#include <vector>

// One frame of an art source's "<texture>.frames" list: its pixel rectangle on the sheet and the shift of
// the drawn frame against the sprite's origin (x right, y down).
struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float adjustX = 0.0f;
    float adjustY = 0.0f;
};

// Parses "index left top width height [adjust_x adjust_y]  # use" lines; indices run 0, 1, 2 ... and
// every rectangle must lie inside the sheet. On a bad line answers false with a message naming it.
bool parseFrameList(const std::string& text, int sheetWidth, int sheetHeight, std::vector<FrameRect>& frames,
                    std::string& error);

// Reads width="W" height="H" from an SVG's root element; false when they are missing or not positive.
bool readSvgSize(const std::string& svg, int& width, int& height);

// Loads "<base>.svg" and its frames (one frame, the whole sheet, when "<base>.frames" does not exist).
bool loadFrameList(const std::string& base, std::vector<FrameRect>& frames, std::string& error);
