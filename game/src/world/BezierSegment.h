#pragma once
#include "object/ObjectLink.h"
#include "object/RyxBase.h"
#include "util/V3.h"

class BezierPath;
class BezierVertex;
class Renderable;

// A cubic Bezier curve of a path from v1 to v2, with the control points v1 + v1's tangent and
// v2 - v2's tangent, in the path's local coordinates. Its length is approximated by 31 chords and
// recomputed after replication and whenever an end vertex changes; it is not persisted.
class BezierSegment : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int LENGTH_SAMPLES = 32;
    static constexpr int EDITOR_SAMPLES = 32;
    // The parameter step of the direction's finite difference.
    static constexpr float ANGLE_STEP = 1.0f / 128.0f;
    static constexpr uint32_t COLOUR_CURVE = 0xffff0000;
    static constexpr uint32_t COLOUR_HANDLE_BASE = 0xff004000;
    static constexpr uint32_t COLOUR_HANDLE_END = 0xff00ff00;

    // A link event (an end vertex changed) recomputes the length; then the event delegate answers.
    bool handleEvent(Event& event) override;
    void netPostReplicate() override;
    // RyxBase's, then "v1", "v2" and "pPath".
    void addPropertiesTo(PropertyContainer* list) override;

    // The point at t, clamped to 0 to 1; the origin while an end vertex is missing.
    V3& evaluate(V3& out, float t);
    // The point at t and, when angle is not null, getAngle there: the chord starts at the point, which
    // is worked out once for both.
    V3& evaluate(V3& out, float t, float* angle);
    // The direction at t in radians: the chord to t + 1/128, or v2's tangent from t >= 127/128.
    float getAngle(float t);
    void computeLength();
    // The curve's samples and both tangent handles, placed in the world by the owner's transform.
    void drawEditor(Renderable* owner);

    // Replicated: the path and both end vertices, on every side.
    void connect(BezierPath* path, BezierVertex* first, BezierVertex* second);
    void local_connect(BezierPath* path, BezierVertex* first, BezierVertex* second);

    BezierVertex* getV1() const;
    BezierVertex* getV2() const;

    ObjectLink v1{this};
    ObjectLink v2{this};
    BezierPath* pPath = nullptr;
    float length = 0.0f;

  private:
    // getAngle at a clamped t whose point is here.
    float angleFrom(const V3& here, float t);
};
