#pragma once
#include "object/ObjectLink.h"
#include "util/PixelRect.h"
#include "world/ZynObject.h"

class Quad;
class Terrain;

// A still sprite cut from a reference image (rectShrink takes fractions off its sides), standing on a
// terrain by the foot of the sprite: it keeps its height above the ground and its x offset from the
// terrain, and is seated at them again whenever it or its terrain is edited.
class Vegetation : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int MATERIAL_LEAVES = 4;
    static constexpr int ANCHOR_BOTTOM_CENTRE = 2;

    // Leaves underfoot; the sprite's skin is the object's own.
    Vegetation();

    // ZynObject's, then a fresh skin cut from the image.
    void netPostReplicate() override;
    // Refreshes the skin and seats the object on its terrain.
    void editorChanged() override;
    // Keeps the height above the terrain and the offset from it, then moves.
    void editorSetPosition(float x, float y, float z) override;
    // The reference image, restricted to Quad.
    Skin** getSkinField(RuntimeClass** outClass) override;
    // ZynObject's, then "pTerrain", "pRefQuad", "rectShrink" (left, top, right, bottom),
    // "terrainHoverY", "terrainDeltaX" and "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated; local_construct takes the image, whose absence is the fatal assertion
    // "pRefQuad != NULL".
    void construct(Quad* refQuad);
    void local_construct(Quad* refQuad);
    // Cuts the sprite out of the image, anchored at its bottom centre; nothing without an image.
    void refreshSkin();
    Terrain* getTerrain() const;
    // The rectangle with the fractions cut off its sides, each cut a share of what the previous one
    // left (top before bottom, left before right), truncated before the next.
    static PixelRect cutRect(const PixelRect& rect, float left, float top, float right, float bottom);

    ObjectLink pTerrain{this};
    Quad* pRefQuad = nullptr;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float terrainDeltaX = 0.0f;
    float terrainHoverY = 0.0f;
};
