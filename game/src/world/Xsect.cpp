/*
 * Sweeps a point along a straight path and resolves what it hits, one contact per iteration.
 * gatherHulls must run first, as it fills the candidate list that the later steps walk. checkHits
 * then narrows the candidates by start side, end side and crossing point, and picks one; handleHit
 * rewrites the path or ends the query before the next checkHits. The stages talk through fields on
 * the segments, where iteration numbers serve as stamps, so a mark from an earlier iteration goes
 * stale without being cleared.
 */
#include "world/Xsect.h"

#include "core/Console.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "world/Hull.h"
#include "world/HullCullIndex.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <cmath>

bool Xsect::bQueryAlive = false;

namespace {

// The hulls near a query's start, kept between queries.
HullCullIndex cullIndex;

// Candidates are linked through the candidateNode inside each segment, and its owner leads back to
// the segment. Nodes of a hull's own segment list are the segments themselves and must go through
// segmentListed instead.
HullSegment* segmentOf(BasicLink* node) {
    return static_cast<HullSegment*>(static_cast<ObjectList*>(node)->owner);
}

// The next link is read after the visit, so a visitor may change a segment's fields but must not
// unlink it.
template <class Visit> void forEachCandidate(ObjectList& candidates, Visit visit) {
    for (BasicLink* node = candidates.firstChild; node; node = node->next) {
        visit(segmentOf(node));
    }
}

// A hull's segment list as a damaged level may fill it: anything else listed there is passed over.
HullSegment* segmentListed(BasicLink* node) {
    auto* object = static_cast<RyxBase*>(node);
    return object->getClass()->isKindOf(&HullSegment::classRecord) ? static_cast<HullSegment*>(object)
                                                                   : nullptr;
}

ZynObject* contactOwner(const HullSegment* segment) {
    return segment->pHull->getOwner();
}

V3 startOf(const HullSegment* segment) {
    return segment->getV1()->vertex;
}

// Positive on the side the normal points to, negative behind the line. Only x and y count.
float signedDistance(const HullSegment* segment, V3 p) {
    const V3 v = startOf(segment);
    return segment->normal.x * (p.x - v.x) + segment->normal.y * (p.y - v.y);
}

// Position along the segment's direction, measured from its first vertex; it can lie below zero or
// past the far end.
float alongCoordinate(const HullSegment* segment, V3 p) {
    const V3 v = startOf(segment);
    return segment->along.x * (p.x - v.x) + segment->along.y * (p.y - v.y);
}

V3 footOf(const HullSegment* segment, V3 p) {
    return startOf(segment) + segment->along * alongCoordinate(segment, p);
}

// The upper bound is excluded: with a range of 0 to 10, 0 is a hit and 10 is not, which leaves a
// shared end point to the neighbour.
bool inCollisionRange(const HullSegment* segment, float u) {
    return segment->collisionLengthMin <= u && u < segment->collisionLengthMax;
}

V3 interpolateClamped(V3 a, V3 b, float t) {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * clamped;
}

// ZynObject::update stamps this frame number, so an owner that was updated this frame counts as
// moved even if its transform came out the same.
bool movedThisFrame(const ZynObject* owner) {
    return owner->lastTransformFrame == ryx->frameCounter;
}

bool isKind(RyxBase* object, const RuntimeClass* kind) {
    return object && object->getClass()->isKindOf(kind);
}

// The point through the owner's frame, once per run of consecutive candidates of one hull.
class RunTransform {
  public:
    template <class Convert> V3 get(const HullSegment* segment, Convert convert) {
        if (segment->pHull != hull) {
            hull = segment->pHull;
            local = convert(contactOwner(segment));
        }
        return local;
    }

  private:
    const Hull* hull = nullptr;
    V3 local;
};

} // namespace

Xsect::Xsect(float p1x, float p1y, float p1z, float p2x, float p2y, float p2z, uint32_t queryFlags)
    : flags(queryFlags), p1World(p1x, p1y, p1z), p2World(p2x, p2y, p2z) {
    RYX_ASSERT(!bQueryAlive);
    bQueryAlive = true;
    // The reach is fixed here from the original path: from (0,0) to (30,40) it is 50 + 8 = 58.
    // Hulls have to be gathered before a response moves p1World, or the circle would no longer
    // cover that path.
    radius = std::sqrt((p2World - p1World).squaredLength()) + RADIUS_MARGIN;
}

Xsect::~Xsect() {
    bQueryAlive = false;
}

void Xsect::gatherHulls() {
    const GameController* GC = findGameController();
    // Without a controller or a hull list there are no candidates, and checkHits simply reports no
    // hit.
    if (!GC || !GC->hullList) {
        return;
    }
    cullIndex.forEachNear(GC->hullList, p1World, radius, [this](Hull* hull) { considerHull(hull); });
}

void Xsect::considerHull(Hull* hull) {
    ZynObject* owner = hull->getOwner();
    if (!owner) {
        return;
    }
    if (hull->bHeroOnly && !(flags & FLAG_HERO)) {
        return;
    }
    if (hull->hullType == Hull::TYPE_CONTACT && !(flags & FLAG_CONTACT_HULLS)) {
        return;
    }
    // The larger of the two scales keeps the circle around a stretched hull. A bounding radius of
    // 20 at scale 2 by 1 gives 40, and with a query radius of 58 the hull is dropped once its
    // centre is 98 or more from the start.
    const float reach = hull->boundingRadius * std::max(owner->scale.x, owner->scale.y) + radius;
    // The first iteration converts the start with the old transform, so a moved owner is also
    // tested at its old centre.
    const V3 centre = movedThisFrame(owner) ? owner->oldBoundsCentre : owner->boundsCentre;
    // Squares are compared to avoid a root. The negated form also drops a hull whose distance is
    // not a number.
    if (!(reach * reach > (p1World - centre).squaredLength())) {
        return;
    }
    if (hull->bEvenlySpaced) {
        if (isKind(owner, &Terrain::classRecord)) {
            addTerrainColumns(hull);
            return;
        }
        // The column shortcut relies on Terrain's column lookup, so another owner falls through to
        // the full walk below.
        RYX_LOG(u"Evenly spaced hull of a %s that is not a terrain: taking all its segments.",
                owner->getClass()->getName());
    }
    for (BasicLink* node = hull->segments.firstChild; node; node = node->next) {
        if (HullSegment* segment = segmentListed(node)) {
            addCandidate(segment);
        }
    }
}

void Xsect::addTerrainColumns(Hull* hull) {
    auto* terrain = static_cast<Terrain*>(hull->getOwner());
    const int c0 = terrain->columnAtWorldX(p1World.x - radius);
    const int c1 = terrain->columnAtWorldX(p1World.x + radius);
    // One extra column on each side covers segments that only just reach into the range. Columns 4
    // to 7 become 3 to 8, or 3 to 7 on a terrain of 8 segments.
    const int i0 = std::max(c0 - 1, 0);
    const int i1 = std::min(c1 + 1, terrain->segments - 1);
    // A range wholly outside the terrain comes out empty: a c1 of -2 gives i1 = -1 against i0 = 0.
    if (i0 > i1) {
        return;
    }
    // A list shorter than the columns simply ends early.
    for (int i = i0; i <= i1; ++i) {
        BasicLink* node = hull->segmentEntryAt(i);
        if (!node) {
            return;
        }
        if (HullSegment* segment = segmentListed(node)) {
            addCandidate(segment);
        }
    }
}

void Xsect::addCandidate(HullSegment* segment) {
    // A damaged level may list a segment that lacks its vertices or its hull.
    if (!segment->getV1() || !segment->getV2() || !segment->pHull) {
        return;
    }
    candidates.addChild(&segment->candidateNode);
    // Stamps left by an earlier query would be mistaken for this one's, since every query counts
    // its iterations from 1. The value -1 matches no iteration and makes the segment active from
    // the start.
    segment->wasFinalSolutionInIteration = -1;
    segment->wasPotentialSolutionInIteration = -1;
    segment->wasReductionTestedInIteration = -1;
    segment->wasViolatedInIteration = -1;
    segment->wasRelevantInIteration = -1;
    segment->ignoreInIteration = -1;
    segment->debug_consideredFrame = ryx->frameCounter;
}

bool Xsect::isActive(const HullSegment* segment) const {
    // A segment hit in iteration 3 gets the value 4: it sits out iteration 4 and takes part again
    // in 5.
    return iteration > segment->ignoreInIteration;
}

// Order matters here: the counter moves first because all stamps compare against it, and the
// end-point test needs the start-point results. When nothing is found, final_hs and the contact
// fields keep the values of the last hit.
bool Xsect::checkHits() {
    if (bDone) {
        return false;
    }
    iteration += 1;
    best_hs = nullptr;
    phase2_hs = nullptr;
    numPotentialSolutions = 0;
    phase2_bestDistanceSq = NO_PHASE2_DISTANCE_SQUARED;
    bPhase2Solution = false;
    // Only the first iteration uses the old transform. Later ones start from a path already
    // expressed in the present state of the frame.
    computeDot1(p1World, iteration == 1);
    computeDot2(p2World);
    forEachCandidate(candidates, [this](HullSegment* segment) { findPotentialSolution(segment); });
    if (numPotentialSolutions == 0) {
        return false;
    }
    // From here on the chosen segment's pXWorld is the contact point, whichever way it was
    // settled.
    best_hs = chooseSolution();
    RYX_ASSERT_AS(u"Xsect::checkHits", best_hs != NULL);
    best_hs->debug_collidedFrame = ryx->frameCounter;
    // The next path usually starts on this segment's line, where the start tolerance would let it
    // be hit again at once. A pass response later raises this value for the rest of the query.
    best_hs->ignoreInIteration = iteration + 1;
    final_hs = best_hs;
    return true;
}

void Xsect::computeDot1(V3 p, bool useStartOfFrameTransform) {
    RunTransform run;
    forEachCandidate(candidates, [&](HullSegment* segment) {
        // An ignored segment keeps its old local points and flags, which is why the later steps
        // test isActive again before reading them.
        if (!isActive(segment)) {
            return;
        }
        segment->p1Local = run.get(segment, [&](ZynObject* owner) {
            return useStartOfFrameTransform ? owner->world2localOld(p) : owner->world2local(p);
        });
        segment->dot1 = signedDistance(segment, segment->p1Local);
        // With a tolerance of 0.125, a start at -0.1 still counts as in front, while one at -0.2
        // does not.
        segment->bDot1Pass = segment->dot1 >= -START_BEHIND_TOLERANCE;
    });
}

void Xsect::computeDot2(V3 p) {
    RunTransform run;
    forEachCandidate(candidates, [&](HullSegment* segment) {
        if (!isActive(segment) || !segment->bDot1Pass) {
            return;
        }
        segment->p2Local = run.get(segment, [&](ZynObject* owner) { return owner->world2local(p); });
        segment->dot2 = signedDistance(segment, segment->p2Local);
        // The end must be behind the line and deeper than the start. From -0.1 to -0.3 passes;
        // from -0.1 to -0.05 is on its way out and fails. It also makes dot1 - dot2 positive, so
        // the later division has a non-zero divisor.
        segment->bDot2Pass = segment->dot2 < 0.0f && segment->dot1 > segment->dot2;
    });
}

void Xsect::findPotentialSolution(HullSegment* segment) {
    // bDot2Pass is not refreshed when the start test fails, so it means something only together
    // with bDot1Pass.
    if (!isActive(segment) || !segment->bDot1Pass || !segment->bDot2Pass) {
        return;
    }
    // Distances 3 and -1 put the contact at 3 / 4 = 0.75 of the path. A start slightly behind the
    // line would give a negative fraction, clamped to the start itself, so its foot on the line is
    // used instead.
    const V3 contact = segment->dot1 < 0.0f
                           ? footOf(segment, segment->p1Local)
                           : interpolateClamped(segment->p1Local, segment->p2Local,
                                                segment->dot1 / (segment->dot1 - segment->dot2));
    segment->pXdotAlong = alongCoordinate(segment, contact);
    // Crossing the endless line is not enough; the contact must fall within the part of the
    // segment that collides.
    if (!inCollisionRange(segment, segment->pXdotAlong)) {
        return;
    }
    // The contact goes back through the present transform, so a hull that moved carries the
    // contact point along with it.
    segment->pXWorld = contactOwner(segment)->local2world(contact);
    segment->wasPotentialSolutionInIteration = iteration;
    numPotentialSolutions += 1;
}

// Leaves one potential solution per hull, the one nearest to the path's start, and lowers the
// count to match. Squared distances of 9, 4 and 16 in one hull leave the 4 and turn a count of 3
// into 1.
void Xsect::reducePotentialSolutions() {
    auto untested = [this](const HullSegment* segment) {
        return segment->wasPotentialSolutionInIteration == iteration &&
               segment->wasReductionTestedInIteration < iteration;
    };
    for (BasicLink* node = candidates.firstChild; node; node = node->next) {
        HullSegment* first = segmentOf(node);
        if (!untested(first)) {
            continue;
        }
        // The hull's candidates are consecutive and none before this one is still untested.
        HullSegment* survivor = nullptr;
        float nearest = 0.0f;
        for (BasicLink* other = node; other; other = other->next) {
            HullSegment* segment = segmentOf(other);
            if (segment->pHull != first->pHull || !untested(segment)) {
                continue;
            }
            const float distance = (segment->pXWorld - p1World).squaredLength();
            HullSegment* loser = segment;
            // On equal distances the earlier segment stays. The first one tested replaces a null
            // survivor, so nothing is struck off for it.
            if (!survivor || distance < nearest) {
                loser = survivor;
                survivor = segment;
                nearest = distance;
            }
            if (loser) {
                loser->wasPotentialSolutionInIteration = -1;
                numPotentialSolutions -= 1;
            }
            // The survivor keeps its potential stamp, so this second stamp is what stops the outer
            // loop from handling its hull again.
            segment->wasReductionTestedInIteration = iteration;
        }
    }
}

// Counts the segments of other hulls that the path would cross on its way from the start to this
// solution's contact. Zero means the contact can be reached without passing through another
// outline.
void Xsect::countViolations(HullSegment* solution) {
    solution->violations = 0;
    RunTransform run;
    forEachCandidate(candidates, [&](HullSegment* segment) {
        // The solution's own hull is left out because the reduction has already compared its
        // potential solutions.
        if (!isActive(segment) || !segment->bDot1Pass || segment->pHull == solution->pHull) {
            return;
        }
        // The converted contact stands in for the path's end. It stays in a local variable because
        // the responses still need the real end in p2Local.
        const V3 q =
            run.get(segment, [&](ZynObject* owner) { return owner->world2local(solution->pXWorld); });
        const float dq = signedDistance(segment, q);
        // The same rule as in computeDot2, with the contact's distance in place of dot2.
        if (!(0.0f > dq && segment->dot1 > dq)) {
            return;
        }
        const V3 crossing = segment->dot1 < 0.0f ? footOf(segment, segment->p1Local)
                                                 : interpolateClamped(segment->p1Local, q,
                                                                      segment->dot1 / (segment->dot1 - dq));
        if (inCollisionRange(segment, alongCoordinate(segment, crossing))) {
            solution->violations += 1;
            // This stamp is not cleared between solutions, so it gathers the segments violated by
            // any solution tried in this iteration. chooseSolution and runPhase2 both rely on
            // that.
            segment->wasViolatedInIteration = iteration;
        }
    });
}

// Tries the choices in a fixed order: a solution that violates nothing, then a crossing of
// outlines around a moved hull, then a contact on an unmoved hull, and last the path's own start.
HullSegment* Xsect::chooseSolution() {
    reducePotentialSolutions();
    HullSegment* chosen = nullptr;
    int fewest = NO_CHOICE_VIOLATIONS;
    for (BasicLink* node = candidates.firstChild; node; node = node->next) {
        HullSegment* segment = segmentOf(node);
        if (segment->wasPotentialSolutionInIteration != iteration) {
            continue;
        }
        countViolations(segment);
        // Returning here leaves the remaining solutions uncounted, so list order decides between
        // several that violate nothing.
        if (segment->violations == 0) {
            return segment;
        }
        // Only moved hulls compete for the second phase, and on a tie the earlier one is kept.
        if (movedThisFrame(contactOwner(segment)) && segment->violations < fewest) {
            chosen = segment;
            fewest = segment->violations;
        }
    }
    if (!chosen) {
        // No moved hull offered a solution itself, so one that blocks the way to a solution is
        // taken. The walk runs to the end, so the last match wins.
        forEachCandidate(candidates, [&](HullSegment* segment) {
            if (segment->wasViolatedInIteration == iteration && movedThisFrame(contactOwner(segment))) {
                chosen = segment;
            }
        });
    }
    if (chosen) {
        runPhase2(chosen->pHull);
        if (phase2_hs) {
            // The segment may not have been a potential solution, so its own pXWorld could be
            // stale until it is set here.
            phase2_hs->pXWorld = phase2_bestPXWorld;
            bPhase2Solution = true;
            return phase2_hs;
        }
    }
    HullSegment* firstPotential = nullptr;
    for (BasicLink* node = candidates.firstChild; node; node = node->next) {
        HullSegment* segment = segmentOf(node);
        if (segment->wasPotentialSolutionInIteration != iteration) {
            continue;
        }
        // With no crossing found, a contact on an unmoved hull is accepted despite its violations.
        if (!movedThisFrame(contactOwner(segment))) {
            return segment;
        }
        if (!firstPotential) {
            firstPotential = segment;
        }
    }
    if (firstPotential) {
        // Every remaining solution belongs to a moved hull, so the mover is held at the path's
        // start. The flag makes a slide response block instead of sliding.
        firstPotential->pXWorld = p1World;
        bPhase2Solution = true;
        return firstPotential;
    }
    // Reached only when no candidate carries this iteration's potential stamp.
    dumpXsectState();
    return nullptr;
}

void Xsect::runPhase2(Hull* hull) {
    // The mark lives on the hull and outlasts the query, so it has to be cleared before it can
    // show which hulls were handled.
    forEachCandidate(candidates, [](HullSegment* segment) { segment->pHull->bXsectMarked = 0; });
    forEachCandidate(candidates, [&](HullSegment* segment) {
        if (segment->wasPotentialSolutionInIteration != iteration &&
            segment->wasViolatedInIteration != iteration) {
            return;
        }
        // Relevance spreads from one touched segment to all candidates of its hull, because the
        // outlines may cross at a segment that the path itself did not touch.
        segment->wasRelevantInIteration = iteration;
        if (segment->pHull->bXsectMarked) {
            return;
        }
        segment->pHull->bXsectMarked = 1;
        forEachCandidate(candidates, [&](HullSegment* other) {
            if (other->pHull == segment->pHull) {
                other->wasRelevantInIteration = iteration;
            }
        });
    });
    // All relevance stamps must be in place before this pass, since findPhase2Crossing filters by
    // them.
    forEachCandidate(candidates, [&](HullSegment* segment) {
        if (segment->pHull == hull) {
            findPhase2Crossing(hull, segment);
        }
    });
}

// Takes one edge of the chosen hull into the frame of each other relevant hull and looks for a
// crossing with its segments. The result shared by all edges is the crossing nearest to p1World,
// recorded with the other hull's segment rather than with this edge.
void Xsect::findPhase2Crossing(Hull* hull, HullSegment* edge) {
    ZynObject* edgeOwner = contactOwner(edge);
    const V3 a = edgeOwner->local2world(edge->getV1()->vertex);
    const V3 b = edgeOwner->local2world(edge->getV2()->vertex);
    // One converter per end point, since each remembers a single converted point.
    RunTransform runA;
    RunTransform runB;
    forEachCandidate(candidates, [&](HullSegment* segment) {
        if (segment->pHull == hull || segment->wasRelevantInIteration != iteration) {
            return;
        }
        const V3 localA = runA.get(segment, [&](ZynObject* owner) { return owner->world2local(a); });
        const V3 localB = runB.get(segment, [&](ZynObject* owner) { return owner->world2local(b); });
        const float da = signedDistance(segment, localA);
        const float db = signedDistance(segment, localB);
        // Strictly opposite signs are required, so an edge that merely touches the line with an
        // end does not count. It also keeps the divisor below above zero: 2 and -6 give 2 / 8 =
        // 0.25 along the edge.
        if (!((da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f))) {
            return;
        }
        const V3 crossing =
            interpolateClamped(localA, localB, std::fabs(da) / (std::fabs(da) + std::fabs(db)));
        if (!inCollisionRange(segment, alongCoordinate(segment, crossing))) {
            return;
        }
        const V3 world = contactOwner(segment)->local2world(crossing);
        const float distance = (p1World - world).squaredLength();
        // checkHits resets this limit in each iteration. Its starting value means that crossings
        // about 9999 units away or farther are not taken.
        if (phase2_bestDistanceSq > distance) {
            phase2_bestDistanceSq = distance;
            phase2_hs = segment;
            phase2_bestPXWorld = world;
        }
    });
}

// Valid only after checkHits has returned true, and meant to be called once per solution.
void Xsect::handleHit(int response) {
    RYX_ASSERT_AS(u"Xsect::handleHit", best_hs != NULL);
    if (iteration > MAX_ITERATIONS) {
        if (Console* console = ryx->pConsole.get()) {
            console->print(u"WARNING: Iterations exceeded maximum!");
        }
        // The response below is still applied, but the next checkHits returns false and so ends
        // the caller's loop.
        bDone = true;
    }
    HullSegment* segment = best_hs;
    switch (response) {
    case XSECT_STOP:
        applyStop(segment);
        break;
    case XSECT_REFLECT:
        applyReflect(segment);
        break;
    case XSECT_SLIDE:
        applySlide(segment);
        break;
    case XSECT_PASS:
        applyPass(segment);
        break;
    default:
        RYX_ERROR_AS(u"Xsect::handleHit", u"Unhandled response.");
    }
    // Set after the response because applySlide reads the previous value to see whether the
    // segment was already a solution. Set any earlier, it would block every slide.
    segment->wasFinalSolutionInIteration = iteration;
}

void Xsect::applyStop(HullSegment* segment) {
    contactWorld = destWorld = segment->pXWorld;
    direction = {};
    bDone = true;
}

void Xsect::applyReflect(HullSegment* segment) {
    ZynObject* owner = contactOwner(segment);
    if (bPhase2Solution) {
        // The second phase may pick a segment that skipped this iteration's end-point test.
        segment->p2Local = owner->world2local(p2World);
        segment->dot2 = signedDistance(segment, segment->p2Local);
    }
    const float t = alongCoordinate(segment, segment->p2Local);
    // dot2 is negative behind the line, so subtracting it moves the end to the front: an end 3
    // behind lands 3 in front, at the same place along the segment.
    const V3 mirrored = startOf(segment) + segment->along * t - segment->normal * segment->dot2;
    contactWorld = segment->pXWorld;
    destWorld = owner->local2world(mirrored);
    p1World = contactWorld;
    p2World = destWorld;
    direction = (p2World - p1World).normalize();
    // The new path may start at the corner shared with a convex neighbour, so both such neighbours
    // sit out the next iteration along with this segment.
    if (segment->prevJoint == HullSegment::JOINT_CONVEX && segment->prevSegment) {
        segment->prevSegment->ignoreInIteration = iteration + 1;
    }
    if (segment->nextJoint == HullSegment::JOINT_CONVEX && segment->nextSegment) {
        segment->nextSegment->ignoreInIteration = iteration + 1;
    }
}

void Xsect::applySlide(HullSegment* segment) {
    // Coming back to a segment that was already a solution means the slide is caught between
    // segments, as when A, B and then A again are hit. The mover then stops at the contact with
    // bBlocked set.
    if (bPhase2Solution || segment->wasFinalSolutionInIteration > 0) {
        contactWorld = destWorld = segment->pXWorld;
        direction = {};
        bBlocked = true;
        bDone = true;
        return;
    }
    const float t = alongCoordinate(segment, segment->p2Local);
    // The neighbour being left behind is ignored for one iteration. With the contact at 4 and the
    // end projected to 9 the slide runs forward and the previous segment is skipped; projected to
    // 1, the next one is.
    HullSegment* behind = t > segment->pXdotAlong ? segment->prevSegment : segment->nextSegment;
    if (behind) {
        behind->ignoreInIteration = iteration + 1;
    }
    contactWorld = segment->pXWorld;
    // Dropping dot2 leaves only the movement along the line. The value t is not limited to the
    // segment's length, so the path can run past its end and meet what follows in the next
    // iteration.
    destWorld = contactOwner(segment)->local2world(startOf(segment) + segment->along * t);
    p1World = contactWorld;
    p2World = destWorld;
    direction = (p2World - p1World).normalize();
}

void Xsect::applyPass(HullSegment* segment) {
    contactWorld = segment->pXWorld;
    destWorld = p2World;
    // Replaces the one-iteration ignore set by checkHits. The path keeps its start and end, so
    // without this the same crossing would be found again.
    segment->ignoreInIteration = IGNORE_FOR_QUERY;
    direction = (p2World - p1World).normalize();
}

// Only reads the query and its candidates. The vertices can be used untested because addCandidate
// refuses segments without them.
void Xsect::dumpXsectState() {
    const std::u16string function = u"Xsect::dumpXsectState";
    RYX_LOG_AS(function, u"Dumping state for frame %d...", ryx->frameCounter);
    RYX_LOG_AS(function, u"flags=%08x", flags);
    RYX_LOG_AS(function, u"iteration=%d", iteration);
    RYX_LOG_AS(function, u"p1World=(%.6lf,%.6lf)", double(p1World.x), double(p1World.y));
    RYX_LOG_AS(function, u"p2World=(%.6lf,%.6lf)", double(p2World.x), double(p2World.y));
    RYX_LOG_AS(function, u"phase2_bestPXWorld=(%.6lf,%.6lf)", double(phase2_bestPXWorld.x),
               double(phase2_bestPXWorld.y));
    RYX_LOG_AS(function, u"numPotentialSolutions=%d", numPotentialSolutions);
    RYX_LOG_AS(function, u"phase2_bestDistanceSq=%.6lf", double(phase2_bestDistanceSq));
    forEachCandidate(candidates, [&](HullSegment* s) {
        const V3 v1 = s->getV1()->vertex;
        const V3 v2 = s->getV2()->vertex;
        RYX_LOG_AS(function, u"HullSegment %d:", s->serialNumber);
        RYX_LOG_AS(function, u"\t v1=(%.6lf,%.6lf)", double(v1.x), double(v1.y));
        RYX_LOG_AS(function, u"\t v2=(%.6lf,%.6lf)", double(v2.x), double(v2.y));
        RYX_LOG_AS(function, u"\t wasFinalSolutionInIteration=%d", s->wasFinalSolutionInIteration);
        RYX_LOG_AS(function, u"\t wasPotentialSolutionInIteration=%d", s->wasPotentialSolutionInIteration);
        RYX_LOG_AS(function, u"\t wasReductionTestedInIteration=%d", s->wasReductionTestedInIteration);
        RYX_LOG_AS(function, u"\t wasViolatedInIteration=%d", s->wasViolatedInIteration);
        RYX_LOG_AS(function, u"\t wasRelevantInIteration=%d", s->wasRelevantInIteration);
        RYX_LOG_AS(function, u"\t ignoreInIteration=%d", s->ignoreInIteration);
        RYX_LOG_AS(function, u"\t violations=%d", s->violations);
        RYX_LOG_AS(function, u"\t p1Local=(%.6lf,%.6lf)", double(s->p1Local.x), double(s->p1Local.y));
        RYX_LOG_AS(function, u"\t p2Local=(%.6lf,%.6lf)", double(s->p2Local.x), double(s->p2Local.y));
        RYX_LOG_AS(function, u"\t dot1=%.6lf", double(s->dot1));
        RYX_LOG_AS(function, u"\t bDot1Pass=%d", int(s->bDot1Pass));
        RYX_LOG_AS(function, u"\t dot2=%.6lf", double(s->dot2));
        RYX_LOG_AS(function, u"\t bDot2Pass=%d", int(s->bDot2Pass));
        RYX_LOG_AS(function, u"\t pXWorld=(%.6lf,%.6lf)", double(s->pXWorld.x), double(s->pXWorld.y));
        RYX_LOG_AS(function, u"\t pXdotAlong=%.6lf", double(s->pXdotAlong));
        RYX_LOG_AS(function, u"\t debug_consideredFrame=%d", s->debug_consideredFrame);
        RYX_LOG_AS(function, u"\t debug_collidedFrame=%d", s->debug_collidedFrame);
    });
    RYX_LOG_AS(function, u"Done.");
}
