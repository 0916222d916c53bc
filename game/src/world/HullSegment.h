#pragma once
#include "object/ObjectLink.h"
#include "object/ObjectList.h"
#include "object/RyxBase.h"
#include "util/V3.h"

#include <cstdint>

class Hull;
class HullVertex;

// A directed edge of a hull from v1 to v2, in the owner's local coordinates, chained to the segments
// before and after it in creation order. Its derived fields (direction, normal, length, collision
// range, joints) are persisted with it and recomputed only by updateGeometry: when a vertex moves
// (a link event) or an outline is built or edited; loading a level keeps the stored values.
//
// The normal is the direction turned a quarter turn counter-clockwise: it points into the open side,
// so outlines around solid ground run clockwise. A joint is 0 without a neighbour on that side,
// 1 where the outline turns clockwise or not at all (convex), 2 where it turns counter-clockwise
// (concave). A hit counts from collisionLengthMin up to (not including) collisionLengthMax along the
// segment, measured from v1: the range reaches 0.125 past the end at a joint and 0.125 before the
// start at a concave joint, so hits at corners are not lost.
class HullSegment : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int JOINT_NONE = 0;
    static constexpr int JOINT_CONVEX = 1;
    static constexpr int JOINT_CONCAVE = 2;
    static constexpr int JOINT_COUNT = 3;
    static constexpr float JOINT_EXTENSION = 0.125f;

    // Takes the next creation number.
    HullSegment();
    ~HullSegment() override;

    // A link event (a vertex moved) recomputes the geometry; then the event delegate answers.
    bool handleEvent(Event& event) override;
    // RyxBase's, then "v1", "v2", "pHull", "prevSegment", "nextSegment", "dV", "along", "normal",
    // "length", "collisionLengthMin", "collisionLengthMax", "alongDirection", "normalDirection",
    // "prevJoint", "nextJoint".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated: pHull = hull, v1 and v2 linked to the vertices, then updateGeometry, on every side.
    void connect(Hull* hull, HullVertex* first, HullVertex* second);
    void local_connect(Hull* hull, HullVertex* first, HullVertex* second);
    // Recomputes the derived fields and the joints shared with the neighbours, then notifies the
    // holders of links to the segment. A segment missing a vertex keeps its values.
    void updateGeometry();
    // The slope in world space through the owner's transform; reversed for a mirrored owner, so a
    // floor stays near 0. An ownerless hull's segment uses its local points.
    float getWorldAngle();

    HullVertex* getV1() const;
    HullVertex* getV2() const;

    ObjectLink v1{this};
    ObjectLink v2{this};
    Hull* pHull = nullptr;
    HullSegment* prevSegment = nullptr;
    HullSegment* nextSegment = nullptr;
    V3 dV;
    V3 along;
    V3 normal;
    float length = 0.0f;
    float collisionLengthMin = 0.0f;
    float collisionLengthMax = 0.0f;
    float alongDirection = 0.0f;
    float normalDirection = 0.0f;
    int32_t prevJoint = JOINT_NONE;
    int32_t nextJoint = JOINT_NONE;
    // Working fields of the collision query (Xsect), meaningful only while one runs: the node that
    // links the segment into the query's candidates, the iterations in which it was answered, a
    // potential solution, reduced, violated, relevant to the second phase and until which it is
    // ignored, and the path's ends, their signed distances and the contact point in this pass.
    ObjectList candidateNode{this};
    int32_t wasFinalSolutionInIteration = -1;
    int32_t wasPotentialSolutionInIteration = -1;
    int32_t wasReductionTestedInIteration = -1;
    int32_t wasViolatedInIteration = -1;
    int32_t wasRelevantInIteration = -1;
    int32_t ignoreInIteration = -1;
    int32_t violations = 0;
    V3 p1Local;
    V3 p2Local;
    float dot1 = 0.0f;
    bool bDot1Pass = false;
    float dot2 = 0.0f;
    bool bDot2Pass = false;
    V3 pXWorld;
    float pXdotAlong = 0.0f;
    // Frames in which the collision query considered and hit the segment (editor drawing).
    int32_t debug_consideredFrame = -1;
    int32_t debug_collidedFrame = -1;
    int32_t serialNumber;

    // The creation number of the next segment.
    static int32_t nextSerialNumber;
};
