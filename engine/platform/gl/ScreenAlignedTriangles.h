#pragma once
#include "DrawBatch.h"

#include <cstdint>
#include <span>

namespace platform {

// Whether every triangle of a draw (its vertices taken three at a time in the given order) is half of a
// rectangle along the screen's rows and columns: its corners take two x and two y values and share one
// w. The software rasteriser draws pairs of such triangles as rectangles, far faster than triangles.
bool areScreenAlignedTriangles(std::span<const BatchVertex> vertices, std::span<const uint32_t> order);

} // namespace platform
