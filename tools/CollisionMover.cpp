/*
 * Moves a point mass one tick at a time and bends its path where it meets hull segments. The body
 * first integrates freely under gravity, then a query is swept along the straight line from the
 * old to the new position. For each hit, a response is chosen by kind and handed to the query, and
 * the velocity is rebuilt from the query's direction afterwards.
 */
#include "CollisionMover.h"

#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Xsect.h"

#include <cmath>

namespace {

constexpr float WALL_ANGLE = 0.785398163f;

} // namespace

CollisionMover::CollisionMover(Kind kind, V3 position, V3 velocity) : kind(kind) {
    body.position = position;
    body.oldPosition = position;
    body.velocity = velocity;
}

uint32_t CollisionMover::flagsOf(Kind kind) {
    return kind == Kind::WALKER ? WALKER_FLAGS : 0;
}

int CollisionMover::walkerResponse(Xsect& query, float horizontalSpeed) {
    HullSegment* segment = query.final_hs;
    if (segment->pHull->hullType == Hull::TYPE_CONTACT) {
        return XSECT_PASS;
    }
    // Zero is compared exactly: a straight drop stops on a segment at 0.5 radians but slides on
    // one at 1.0, and even a tiny sideways move slides on both.
    const bool bSlide = horizontalSpeed != 0.0f || std::fabs(segment->getWorldAngle()) > WALL_ANGLE;
    return bSlide ? XSECT_SLIDE : XSECT_STOP;
}

int CollisionMover::tick(double time, double dt, float gravity) {
    const V3 before = body.position;
    body.force = {0.0f, gravity, 0.0f};
    body.tick(time, dt);
    const V3 after = body.position;
    Xsect query(before.x, before.y, before.z, after.x, after.y, after.z, flagsOf(kind));
    query.gatherHulls();
    int hits = 0;
    while (query.checkHits()) {
        ++hits;
        respond(query, after.x - before.x);
        body.position = query.destWorld;
    }
    return hits;
}

void CollisionMover::respond(Xsect& query, float horizontalSpeed) {
    if (kind == Kind::FALLER) {
        const float speed = body.velocity.length();
        query.handleHit(XSECT_REFLECT);
        body.velocity = query.direction * speed;
        return;
    }
    const int response = walkerResponse(query, horizontalSpeed);
    query.handleHit(response);
    if (response != XSECT_PASS) {
        // Projects the velocity onto the new direction: (3, -4) along (1, 0) keeps (3, 0).
        const V3 along = query.direction;
        body.velocity =
            along * (body.velocity.x * along.x + body.velocity.y * along.y + body.velocity.z * along.z);
    }
}
