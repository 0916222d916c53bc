#pragma once
#include "DrawBatch.h"

#include <span>

namespace platform {

// When every vertex of a draw has the same positive w (a flat shape facing the camera), divides the
// clip positions by it. The picture stays the same up to rounding, since with one w the
// perspective-correct interpolation is linear and the clip volume scales with w; a software rasteriser
// then interpolates without a division per pixel and may take its straight-copy paths.
void divideByCommonW(std::span<BatchVertex> vertices);

} // namespace platform
