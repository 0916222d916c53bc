#pragma once
#include "DrawBatch.h"
#include "ryx/platform/D3DTypes.h"

#include <cstdint>
#include <span>

namespace platform {

// Whether a draw's vertices (clip positions of the viewport, texture coordinates) put its texture on
// the pixels one texel per pixel, every texel centre on a pixel centre where Direct3D puts them. Then
// linear filtering reads each texel alone, and the nearest texel is the same picture for far less work.
bool areTexelsOnPixelCentres(std::span<const BatchVertex> vertices, const D3DVIEWPORT9& viewport,
                             uint32_t textureWidth, uint32_t textureHeight);

} // namespace platform
