#pragma once
#include "ryx/platform/D3DTypes.h"

#include <cstdint>
#include <vector>

namespace platform {

// How queued vertices are drawn. Triangles of every kind become separate triangles, so draws of
// lists, strips and fans can share one draw call; points and line lists join their own kind; a line
// strip is drawn alone, as a strip.
enum class BatchMode { Points, Lines, LineStrip, Triangles };

// The vertices primitiveCount primitives of that type use; false for an unknown type.
bool primitiveVertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount, uint32_t& vertexCount);

BatchMode batchModeOf(D3DPRIMITIVETYPE type);

// The source vertices, as offsets from the first, in the order the batch draws them. Strips keep
// Direct3D's winding: every second triangle takes its first two vertices the other way round.
void assemblePrimitives(D3DPRIMITIVETYPE type, uint32_t primitiveCount, std::vector<uint32_t>& order);

} // namespace platform
