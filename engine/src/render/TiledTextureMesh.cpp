/*
 * Lays a grid of sub-quads, each with its own texture, edge to edge around the origin and draws
 * them from one vertex buffer, four vertices per cell. The owner fills the quads first, then calls
 * build, which reads their sizes and texture coordinates; draw needs both done.
 */
#include "render/TiledTextureMesh.h"

#include "render/Quad.h"
#include "render/Renderable.h"

TiledTextureMesh::TiledTextureMesh(int32_t cols, int32_t rows)
    : cols(cols), rows(rows), count(cols * rows), quads(static_cast<size_t>(count), nullptr) {
    vertexBuffer.setSize(4 * count);
}

void TiledTextureMesh::draw(Renderable* owner) {
    // Set in memory only: the buffer's draw reads the tint from there, so a colour change needs no
    // upload.
    vertexBuffer.vertexData[0].diffuse = owner->color;
    for (int32_t k = 0; k < count; ++k) {
        vertexBuffer.draw(quads[static_cast<size_t>(k)]->pTexture, PRIMITIVE_TRIANGLESTRIP, 4 * k, 4);
    }
}

void TiledTextureMesh::build() {
    width = 0.0f;
    for (int32_t c = 0; c < cols; ++c) {
        width += quads[static_cast<size_t>(c)]->width;
    }
    height = 0.0f;
    for (int32_t r = 0; r < rows; ++r) {
        height += quads[static_cast<size_t>(r * cols)]->height;
    }
    float top = height / 2;
    for (int32_t r = 0; r < rows; ++r) {
        // Widths of 256 and 44 give 300, so the columns start at -150 and 106.
        float left = -width / 2;
        for (int32_t c = 0; c < cols; ++c) {
            const int32_t k = r * cols + c;
            const Quad& q = *quads[static_cast<size_t>(k)];
            Vertex* v = &vertexBuffer.vertexData[static_cast<size_t>(4 * k)];
            v[0] = {left, top, 0.0f, 0xFFFFFFFFu, q.uLeft, q.vTop};
            v[1] = {left + q.width, top, 0.0f, 0xFFFFFFFFu, q.uRight, q.vTop};
            v[2] = {left, top - q.height, 0.0f, 0xFFFFFFFFu, q.uLeft, q.vBottom};
            v[3] = {left + q.width, top - q.height, 0.0f, 0xFFFFFFFFu, q.uRight, q.vBottom};
            left += q.width;
        }
        top -= quads[static_cast<size_t>(r * cols + cols - 1)]->height;
    }
    vertexBuffer.upload();
}
