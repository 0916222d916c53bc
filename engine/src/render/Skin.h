#pragma once
#include "object/RyxBase.h"
#include "render/VertexBuffer.h"
#include "util/V3.h"

#include <ryx/platform/D3DXMath.h>

class Renderable;

// The drawable shape of a Renderable: geometry laid out around its centre in skin space, drawn in
// whatever world transform the owner has set. Skins are shared; they hold nothing of one user.
class Skin : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    // Takes the anchor off the matrix's translation row, so the anchor point lands on the owner's origin.
    virtual void applyAnchor(D3DXMATRIX* m);
    // Half-open in x and y around the origin; z is ignored.
    virtual bool isPointInside(float x, float y, float z);
    virtual void draw(Renderable* /*owner*/) {}
    virtual V3 getCorner();
    // Maps a point of the flat shape onto the drawn mesh, and back; the Old forms use the previous frame's shape.
    virtual V3 mapPoint(V3 p) { return p; }
    virtual V3 unmapPoint(V3 p) { return p; }
    virtual V3 mapPointOld(V3 p) { return p; }
    virtual V3 unmapPointOld(V3 p) { return p; }

    // The anchor from a keypad code 1 to 9 (1 bottom left, 5 centre, 9 top right); others centre.
    void setAnchor(int code);

    V3 anchor;
    V3 centre;
    VertexBuffer vertexBuffer;
    float width = 0.0f;
    float height = 0.0f;
};
