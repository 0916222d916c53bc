#pragma once
#include "render/Quad.h"

#include <cstdint>

// A quad laid on a strip of vertex pairs that can be curled along a circular arc, the left end staying
// in place; points map onto and off the bent shape, also as it was before this frame's change.
class ArcBentSprite : public Quad {
  public:
    V3 getCorner() override;
    V3 mapPoint(V3 p) override;
    V3 unmapPoint(V3 p) override;
    V3 mapPointOld(V3 p) override;
    V3 unmapPointOld(V3 p) override;
    // Sizes and texture coordinates of the strip, then its positions; nothing without a texture.
    void sizeFromTexture() override;
    // Resizes the strip to the segments, then sizes it from the texture.
    virtual void rebuildStrip();
    // Positions of the strip for the current bend, uploaded.
    virtual void buildMesh();

    // A tiny angle counts as straight; the first change in a frame keeps the shape before it.
    void setBend(float angle);

    int32_t segments = 2;
    float bend = 0.0f;
    float radius = 0.0f;
    float halfLength = 0.0f;
    float halfWidth = 0.0f;
    bool bTextureRotated = false;
    int32_t snapshotFrame = -1;
    float previousBend = 0.0f;
    float previousRadius = 0.0f;

  private:
    // Pair i's position along the strip: 0 at the right end, 1 at the left.
    float pairPosition(int32_t i) const;
    void resizeStrip();
    V3 map(V3 p, float arcBend, float arcRadius) const;
    V3 unmap(V3 p, float arcBend, float arcRadius) const;
};
