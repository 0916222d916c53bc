#pragma once
#include "object/ObjectLink.h"
#include "world/LevelLimit.h"
#include "world/ZynObject.h"

#include <cstdint>

class Quad;
class Terrain;
class TerrainSkin;

// A decoration strip laid along a terrain: a band of its reference image (pSkinRefQuad) repeated over
// skinSegments consecutive terrain columns centred on the strip's x (an offset from the terrain's),
// following one row's heights and normals when it is refreshed. It owns its generated skin, a
// TerrainSkin, which is not persisted: the strip makes it after replication and generates the mesh
// once the level exists (netPostReplicateGlobal) and after every edit of the strip. The strip deletes
// itself when its terrain goes.
class TerrainDeco : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    // skinFlags bits.
    static constexpr int FLIP = 0x1;
    static constexpr int BOTTOM_ROW = 0x2;
    static constexpr int STRAIGHT_UP = 0x4;
    static constexpr int TAPER_IN = 0x8;
    static constexpr int TAPER_OUT = 0x10;
    static constexpr int RAMP_START = 0x20;
    static constexpr int RAMP_END = 0x40;
    static constexpr int REPEAT_DEPTH = 0x80;
    static constexpr int FULL_DEPTH = 0x100;
    static constexpr int LOCAL_U = 0x200;
    static constexpr int MIN_KEY_SEGMENTS = 4;
    // Columns a strip may span: 0 draws nothing, the most is far wider than any terrain.
    static constexpr LevelLimit SEGMENT_LIMIT{u"skinSegments", 0, 16384};
    static constexpr int KEY_T = 20;
    static constexpr int KEY_Z = 44;
    static constexpr int KEY_X = 45;
    static constexpr int KEY_C = 46;
    static constexpr int KEY_W = 17;
    static constexpr int KEY_S = 31;
    static constexpr int KEY_Q = 16;
    static constexpr int KEY_A = 30;

    // Owns its skin and keeps its inverse transform.
    TerrainDeco();

    // The terrain gone: the strip marks itself for deletion. Its keys; then ZynObject's handling.
    bool handleEvent(Event& event) override;
    // ZynObject's, then a fresh TerrainSkin.
    void netPostReplicate() override;
    // Generates the mesh once every object exists.
    void netPostReplicateGlobal() override;
    // Re-centres the strip on its column and regenerates it; the skin's anchor accumulates the
    // correction that puts the first column on the terrain's point.
    void editorChanged() override;
    // The reference image, of class Quad.
    Skin** getSkinField(RuntimeClass** outClass) override;
    // ZynObject's, then "pTerrain", "pSkinRefQuad", "skinNudge", "skinNudgeAbs", "skinTexScale" (x and
    // y only), "skinFlags", "skinStartingSegment", "skinSegments" and "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated set-up: the terrain, the image (required) and a positive column count.
    void construct(Terrain* terrain, Quad* quad, int32_t segments, int32_t flags);
    void local_construct(Terrain* terrain, Quad* quad, int32_t segments, int32_t flags);

    Terrain* getTerrain() const;
    TerrainSkin* getTerrainSkin() const;
    // The row the strip follows.
    int row() const { return (skinFlags & BOTTOM_ROW) ? 1 : 0; }
    // skinSegments within SEGMENT_LIMIT: the columns the strip is made of.
    int32_t segmentCount() const { return SEGMENT_LIMIT.clampCount(skinSegments); }

    ObjectLink pTerrain{this};
    Quad* pSkinRefQuad = nullptr;
    V3 skinNudge;
    V3 skinNudgeAbs;
    V3 skinTexScale{1.0f, 1.0f, 1.0f};
    int32_t skinFlags = 0;
    int32_t skinStartingSegment = 0;
    int32_t skinSegments = 0;

  private:
    bool onKey();
};
