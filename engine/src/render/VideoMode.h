#pragma once
#include "object/RyxBase.h"

#include <cstdint>
#include <string>

// One display mode of the adapter, with the aspect-ratio label the options screen shows.
class VideoMode : public RyxBase {
  public:
    VideoMode(int width, int height);

    // "%dx%d", followed by " (%d:%d)" when the mode has a label.
    std::u16string toString() const;
    // Orders by width, then by height.
    bool ordersBefore(int otherWidth, int otherHeight) const;

    int32_t width;
    int32_t height;
    int32_t aspectX;
    int32_t aspectY;

  private:
    void findLabel();
};
