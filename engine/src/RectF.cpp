/*
 * Draws rectangles and lines by building a short-lived vertex buffer for each call. The shapes
 * differ only in their corner order and primitive type.
 */
#include "RectF.h"

#include "Ryx.h"
#include "RyxGraphics.h"
#include "VertexBuffer.h"

#include <initializer_list>

namespace {

// One vertex before its depth and texture coordinates are filled in with zeros.
struct Corner {
    float x;
    float y;
    D3DCOLOR color;
};

// Builds a temporary buffer of the corners, draws it once at world identity and lets it go.
void drawImmediate(std::initializer_list<Corner> corners, int primitiveType) {
    VertexBuffer buffer(static_cast<int>(corners.size()));
    int i = 0;
    for (const Corner& corner : corners) {
        buffer.vertexData[i++] = Vertex{corner.x, corner.y, 0.0f, corner.color, 0.0f, 0.0f};
    }
    buffer.upload();
    if (ryx->pRyxGraphics && ryx->pRyxGraphics->dxDevice) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        ryx->pRyxGraphics->dxDevice->setTransform(D3DTS_WORLD, identity);
    }
    buffer.draw(nullptr, primitiveType, 0, -1);
}

} // namespace

void RectF::drawFilledRect(D3DCOLOR color) const {
    // Strip order, not outline order: the two triangles share the edge from right top to left
    // bottom.
    drawImmediate({{left, top, color}, {right, top, color}, {left, bottom, color}, {right, bottom, color}},
                  PRIMITIVE_TRIANGLESTRIP);
}

// The first corner is repeated to close the strip, so five points give four edges.
void RectF::drawRectOutline(D3DCOLOR color) const {
    drawImmediate({{left, top, color},
                   {right, top, color},
                   {right, bottom, color},
                   {left, bottom, color},
                   {left, top, color}},
                  PRIMITIVE_LINESTRIP);
}

// An end colour of 0 means the start colour, so a fade to transparent black needs another value
// with zero alpha.
void RectF::drawLine(D3DCOLOR startColor, D3DCOLOR endColor) const {
    drawImmediate({{left, top, startColor}, {right, bottom, endColor != 0 ? endColor : startColor}},
                  PRIMITIVE_LINESTRIP);
}
