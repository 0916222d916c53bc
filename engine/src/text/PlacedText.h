#pragma once
#include <string>

// A line of text and the point it is drawn at, in the world of the current view.
struct PlacedText {
    float x = 0;
    float y = 0;
    std::u16string text;
};
