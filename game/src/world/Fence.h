#pragma once
#include "world/BezierPath.h"
#include "world/LevelLimit.h"

#include <cstdint>
#include <vector>

class Skin;
class Texture;

// Scenery along a Bezier path: stakeCount evenly spaced stakes from the path's start to its end,
// joined by crossbeams, in one of four looks of the image "fence" (skins 0 to 3 the stakes, 4 to 7
// their crossbeams). A new fence is a straight path 256 long through its origin. Off-screen fences
// are skipped by boundingRadius, kept from the last edit.
class Fence : public BezierPath {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int TYPE_COUNT = 4;
    static constexpr int CROSSBEAM_SKIN_OFFSET = 4;
    static constexpr float NEW_HALF_LENGTH = 128.0f;
    // The margin around the farthest stake that still holds the fence's art.
    static constexpr float BOUNDS_MARGIN = 128.0f;
    static constexpr int32_t DEFAULT_STAKES = 2;
    // Stakes laid out every frame: one every 16 units of a fence across a level 16000 wide.
    static constexpr LevelLimit STAKE_LIMIT{u"stakeCount", 0, 1024};

    // A stake or crossbeam in the fence's local frame.
    struct Piece {
        Skin* skin;
        V3 position;
        float angle;
        float scaleX;
    };

    // The image "fence" (fatal when missing).
    Fence();

    // Draws the fence unless it is off the current camera's view; then BezierPath's drawing.
    void renderObject() override;
    // BezierPath's, then the bounding radius around the stakes.
    void editorChanged() override;
    // BezierPath's; a stake count outside STAKE_LIMIT is logged.
    void netPostReplicateGlobal() override;
    // BezierPath's, then "boundingRadius" (read-only), "fenceType", "stakeCount", "bCrossbeams" and
    // "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated; local_construct lays the straight two-point path.
    void construct();
    void local_construct();

    // The crossbeams (when drawn) and then the stakes, in drawing order. A skin the image lacks is
    // null: the drawing keeps the previous one.
    std::vector<Piece> layout();
    // Stake i's point and direction in local coordinates.
    V3 stakeAt(int i, float* angle);
    // stakeCount within STAKE_LIMIT: the stakes laid out.
    int32_t stakes() const { return STAKE_LIMIT.clampCount(stakeCount); }
    // The crossbeam's overlap past the stakes for the type; 0 for an unknown type.
    static float crossbeamOverlap(int type);

    int32_t stakeCount = DEFAULT_STAKES;
    Texture* pFenceImage = nullptr;
    bool bCrossbeams = true;
    float boundingRadius = 0.0f;
    int32_t fenceType = 0;

  private:
    Skin* skinAt(int index) const;
    bool isOffView() const;
};
