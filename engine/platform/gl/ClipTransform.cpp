/*
 * Keeps the three transforms a vertex passes through and multiplies them together only when a
 * point is next transformed after a change. Setting several matrices between draws therefore costs
 * one recomputation.
 */
#include "ClipTransform.h"

namespace platform {

ClipTransform::ClipTransform() {
    D3DXMatrixIdentity(&world);
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
    D3DXMatrixIdentity(&combined);
}

bool ClipTransform::isValidType(D3DTRANSFORMSTATETYPE type) const {
    return type == D3DTS_WORLD || type == D3DTS_VIEW || type == D3DTS_PROJECTION;
}

D3DXMATRIX& ClipTransform::slot(D3DTRANSFORMSTATETYPE type) {
    // Types other than world and view fall through to projection, so isValidType has to be asked
    // before set or get.
    switch (type) {
    case D3DTS_WORLD:
        return world;
    case D3DTS_VIEW:
        return view;
    default:
        return projection;
    }
}

void ClipTransform::set(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX& matrix) {
    slot(type) = matrix;
    bCombinedStale = true;
}

const D3DXMATRIX& ClipTransform::get(D3DTRANSFORMSTATETYPE type) const {
    switch (type) {
    case D3DTS_WORLD:
        return world;
    case D3DTS_VIEW:
        return view;
    default:
        return projection;
    }
}

ClipPosition ClipTransform::apply(float x, float y, float z) {
    if (bCombinedStale) {
        D3DXMatrixMultiply(&combined, &world, &view);
        // Writing over its own operand works because D3DXMatrixMultiply builds the product in a
        // local first.
        D3DXMatrixMultiply(&combined, &combined, &projection);
        bCombinedStale = false;
    }
    const D3DXMATRIX& m = combined;
    // The point counts as having w = 1, so the fourth row is added unscaled. No division by w
    // happens here.
    return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
            x * m._13 + y * m._23 + z * m._33 + m._43, x * m._14 + y * m._24 + z * m._34 + m._44};
}

} // namespace platform
