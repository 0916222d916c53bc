/*
 * Builds a 24-vertex mesh from the source image of a quad it points to and draws it in the owner's
 * colour. setInnerRect stores the borders and their texture coordinates, then sizes the mesh;
 * setSize can rebuild it later from those stored values. The quad needs its texture, source
 * rectangle and coordinates before setInnerRect reads them.
 */
#include "render/NineSliceFrame.h"

#include "core/Ryx.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {

enum InnerUV { U_LEFT, V_TOP, U_RIGHT, V_BOTTOM };
constexpr int COLUMNS = 4;
constexpr int BANDS = 3;
constexpr D3DCOLOR WHITE = 0xFFFFFFFFu;

} // namespace

NineSliceFrame::NineSliceFrame(Quad* frame) : pFrameQuad(frame) {
    vertexBuffer.setSize(VERTICES);
}

void NineSliceFrame::setInnerRect(int left, int top, int bottom, int right) {
    borders = {left, top, bottom, right};
    // Borders count art pixels while the source rectangle counts texture pixels, k per art pixel:
    // with hq2x at 2, a border of 8 moves the inner edge by 16. An hq2x of 0 counts as 1.
    const int k = std::max(ryx->hq2x, 1);
    const PixelRect& r = pFrameQuad->sourceRect;
    const auto uv = pFrameQuad->pTexture->getUVRect(r.left + k * left, r.top + k * top, r.bottom - k * bottom,
                                                    r.right - k * right);
    std::copy(uv.begin(), uv.end(), innerUV);
    sizeFromTexture();
}

void NineSliceFrame::sizeFromTexture() {
    setSize((pFrameQuad->uRight - pFrameQuad->uLeft) * static_cast<float>(pFrameQuad->pTexture->width),
            std::fabs(pFrameQuad->vTop - pFrameQuad->vBottom) *
                static_cast<float>(pFrameQuad->pTexture->height));
}

void NineSliceFrame::setSize(float w, float h) {
    width = w > 0 ? w : pFrameQuad->width;
    height = h > 0 ? h : pFrameQuad->height;
    const float halfW = width / 2;
    const float halfH = height / 2;
    // Columns are placed around a centre at 0: width 100 with borders 10 and 20 gives -50, -40, 30
    // and 50.
    const float xs[COLUMNS] = {-halfW, -halfW + static_cast<float>(borders.left),
                               halfW - static_cast<float>(borders.right), halfW};
    const float us[COLUMNS] = {pFrameQuad->uLeft, innerUV[U_LEFT], innerUV[U_RIGHT], pFrameQuad->uRight};
    const float ys[COLUMNS] = {halfH, halfH - static_cast<float>(borders.top),
                               -halfH + static_cast<float>(borders.bottom), -halfH};
    const float vs[COLUMNS] = {pFrameQuad->vTop, innerUV[V_TOP], innerUV[V_BOTTOM], pFrameQuad->vBottom};
    Vertex* v = vertexBuffer.vertexData.get();
    for (int band = 0; band < BANDS; ++band) {
        for (int j = 0; j < COLUMNS; ++j) {
            // Even vertices lie on the band's upper row and odd ones on its lower row, which gives
            // the strip its zigzag.
            v[BAND_VERTICES * band + 2 * j] = {xs[j], ys[band], 0.0f, WHITE, us[j], vs[band]};
            v[BAND_VERTICES * band + 2 * j + 1] = {xs[j], ys[band + 1], 0.0f, WHITE, us[j], vs[band + 1]};
        }
    }
    vertexBuffer.upload();
}

void NineSliceFrame::draw(Renderable* owner) {
    vertexBuffer.vertexData[0].diffuse = owner->color;
    if (borders.top != 0 || borders.bottom != 0) {
        for (int band = 0; band < BANDS; ++band) {
            vertexBuffer.draw(pFrameQuad->pTexture, PRIMITIVE_TRIANGLESTRIP, BAND_VERTICES * band,
                              BAND_VERTICES);
        }
    } else {
        // With no top or bottom border the outer bands have no height, so the middle one, from
        // vertex 8, covers the frame.
        vertexBuffer.draw(pFrameQuad->pTexture, PRIMITIVE_TRIANGLESTRIP, BAND_VERTICES, BAND_VERTICES);
    }
}
