/*
 * Keeps a four-vertex strip in step with a size and a share of a texture. setSourceRect turns
 * pixels into texture coordinates, and sizeFromTexture and setSize then rebuild the vertices from
 * them, so pTexture must be set first.
 */
#include "render/Quad.h"

#include "render/Renderable.h"
#include "render/Texture.h"

#include <cmath>

namespace {
BasicLink* createQuad() { return new Quad; }
} // namespace

RuntimeClass Quad::classRecord(u"Quad", &Skin::classRecord, createQuad);

Quad::Quad() {
    vertexBuffer.setSize(4);
}

void Quad::draw(Renderable* owner) {
    vertexBuffer.vertexData[0].diffuse = owner->color;
    vertexBuffer.draw(pTexture, PRIMITIVE_TRIANGLESTRIP, 0, -1);
}

void Quad::sizeFromTexture() {
    // vTop may be larger or smaller than vBottom, so the height takes the absolute difference.
    setSize((uRight - uLeft) * static_cast<float>(pTexture->width),
            std::fabs(vTop - vBottom) * static_cast<float>(pTexture->height));
}

void Quad::setSize(float w, float h) {
    width = w;
    height = h;
    const float x = w / 2;
    const float y = h / 2;
    Vertex* v = vertexBuffer.vertexData.get();
    v[0] = {-x, y, 0.0f, 0xFFFFFFFFu, uLeft, vTop};
    v[1] = {x, y, 0.0f, 0xFFFFFFFFu, uRight, vTop};
    v[2] = {-x, -y, 0.0f, 0xFFFFFFFFu, uLeft, vBottom};
    v[3] = {x, -y, 0.0f, 0xFFFFFFFFu, uRight, vBottom};
    vertexBuffer.upload();
}

void Quad::setSourceRect(int left, int top, int bottom, int right) {
    sourceRect = {left, top, bottom, right};
    // getUVRect takes bottom before right but returns right before bottom.
    const auto uv = pTexture->getUVRect(left, top, bottom, right);
    uLeft = uv[0];
    vTop = uv[1];
    uRight = uv[2];
    vBottom = uv[3];
    sizeFromTexture();
}
