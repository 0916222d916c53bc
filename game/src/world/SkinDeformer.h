#pragma once
#include "world/BezierPath.h"
#include "world/LevelLimit.h"

#include <cstdint>

class DeformedSkinMesh;
class Quad;

// A Bezier path that bends a reference image along itself: it owns a generated DeformedSkinMesh
// (neither saved nor replicated), rebuilt after loading and after every edit from the path and the
// settings. A new one is a straight strip as long as the image, centred on the object.
class SkinDeformer : public BezierPath {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int32_t DEFAULT_SEGMENTS = 8;
    // Cross-sections of the mesh: 0 draws nothing; the most is one every 20 units of a path 80000 long.
    static constexpr LevelLimit SECTION_LIMIT{u"deformSegments", 0, 4096};

    SkinDeformer();

    // ZynObject's, then a fresh mesh as the skin.
    void netPostReplicate() override;
    // BezierPath's, then the settings into the mesh.
    void netPostReplicateGlobal() override;
    // BezierPath's (the total length), then the settings into the mesh.
    void editorChanged() override;
    // The reference image, restricted to Quad.
    Skin** getSkinField(RuntimeClass** outClass) override;
    // BezierPath's, then "pRefQuad", "deformSegments", "bSkinMap1to1", "skinThicknessScale",
    // "skinBulge", "skinOffcenter" and "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated; local_construct takes the image and lays the two end vertices w apart.
    void construct(Quad* refQuad);
    void local_construct(Quad* refQuad);
    // Copies the settings into the mesh one by one, rebuilding after each; nothing without a mesh.
    void applySkinSettings();
    DeformedSkinMesh* getMesh() const;

    int32_t deformSegments = DEFAULT_SEGMENTS;
    bool bSkinMap1to1 = false;
    Quad* pRefQuad = nullptr;
    float skinThicknessScale = 1.0f;
    float skinBulge = 0.0f;
    float skinOffcenter = 0.5f;
};
