#pragma once
#include "world/ZynObject.h"

#include <cstdint>

// A zone laid over the level (water, mud and other ground that changes how Santa moves or ruins
// presents). Its extent is its editor sprite's rectangle ("editor_areas:0") or circle
// ("editor_areas:1", diameter = the sprite's width) under the area's transform. Every area of a level
// is in the level controller's dangerAreaList; the kind (areaType 0 to 5) is also its priority when
// areas overlap. In play it is invisible; the editor shows it tinted by kind.
class Area : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int KIND_COUNT = 6;
    static constexpr int KIND_WATER = 2;
    static constexpr int KIND_MUD = 3;
    static constexpr float COLLISION_SENSITIVITY = 0.7f;
    // A hero whose collision radius exceeds this makes the large splash.
    static constexpr float LARGE_SPLASH_RADIUS = 30.0f;
    static constexpr uint32_t KIND_COLOURS[KIND_COUNT] = {0xffffffff, 0xff00ffff, 0xff0000ff,
                                                          0xff804000, 0xff00ff00, 0xffff0000};

    // Collision sensitivity 0.7, the inverse transform kept, the skin "editor_areas:0".
    Area();

    // ZynObject's; then the area joins dangerAreaList as its level list.
    void netPostReplicate() override;
    // The tinted sprite while the editor shows trigger areas; the area's children (splashes) always.
    void renderObject() override;
    // Update, then the skin by shape (a circle is scaled uniformly) and the tint by kind.
    void editorChanged() override;
    // The splash sound of water (2) and mud (3) when the hero crosses the area's contact hull.
    void onHeroCollision(Santa* hero, Xsect& query) override;
    // The particles of a crossing at the query's contact point, thrown along its segment's normal; a
    // child of the area, so they are ticked and drawn with it.
    void addSplash(const Xsect& query, bool bLarge);
    // ZynObject's, then "bRectangularArea" and "areaType".
    void addPropertiesTo(PropertyContainer* list) override;

    // Whether the object's collision circle (collision sensitivity times bounds radius) touches the
    // area; a rectangle's corners are rounded by ellipses of the rectangle's half sizes.
    bool overlapsObject(Renderable* object);
    // Whether the world point lies in the area; a circle's radius ignores the area's scale.
    bool containsPoint(float x, float y, float z);

    bool bRectangularArea = false;
    int32_t areaType = 0;

  private:
    bool overlapsRectangle(const V3& local, float rx, float ry) const;
};
