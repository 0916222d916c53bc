#pragma once
#include "object/ObjectList.h"
#include "util/V3.h"

#include <cstdint>

class Hull;
class HullSegment;

// What the caller does with a query's solution.
enum XsectResponse : int {
    // The mover stays at the contact point; the query is done.
    XSECT_STOP = 0,
    // The rest of the path is mirrored in the segment's line.
    XSECT_REFLECT = 1,
    // The rest of the path is projected onto the segment's line, or the mover stops when it cannot slide.
    XSECT_SLIDE = 2,
    // The segment is ignored for the rest of the query.
    XSECT_PASS = 3,
};

// The swept collision query: a point moves from p1World to p2World through the level's hulls and
// meets the first segment it crosses from the front. The caller gathers the hulls once, then loops:
// checkHits finds the solution (final_hs), the caller picks a response for handleHit, and at the end
// takes destWorld as the mover's position.
//
// The work happens in each hull owner's local frame; the first iteration takes the start through the
// owner's transform as it stood at the start of the frame, so a moving outline is found crossing a
// still mover. A point pinched between a moving hull and another is settled by a second phase where
// the two outlines cross. All working state lives in the query and in the segments' working fields:
// the query allocates nothing, and only one may be alive at a time.
class Xsect {
  public:
    static constexpr uint32_t FLAG_HERO = 1;
    static constexpr uint32_t FLAG_CONTACT_HULLS = 2;
    // The query's reach beyond the path's length.
    static constexpr float RADIUS_MARGIN = 8.0f;
    // A start this far behind a segment's line still meets it, at the start's foot.
    static constexpr float START_BEHIND_TOLERANCE = 0.125f;
    static constexpr float NO_PHASE2_DISTANCE_SQUARED = 99980000.0f;
    static constexpr int MAX_ITERATIONS = 100;
    // A passed segment stays ignored beyond any iteration the query reaches.
    static constexpr int IGNORE_FOR_QUERY = 999;
    static constexpr int NO_CHOICE_VIOLATIONS = 999999;

    // A second live query is a fatal assertion.
    Xsect(float p1x, float p1y, float p1z, float p2x, float p2y, float p2z, uint32_t flags);
    ~Xsect();
    Xsect(const Xsect&) = delete;
    Xsect& operator=(const Xsect&) = delete;

    // Every hull of the level controller's hull list that its bounding circle may put within reach
    // (a packed index of the list), in list order.
    void gatherHulls();
    // The hull's segments that may be crossed: skipped by flags or its bounding circle; of a terrain's
    // evenly spaced hull only the columns under the swept x range.
    void considerHull(Hull* hull);
    // One iteration; true when a solution was found (final_hs).
    bool checkHits();
    // Applies an XsectResponse to the current solution.
    void handleHit(int response);
    // The query's state in the log.
    void dumpXsectState();

    HullSegment* final_hs = nullptr;
    V3 contactWorld;
    V3 destWorld;
    V3 direction;
    bool bBlocked = false;
    uint32_t flags = 0;
    V3 p1World;
    V3 p2World;
    float radius = 0.0f;
    int iteration = 0;
    HullSegment* best_hs = nullptr;
    int numPotentialSolutions = 0;
    HullSegment* phase2_hs = nullptr;
    V3 phase2_bestPXWorld;
    float phase2_bestDistanceSq = NO_PHASE2_DISTANCE_SQUARED;
    ObjectList candidates;
    bool bDone = false;
    bool bPhase2Solution = false;

  private:
    void addCandidate(HullSegment* segment);
    void addTerrainColumns(Hull* hull);
    void computeDot1(V3 p, bool useStartOfFrameTransform);
    void computeDot2(V3 p);
    void findPotentialSolution(HullSegment* segment);
    void reducePotentialSolutions();
    void countViolations(HullSegment* segment);
    HullSegment* chooseSolution();
    void runPhase2(Hull* hull);
    void findPhase2Crossing(Hull* hull, HullSegment* segment);
    bool isActive(const HullSegment* segment) const;
    void applyStop(HullSegment* segment);
    void applyReflect(HullSegment* segment);
    void applySlide(HullSegment* segment);
    void applyPass(HullSegment* segment);

    static bool bQueryAlive;
};
