/*
 * Works out a display mode's aspect-ratio label once, at construction, and uses it when the mode
 * is written as text. Until a label is found the aspect fields hold the size itself, which is how
 * toString recognises a mode without one.
 */
#include "render/VideoMode.h"

#include "util/StringUtils.h"

#include <cmath>

namespace {

struct AspectLabel {
    float ratio;
    int32_t x;
    int32_t y;
};

// Decimal ratios rather than exact ones, so that near sizes such as 1366x768 still read 16:9.
constexpr AspectLabel ASPECT_LABELS[] = {
    {1.25f, 5, 4}, {1.33f, 4, 3}, {1.5f, 3, 2}, {1.6f, 16, 10}, {1.66f, 5, 3}, {1.77f, 16, 9},
};
// Smaller than half the least gap between table ratios, 0.06, so no size matches two labels.
constexpr float LABEL_TOLERANCE = 0.01f;

} // namespace

VideoMode::VideoMode(int width, int height) : width(width), height(height), aspectX(width), aspectY(height) {
    findLabel();
}

void VideoMode::findLabel() {
    if (height <= 0) {
        return;
    }
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    for (const AspectLabel& label : ASPECT_LABELS) {
        if (std::fabs(ratio - label.ratio) < LABEL_TOLERANCE) {
            aspectX = label.x;
            aspectY = label.y;
            return;
        }
    }
    // Catches ratios at or just above a whole number: 2048x1024 becomes 2:1, while 2047x1024
    // truncates to 1 and gets no label.
    const int32_t whole = width / height;
    if (std::fabs(ratio - static_cast<float>(whole)) < LABEL_TOLERANCE) {
        aspectX = whole;
        aspectY = 1;
    }
}

std::u16string VideoMode::toString() const {
    if (aspectX == width) {
        return formatString(u"%dx%d", width, height);
    }
    return formatString(u"%dx%d (%d:%d)", width, height, aspectX, aspectY);
}

bool VideoMode::ordersBefore(int otherWidth, int otherHeight) const {
    return width < otherWidth || (width == otherWidth && height < otherHeight);
}
