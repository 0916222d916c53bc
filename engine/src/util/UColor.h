#pragma once
#include <cstdint>

// A colour 0xAARRGGBB: the pixel format of every image and texture, held little-endian (B, G, R, A).
using UColor = uint32_t;
