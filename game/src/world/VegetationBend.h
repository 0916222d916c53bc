#pragma once
#include "object/ObjectLink.h"
#include "world/LevelLimit.h"
#include "world/Spring.h"
#include "world/ZynObject.h"

#include <cstdint>

class ArcBentSprite;
class Quad;
class Terrain;

// A plant or branch the hero can stand on, drawn as a sprite bent along an arc (cut from pRefQuad):
// its bend is baseBendAngle plus the y of an embedded spring that the hero pushes while he stands on
// it, so it bends under him and swings back. The hull maps through the sprite, so the ground bends
// with the picture. Tied to a terrain, it keeps its height above the ground and its x offset when the
// level is edited. In the editor, a drag with B held turns the base bend.
class VegetationBend : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int MATERIAL_LEAVES = 4;
    static constexpr int32_t DEFAULT_BEND_SEGMENTS = 8;
    // Segments of the bent sprite's mesh: at least one, and more than a sprite's pixels never show.
    static constexpr LevelLimit BEND_SEGMENT_LIMIT{u"bendSegments", 1, 256};
    static constexpr float SPRING_MASS = 0.01f;
    static constexpr float SPRING_K = 2.0f;
    static constexpr float SPRING_DAMPING = 10.0f;
    static constexpr float COLLISION_SENSITIVITY = 0.5f;
    static constexpr float REBEND_THRESHOLD = 0.001f;
    static constexpr int ANCHOR_LEFT_MIDDLE = 4;
    static constexpr int KEY_B = 48;

    // Leaves underfoot, standing upright (turned a quarter turn), owning its sprite.
    VegetationBend();

    // ZynObject's; outside edit mode the spring moves and the sprite re-bends when the angle moved.
    void tick(double time, double dt) override;
    // A drag with B held turns the base bend; else ZynObject's.
    bool handleEvent(Event& event) override;
    // ZynObject's, then a fresh bent sprite cut from the image.
    void netPostReplicate() override;
    // Refreshes the sprite and seats the plant on its terrain.
    void editorChanged() override;
    // Keeps the height above the terrain and the offset from it, then moves.
    void editorSetPosition(float x, float y, float z) override;
    // The reference image, restricted to Quad.
    Skin** getSkinField(RuntimeClass** outClass) override;
    // Sets the spring's force from where the hero stands: none at the base, most at the far end.
    void onHeroStandsOn(Santa* hero, V3 position, V3 pointBelow) override;
    // ZynObject's, then "spring", "pTerrain", "pRefQuad", "rectShrink", "terrainHoverY",
    // "terrainDeltaX", "bendSegments", "baseBendAngle", "bRotate90" and "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated; local_construct takes the image, whose absence is the fatal assertion
    // "pRefQuad != NULL".
    void construct(Quad* refQuad);
    void local_construct(Quad* refQuad);
    // Cuts and bends the sprite from the image; nothing without an image or a sprite.
    void refreshSkin();
    ArcBentSprite* getSprite() const;
    Terrain* getTerrain() const;
    // The angle brought into [-pi, pi] by whole turns; 0 for an angle that is not finite.
    static float withinHalfTurn(float angle);

    Spring spring;
    ObjectLink pTerrain{this};
    Quad* pRefQuad = nullptr;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float terrainDeltaX = 0.0f;
    float terrainHoverY = 0.0f;
    int32_t bendSegments = DEFAULT_BEND_SEGMENTS;
    float baseBendAngle = 0.0f;
    bool bRotate90 = true;

  private:
    void turnBaseBendByDrag();
};
