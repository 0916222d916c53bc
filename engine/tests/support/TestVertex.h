#pragma once

#include <cstdint>

// The engine's vertex layout (position, colour, texture coordinates) as the device tests fill it.
constexpr uint32_t RYX_VERTEX_FVF = 0x142;

struct Vertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(Vertex) == 24);
