/*
 * Converts a Direct3D primitive type and count into a vertex count, a batch mode and an order of
 * source vertices. Strips and fans are unrolled into separate triangles, matching the Triangles
 * mode they report; the other known types keep their order, with its length taken from the vertex
 * count.
 */
#include "PrimitiveAssembly.h"

namespace platform {

bool primitiveVertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount, uint32_t& vertexCount) {
    // Counting in 64 bits lets the range check see an overflow: 0x55555556 triangles need
    // 0x100000002 vertices, which 32 bits would wrap to 2.
    const uint64_t count = primitiveCount;
    uint64_t vertices = 0;
    switch (type) {
    case D3DPT_POINTLIST:
        vertices = count;
        break;
    case D3DPT_LINELIST:
        vertices = count * 2;
        break;
    case D3DPT_LINESTRIP:
        vertices = count + 1;
        break;
    case D3DPT_TRIANGLELIST:
        vertices = count * 3;
        break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        vertices = count + 2;
        break;
    default:
        return false;
    }
    if (vertices > UINT32_MAX) {
        return false;
    }
    vertexCount = static_cast<uint32_t>(vertices);
    return true;
}

BatchMode batchModeOf(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return BatchMode::Points;
    case D3DPT_LINELIST:
        return BatchMode::Lines;
    case D3DPT_LINESTRIP:
        return BatchMode::LineStrip;
    default:
        return BatchMode::Triangles;
    }
}

void assemblePrimitives(D3DPRIMITIVETYPE type, uint32_t primitiveCount, std::vector<uint32_t>& order) {
    order.clear();
    switch (type) {
    case D3DPT_TRIANGLESTRIP:
        for (uint32_t i = 0; i < primitiveCount; ++i) {
            const bool bOdd = (i & 1) != 0;
            // Triangle 0 is 0, 1, 2 and triangle 1 is 2, 1, 3, so both face the same way under
            // culling.
            order.insert(order.end(), {bOdd ? i + 1 : i, bOdd ? i : i + 1, i + 2});
        }
        break;
    case D3DPT_TRIANGLEFAN:
        for (uint32_t i = 0; i < primitiveCount; ++i) {
            order.insert(order.end(), {0, i + 1, i + 2});
        }
        break;
    default: {
        uint32_t vertexCount = 0;
        // On failure vertexCount stays 0, which leaves the order empty.
        primitiveVertexCount(type, primitiveCount, vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            order.push_back(i);
        }
        break;
    }
    }
}

} // namespace platform
