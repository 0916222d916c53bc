#pragma once
#include <ryx/platform/D3DTypes.h>

#include <cstdint>

// The engine's one vertex layout, 24 bytes: position, colour, texture coordinates. Only the first
// vertex's colour of a draw reaches the screen, as the texture factor.
struct Vertex {
    float x;
    float y;
    float z;
    D3DCOLOR diffuse;
    float u;
    float v;
};
static_assert(sizeof(Vertex) == 24);

// D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1.
constexpr uint32_t D3DFVF_RYXVERTEX = 0x142;

// The primitive types a vertex buffer draws, by their engine codes.
enum PrimitiveType : int {
    PRIMITIVE_POINTLIST = 0,
    PRIMITIVE_LINELIST = 1,
    PRIMITIVE_LINESTRIP = 2,
    PRIMITIVE_TRIANGLELIST = 3,
    PRIMITIVE_TRIANGLESTRIP = 4,
    PRIMITIVE_TRIANGLEFAN = 5,
};
