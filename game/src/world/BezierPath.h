#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"
#include "world/ZynObject.h"

class BezierSegment;
class BezierVertex;

// A level object holding a chain of vertices with tangents joined by cubic Bezier segments, in its
// local coordinates. Positions along it are addressed by a length from the first vertex: within a
// segment the parameter grows linearly with the length (not an exact arc-length parameter). A closed
// path (bLooping) wraps lengths around totalLength, which is persisted and re-summed only by
// editorChanged.
//
// In the editor: A adds a vertex at the pointer, C closes the loop, D removes the last vertex, L
// straightens the path; a pointer move with M held drags the nearest vertex, with N the nearest
// tangent handle. The selected path, or every path while the editor shows paths, draws its vertices,
// curves, handles and a marker running along it at 64 units per second.
class BezierPath : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int KEY_A = 30;
    static constexpr int KEY_C = 46;
    static constexpr int KEY_D = 32;
    static constexpr int KEY_L = 38;
    static constexpr int KEY_M = 50;
    static constexpr int KEY_N = 49;
    // A new vertex's tangent as a share of the chord from the previous one.
    static constexpr float NEW_TANGENT_SHARE = 0.25f;
    static constexpr float PICK_DISTANCE_SQUARED = 99980000.0f;
    static constexpr float MARKER_SPEED = 64.0f;
    static constexpr float MARKER_LENGTH = 64.0f;
    static constexpr uint32_t COLOUR_FIRST_VERTEX = 0x80ff0000;
    static constexpr uint32_t COLOUR_VERTEX = 0xffff0000;
    static constexpr uint32_t COLOUR_MARKER_BASE = 0xff800000;
    static constexpr uint32_t COLOUR_MARKER_TIP = 0xffff0000;

    BezierPath();
    ~BezierPath() override;

    // The editor keys; everything else goes to ZynObject's.
    bool handleEvent(Event& event) override;
    // Without a skin, the bounds radius is the farthest vertex from the local origin.
    void netPostReplicateGlobal() override;
    // ZynObject's, then the editor drawing of the path.
    void renderObject() override;
    // Updates, then re-sums totalLength.
    void editorChanged() override;
    // ZynObject's, then "bLooping", "totalLength", "vertices" and "segments".
    void addPropertiesTo(PropertyContainer* list) override;

    // A registered vertex at the local point and, after the first, a segment from the previous last
    // vertex; the tangents become a quarter of the chord (the first vertex's only while it is alone).
    void addPoint(float x, float y, float z);
    // A segment from the last vertex to the first; nothing on a closed path or below two vertices.
    void closeLoop();
    // The last vertex and its segments; nothing with two vertices or fewer.
    void removeLastPoint();
    // Every vertex onto the local line y = 0, tangents a quarter of the new chords.
    void flatten();
    // The segment holding length L and the parameter t in it: L wraps on a loop and is clamped on an
    // open path; past every segment the last one at t = 1 (null only without segments).
    BezierSegment* findSegment(float L, float* t);
    // The point at length L and, when angle is not null, the direction there (local coordinates). A
    // path without segments (other objects in the list do not count) is the fatal assertion
    // "!segments.isEmpty()": callers check hasSegment first.
    V3& evaluateL(V3& out, float L, float* angle);
    BezierVertex* findNearestVertex(V3 p);
    BezierVertex* findNearestHandle(V3 p);
    void dragVertex();
    void dragHandle();

    BezierVertex* firstVertex() const;
    BezierVertex* lastVertex() const;
    // The first and last segments of the segment list; a damaged level may list other objects there,
    // which are passed over.
    BezierSegment* firstSegment() const;
    BezierSegment* lastSegment() const;
    bool hasSegment() const;

    float totalLength = 0.0f;
    bool bLooping = false;
    RyxBase vertices;
    RyxBase segments;

  private:
    BezierSegment* newSegment(BezierVertex* first, BezierVertex* second, const std::u16string& function);
    void raiseChanged();
    bool pointerLocal(V3& local);
    bool onEditKey(Event& event);
    bool onPointerMoved(Event& event);
    void drawEditor();
};
