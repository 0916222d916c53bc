/*
 * Gives a rectangular skin its hit test, corner and anchor, all derived from width, height and
 * centre.
 */
#include "render/Skin.h"

namespace {
BasicLink* createSkin() { return new Skin; }
} // namespace

RuntimeClass Skin::classRecord(u"Skin", &RyxBase::classRecord, createSkin);

void Skin::applyAnchor(D3DXMATRIX* m) {
    m->_41 -= anchor.x;
    m->_42 -= anchor.y;
    m->_43 -= anchor.z;
}

bool Skin::isPointInside(float x, float y, float /*z*/) {
    const float halfWidth = width / 2;
    const float halfHeight = height / 2;
    return -halfWidth <= x && x < halfWidth && -halfHeight <= y && y < halfHeight;
}

V3 Skin::getCorner() {
    return centre + V3(width / 2, height / 2, 0.0f);
}

void Skin::setAnchor(int code) {
    if (code < 1 || code > 9) {
        code = 5;
    }
    // Code 6 gives column 2 and row 1, so the anchor lies half a width right of the centre. The
    // result is not updated later, so size and centre have to be set first.
    const int column = (code - 1) % 3;
    const int row = (code - 1) / 3;
    anchor.x = centre.x + static_cast<float>(column - 1) * (width / 2);
    anchor.y = centre.y + static_cast<float>(row - 1) * (height / 2);
    anchor.z = centre.z;
}
