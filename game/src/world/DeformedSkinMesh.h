#pragma once
#include "render/Quad.h"

#include <cstdint>

class BezierPath;

// The generated skin of a skinned path: a reference image bent along the path as one triangle strip of
// deformSegments cross-sections spaced evenly by length. Vertex 2i is the edge of cross-section i on
// the side of the curve's normal (its direction turned a quarter turn counter-clockwise), vertex
// 2i + 1 the other edge, in the path's local coordinates; width and height hold the extent around
// the origin. Never saved: the owner rebuilds it from the path and its settings.
//
// Fewer than two cross-sections draw nothing (fewer than one: no vertices at all); without a reference
// image the mesh keeps its vertices and builds nothing.
class DeformedSkinMesh : public Quad {
  public:
    static constexpr int DEFAULT_SEGMENTS = 8;
    static constexpr uint32_t VERTEX_COLOUR = 0xffffffff;

    explicit DeformedSkinMesh(BezierPath* path);

    // The strip with the reference texture, tinted by the owner's colour.
    void draw(Renderable* owner) override;
    // Sizes only: the vertices are the strip's, not a rectangle's.
    void sizeFromTexture() override;
    // Inside the extent and nearer than half the strip's thickness to a cross-section's middle.
    bool isPointInside(float x, float y, float z) override;

    // Resizes the vertex array to two per cross-section (none below one).
    void setSegments(int32_t segments);
    // Takes the image and sets the texture coordinates, then rebuilds.
    void setRefQuad(Quad* quad);
    // The positions and the extent from the path's current shape; uploads the vertices.
    void rebuild();
    // Share of the strip from the start at cross-section i.
    float shareAt(int i) const;

    BezierPath* pPath;
    Quad* pRefQuad = nullptr;
    int32_t deformSegments = DEFAULT_SEGMENTS;
    bool bSkinMap1to1 = false;
    float skinThicknessScale = 1.0f;
    float skinBulge = 0.0f;
    float skinOffcenter = 0.5f;
};
