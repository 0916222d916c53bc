/*
 * Turns two linked vertices into a cubic curve and answers for points, directions and length along
 * it. Points and directions are worked out from the vertices as they stand at the call, while the
 * length is a stored value that computeLength must refresh after a vertex moves. The sampling
 * loops, the direction chord and the editor drawing go through the plain evaluate, so they share
 * its answer for a missing vertex.
 */
#include "world/BezierSegment.h"

#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReference.h"
#include "render/Renderable.h"
#include "render/Vertex.h"
#include "render/VertexBuffer.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"
#include "world/RpcBezierSegmentConnect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

BasicLink* createBezierSegment() {
    return new BezierSegment;
}

Vertex handleVertex(const V3& p, uint32_t colour) {
    return {p.x, p.y, p.z, colour, 0.0f, 0.0f};
}

} // namespace

RuntimeClass BezierSegment::classRecord(0x0fb1ab34u, &RyxBase::classRecord, createBezierSegment);

bool BezierSegment::handleEvent(Event& event) {
    if (event.type == Event::LINKED_OBJECT_CHANGED) {
        // Refreshed before the event is passed on, so that whatever answers it next reads the new
        // length.
        computeLength();
    }
    return RyxBase::handleEvent(event);
}

void BezierSegment::netPostReplicate() {
    computeLength();
}

void BezierSegment::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyReference<BezierVertex>(u"v1", 0, &v1));
    list->addChild(new PropertyReference<BezierVertex>(u"v2", 0, &v2));
    list->addChild(
        new PropertyPointer(u"pPath", 0, reinterpret_cast<RyxBase**>(&pPath), &BezierPath::classRecord));
}

V3& BezierSegment::evaluate(V3& out, float t) {
    const BezierVertex* a = getV1();
    const BezierVertex* b = getV2();
    if (!a || !b) {
        out = V3();
        return out;
    }
    out = V3::bezier(a->vertex, a->tangent, b->vertex, b->tangent, t);
    return out;
}

V3& BezierSegment::evaluate(V3& out, float t, float* angle) {
    // angleFrom compares t plus its step with 1, so both the point and the direction need the same
    // clamped t.
    t = std::clamp(t, 0.0f, 1.0f);
    evaluate(out, t);
    if (angle) {
        *angle = angleFrom(out, t);
    }
    return out;
}

float BezierSegment::getAngle(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    V3 here;
    return angleFrom(evaluate(here, t), t);
}

float BezierSegment::angleFrom(const V3& here, float t) {
    const float next = t + ANGLE_STEP;
    V3 d;
    // At t = 0.5 the chord runs to 0.5078; at t = 0.995 it would end at 1.0028, past the curve.
    // The tangent of v2 stands in there, which is the curve's own direction at its end.
    if (next >= 1.0f) {
        if (const BezierVertex* b = getV2()) {
            d = b->tangent;
        }
    } else {
        V3 ahead;
        d = evaluate(ahead, next) - here;
    }
    // A zero chord has no direction. Tested apart because atan2 of signed zeros can give pi
    // instead of 0.
    if (d.x == 0.0f && d.y == 0.0f) {
        return 0.0f;
    }
    return std::atan2(d.y, d.x);
}

void BezierSegment::computeLength() {
    // Zeroed first, so a segment that has lost a vertex reports 0 and not its former length.
    length = 0.0f;
    const BezierVertex* a = getV1();
    if (!a || !getV2()) {
        return;
    }
    // Sample 0 lies on this vertex and adds nothing, so 32 samples make 31 chords.
    V3 previous = a->vertex;
    for (int i = 0; i < LENGTH_SAMPLES; ++i) {
        V3 p;
        evaluate(p, static_cast<float>(i) / static_cast<float>(LENGTH_SAMPLES - 1));
        length += std::sqrt((p - previous).squaredLength());
        previous = p;
    }
}

void BezierSegment::drawEditor(Renderable* owner) {
    const BezierVertex* a = getV1();
    const BezierVertex* b = getV2();
    if (!a || !b) {
        return;
    }
    std::vector<Vertex> points;
    for (int i = 0; i < EDITOR_SAMPLES; ++i) {
        V3 p;
        evaluate(p, static_cast<float>(i) / static_cast<float>(EDITOR_SAMPLES - 1));
        points.push_back(handleVertex(owner->local2world(p), COLOUR_CURVE));
    }
    VertexBuffer::drawUntexturedOnce(points, PRIMITIVE_POINTLIST);
    // The line list takes the points in pairs, vertex then handle end. The handle of v2 is drawn
    // ahead of it, opposite the control point that shapes the curve.
    const std::vector<Vertex> handles = {
        handleVertex(owner->local2world(a->vertex), COLOUR_HANDLE_BASE),
        handleVertex(owner->local2world(a->vertex + a->tangent), COLOUR_HANDLE_END),
        handleVertex(owner->local2world(b->vertex), COLOUR_HANDLE_BASE),
        handleVertex(owner->local2world(b->vertex + b->tangent), COLOUR_HANDLE_END),
    };
    VertexBuffer::drawUntexturedOnce(handles, PRIMITIVE_LINELIST);
}

void BezierSegment::connect(BezierPath* path, BezierVertex* first, BezierVertex* second) {
    RpcBezierSegmentConnect call(this, path, first, second);
    call.invoke();
}

void BezierSegment::local_connect(BezierPath* path, BezierVertex* first, BezierVertex* second) {
    // Sets no length itself; that is left to netPostReplicate and link events.
    pPath = path;
    v1.link(first);
    v2.link(second);
}

BezierVertex* BezierSegment::getV1() const {
    return static_cast<BezierVertex*>(v1.target);
}

BezierVertex* BezierSegment::getV2() const {
    return static_cast<BezierVertex*>(v2.target);
}
