#pragma once
#include "world/BezierPath.h"

#include <cstdint>

// A path that lays out a row of sweets along itself when the level is loaded for play, their kinds
// stepping from sweetType to sweetType + sweetTypeDelta; an open path has a sweet at each end, a loop
// does not repeat its start. In the editor it shows the row as a preview instead; 1/2 step the first
// kind, Q/W the count, Z/X the delta.
class SweetPath : public BezierPath {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int32_t DEFAULT_INSTANCES = 3;
    // A damaged file's count lays out no more than this.
    static constexpr int32_t MAX_INSTANCES = 1000;
    static constexpr int MAX_KIND = 9;
    static constexpr int KEY_1 = 2;
    static constexpr int KEY_2 = 3;
    static constexpr int KEY_Q = 16;
    static constexpr int KEY_W = 17;
    static constexpr int KEY_Z = 44;
    static constexpr int KEY_X = 45;

    // One sweet of the row: where along the path (0 start, 1 end) and its kind.
    struct Placement {
        float alpha;
        int kind;
    };

    // The editor keys; else BezierPath's.
    bool handleEvent(Event& event) override;
    // BezierPath's; outside edit mode, on a path with segments, the row of sweets.
    void netPostReplicateGlobal() override;
    // BezierPath's; in edit mode, in view, the row's preview.
    void renderObject() override;
    // BezierPath's, then "sweetInstances", "sweetType" and "sweetTypeDelta".
    void addPropertiesTo(PropertyContainer* list) override;

    // The number of sweets laid out: sweetInstances, at most MAX_INSTANCES.
    int32_t rowLength() const;
    // The i-th sweet of the row.
    Placement placement(int i) const;
    // The world point at a share of the path's length.
    V3 pointAt(float alpha);

    int32_t sweetInstances = DEFAULT_INSTANCES;
    int32_t sweetType = 0;
    int32_t sweetTypeDelta = 0;

  private:
    void layOutSweets();
    void drawPreview();
    bool onEditKey();
};
