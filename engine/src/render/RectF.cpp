/*
 * Draws a rectangle or its diagonal by listing coloured corners in drawing order and handing them
 * to VertexBuffer as a temporary vertex list.
 */
#include "render/RectF.h"

#include "render/VertexBuffer.h"

#include <initializer_list>
#include <vector>

namespace {

struct Corner {
    float x;
    float y;
    D3DCOLOR color;
};

// Builds the corners at depth 0 without texture coordinates.
void drawImmediate(std::initializer_list<Corner> corners, int primitiveType) {
    std::vector<Vertex> vertices;
    for (const Corner& corner : corners) {
        vertices.push_back(Vertex{corner.x, corner.y, 0.0f, corner.color, 0.0f, 0.0f});
    }
    VertexBuffer::drawUntexturedOnce(vertices, primitiveType);
}

} // namespace

void RectF::drawFilledRect(D3DCOLOR color) const {
    // A triangle strip needs this zigzag order; going round the corners would leave part of the
    // rectangle uncovered.
    drawImmediate({{left, top, color}, {right, top, color}, {left, bottom, color}, {right, bottom, color}},
                  PRIMITIVE_TRIANGLESTRIP);
}

void RectF::drawRectOutline(D3DCOLOR color) const {
    // The first corner is repeated because a line strip does not close itself.
    drawImmediate({{left, top, color},
                   {right, top, color},
                   {right, bottom, color},
                   {left, bottom, color},
                   {left, top, color}},
                  PRIMITIVE_LINESTRIP);
}

void RectF::drawLine(D3DCOLOR startColor, D3DCOLOR endColor) const {
    drawImmediate({{left, top, startColor}, {right, bottom, endColor != 0 ? endColor : startColor}},
                  PRIMITIVE_LINESTRIP);
}
