/*
 * Holds a curve as two child lists, vertices with tangents and the segments that join them, and
 * finds the place on it at a given distance. Edits come from keys and pointer moves in
 * handleEvent, work in the path's local space and finish with raiseChanged. editorChanged adds the
 * segment lengths into totalLength, which findSegment needs to clamp or wrap a distance, so a
 * stale total gives wrong places. evaluateL and the moving editor marker both go through
 * findSegment. Segments refer to vertices, so the two lists must be changed together.
 */
#include "world/BezierPath.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertySubObject.h"
#include "render/Skin.h"
#include "render/Vertex.h"
#include "render/VertexBuffer.h"
#include "world/BezierSegment.h"
#include "world/BezierVertex.h"

#include <cmath>
#include <vector>

namespace {

BasicLink* createBezierPath() {
    return new BezierPath;
}

// Returns null for a null node as well as for one of another class, so callers need a single
// check.
template <class T> T* asKind(BasicLink* node) {
    auto* object = static_cast<RyxBase*>(node);
    return object && object->getClass()->isKindOf(&T::classRecord) ? static_cast<T*>(object) : nullptr;
}

template <class T, class Visit> void forEachChild(RyxBase& list, Visit visit) {
    for (BasicLink* node = list.firstChild; node;) {
        // The next node is read before the visit because the visitor may destroy the current one,
        // as removeLastPoint does.
        BasicLink* next = node->next;
        if (T* object = asKind<T>(node)) {
            visit(object);
        }
        node = next;
    }
}

// The vertex whose point (vertex, plus the tangent for a handle) is nearest to p within reach.
BezierVertex* findNearest(RyxBase& vertices, V3 p, bool bHandle) {
    BezierVertex* nearest = nullptr;
    // Starting at the pick limit means that a point at or beyond it is no match. On equal
    // distances the earlier vertex stays.
    float best = BezierPath::PICK_DISTANCE_SQUARED;
    forEachChild<BezierVertex>(vertices, [&](BezierVertex* vertex) {
        const V3 point = bHandle ? vertex->vertex + vertex->tangent : vertex->vertex;
        const float distance = (point - p).squaredLength();
        if (distance < best) {
            best = distance;
            nearest = vertex;
        }
    });
    return nearest;
}

Vertex markerVertex(const V3& p, uint32_t colour) {
    return {p.x, p.y, p.z, colour, 0.0f, 0.0f};
}

} // namespace

RuntimeClass BezierPath::classRecord(0x1da9d98eu, &ZynObject::classRecord, createBezierPath);

BezierPath::BezierPath() {
    bHasInvXform = true;
}

BezierPath::~BezierPath() = default;

void BezierPath::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyBool(u"bLooping", 0, &bLooping));
    list->addChild(new PropertyFloat(u"totalLength", 0, &totalLength));
    list->addChild(new PropertySubObject(u"vertices", 0, &vertices));
    list->addChild(new PropertySubObject(u"segments", 0, &segments));
}

// Looks at the end child only: the result is null when the list is empty or that child is of
// another class. The segment versions search on past other classes.
BezierVertex* BezierPath::firstVertex() const {
    return asKind<BezierVertex>(vertices.firstChild);
}

BezierVertex* BezierPath::lastVertex() const {
    return asKind<BezierVertex>(vertices.lastChild);
}

BezierSegment* BezierPath::firstSegment() const {
    for (BasicLink* node = segments.firstChild; node; node = node->next) {
        if (BezierSegment* segment = asKind<BezierSegment>(node)) {
            return segment;
        }
    }
    return nullptr;
}

BezierSegment* BezierPath::lastSegment() const {
    for (BasicLink* node = segments.lastChild; node; node = node->prev) {
        if (BezierSegment* segment = asKind<BezierSegment>(node)) {
            return segment;
        }
    }
    return nullptr;
}

bool BezierPath::hasSegment() const {
    return firstSegment() != nullptr;
}

void BezierPath::addPoint(float x, float y, float z) {
    // Must be read before the new vertex is added, or it would be the new vertex itself.
    BezierVertex* previous = lastVertex();
    auto* vertex = new BezierVertex;
    registerNewObject(vertex, u"BezierPath::addPoint");
    vertex->vertex = {x, y, z};
    // Each direct write to a vertex's point or tangent in this class is followed by notifyLinks;
    // setTangent is called without it.
    vertex->notifyLinks();
    vertex->tangent = {};
    vertex->notifyLinks();
    vertices.addChild(vertex);
    if (previous) {
        const V3 tangent = (vertex->vertex - previous->vertex) * NEW_TANGENT_SHARE;
        // True only for the second point. The first vertex was made with a zero tangent because it
        // had no direction yet, and gets one now.
        if (previous == firstVertex()) {
            previous->setTangent(tangent);
        }
        vertex->tangent = tangent;
        vertex->notifyLinks();
        segments.addChild(newSegment(previous, vertex, u"BezierPath::addPoint"));
    }
    raiseChanged();
}

// Registers and connects the segment before the two replication calls. The caller still has to add
// it to segments.
BezierSegment* BezierPath::newSegment(BezierVertex* first, BezierVertex* second,
                                      const std::u16string& function) {
    auto* segment = new BezierSegment;
    registerNewObject(segment, function);
    segment->connect(this, first, second);
    segment->rpcNetPostReplicate();
    segment->rpcNetPostReplicateGlobal();
    return segment;
}

void BezierPath::closeLoop() {
    // A closed path is left alone, so it cannot get a second closing segment, and a single vertex
    // cannot be joined to itself.
    if (bLooping || vertices.countChildren() < 2) {
        return;
    }
    segments.addChild(newSegment(lastVertex(), firstVertex(), u"BezierPath::closeLoop"));
    bLooping = true;
    raiseChanged();
}

void BezierPath::removeLastPoint() {
    // The path keeps at least two vertices.
    if (vertices.countChildren() <= 2) {
        return;
    }
    BezierVertex* last = lastVertex();
    // Segments that end at the vertex go first, so none is left referring to it once it is
    // destroyed.
    forEachChild<BezierSegment>(segments, [last](BezierSegment* segment) {
        if (segment->getV1() == last || segment->getV2() == last) {
            segment->destroy();
        }
    });
    last->destroy();
    raiseChanged();
}

// Sets every y to 0 and rebuilds the tangents from the flattened points. For vertices A, B and C,
// A gets a share of B - A; B gets the same at first and then a share of C - B, which replaces it;
// C keeps the share of C - B. A single vertex keeps its tangent.
void BezierPath::flatten() {
    BezierVertex* previous = nullptr;
    forEachChild<BezierVertex>(vertices, [&](BezierVertex* vertex) {
        vertex->vertex.y = 0.0f;
        vertex->notifyLinks();
        if (previous) {
            const V3 tangent = (vertex->vertex - previous->vertex) * NEW_TANGENT_SHARE;
            previous->setTangent(tangent);
            vertex->setTangent(tangent);
        }
        previous = vertex;
    });
    raiseChanged();
}

// Walks the segments, adding their lengths until the sum passes L, and sets t to the share of that
// segment already covered. With lengths 100 and 50 and L = 120, the sum reaches 150 and t = 1 - 30
// / 50 = 0.4. An open path clamps L to its ends.
BezierSegment* BezierPath::findSegment(float L, float* t) {
    if (bLooping) {
        // A loop without a finite length has no place to wrap to: it stays at its end.
        if (totalLength == 0.0f || !std::isfinite(totalLength)) {
            *t = 1.0f;
            return lastSegment();
        }
        // Whole rounds are dropped: with a total of 150, L = 370 becomes 70.
        L = std::fmod(L, totalLength);
    } else if (L < 0.0f) {
        L = 0.0f;
    } else if (L > totalLength) {
        L = totalLength;
    }
    float sum = 0.0f;
    for (BasicLink* node = segments.firstChild; node; node = node->next) {
        auto* segment = asKind<BezierSegment>(node);
        if (!segment) {
            continue;
        }
        sum = sum + segment->length;
        // The comparison is strict, so for L of 0 or more a segment of length 0 is passed over and
        // never divides.
        if (L < sum) {
            *t = 1.0f - (sum - L) / segment->length;
            return segment;
        }
    }
    *t = 1.0f;
    // Reached when L is the full length, when rounding leaves the sum short of it, or when there
    // is no segment; the result is then null.
    return lastSegment();
}

V3& BezierPath::evaluateL(V3& out, float L, float* angle) {
    // Checked first because findSegment has no segment to return for an empty path, and the result
    // is used without a null check.
    if (!hasSegment()) {
        raiseAssertionFailure(u"Assertion failed.", "!segments.isEmpty()", u"BezierPath::evaluateL", __FILE__,
                              __LINE__);
    }
    float t = 0.0f;
    BezierSegment* segment = findSegment(L, &t);
    return segment->evaluate(out, t, angle);
}

BezierVertex* BezierPath::findNearestVertex(V3 p) {
    return findNearest(vertices, p, false);
}

BezierVertex* BezierPath::findNearestHandle(V3 p) {
    return findNearest(vertices, p, true);
}

void BezierPath::dragVertex() {
    V3 p;
    if (!pointerLocal(p)) {
        return;
    }
    // No vertex is remembered between moves. The nearest one is looked up again each time, so a
    // pointer that jumps past the pick distance loses it, and one that comes closer to another
    // vertex takes that instead.
    if (BezierVertex* vertex = findNearestVertex(p)) {
        vertex->vertex = p;
        vertex->notifyLinks();
        raiseChanged();
    }
}

void BezierPath::dragHandle() {
    V3 p;
    if (!pointerLocal(p)) {
        return;
    }
    if (BezierVertex* vertex = findNearestHandle(p)) {
        // A handle lies at vertex plus tangent, so the tangent is the difference: vertex (10, 0)
        // and pointer (40, 20) give (30, 20).
        vertex->tangent = p - vertex->vertex;
        vertex->notifyLinks();
        raiseChanged();
    }
}

void BezierPath::raiseChanged() {
    raiseEdited();
}

// Converts the mouse position from world space to the path's space, in which vertices are stored.
// Without a context it returns false and leaves local unchanged.
bool BezierPath::pointerLocal(V3& local) {
    const Context* context = findContext();
    if (!context) {
        return false;
    }
    local = world2local(context->mousePosition);
    return true;
}

// A, C and D count as handled even when the edit changes nothing, such as C on a path that is
// already closed.
bool BezierPath::onEditKey(Event& event) {
    RyxInput& input = *ryx->pRyxInput;
    if (input.isKeyHitWithModifiers(KEY_A, RyxInput::MODIFIERS_NONE)) {
        V3 p;
        if (pointerLocal(p)) {
            addPoint(p.x, p.y, p.z);
        }
        return true;
    }
    if (input.isKeyHitWithModifiers(KEY_C, RyxInput::MODIFIERS_NONE)) {
        closeLoop();
        return true;
    }
    if (input.isKeyHitWithModifiers(KEY_D, RyxInput::MODIFIERS_NONE)) {
        removeLastPoint();
        return true;
    }
    if (input.isKeyHitWithModifiers(KEY_L, RyxInput::MODIFIERS_NONE)) {
        flatten();
    }
    return ZynObject::handleEvent(event);
}

bool BezierPath::onPointerMoved(Event& event) {
    RyxInput& input = *ryx->pRyxInput;
    // Tests for a held key, not a fresh press, because a drag lasts over many pointer moves.
    if (input.isKeyDownWithModifiers(KEY_M, RyxInput::MODIFIERS_NONE)) {
        dragVertex();
        return true;
    }
    if (input.isKeyDownWithModifiers(KEY_N, RyxInput::MODIFIERS_NONE)) {
        dragHandle();
        return true;
    }
    return ZynObject::handleEvent(event);
}

bool BezierPath::handleEvent(Event& event) {
    if (event.type == Event::KEY) {
        return onEditKey(event);
    }
    if (event.type == Event::POINTER_MOVED) {
        return onPointerMoved(event);
    }
    // The two helpers also pass what they do not use to ZynObject directly; calling this override
    // from them would recurse.
    return ZynObject::handleEvent(event);
}

void BezierPath::netPostReplicateGlobal() {
    ZynObject::netPostReplicateGlobal();
    // A path with a skin keeps its bounds radius. Otherwise the radius is the distance of the
    // farthest vertex from the local origin, so (3, 4, 0) alone gives 5; with no vertices it is 0.
    if (pSkin) {
        return;
    }
    float farthest = 0.0f;
    forEachChild<BezierVertex>(vertices, [&](BezierVertex* vertex) {
        farthest = std::max(farthest, std::sqrt(vertex->vertex.squaredLength()));
    });
    boundsRadius = farthest;
}

void BezierPath::editorChanged() {
    update();
    // Adds in list order, as findSegment does, so that both arrive at the same rounded sum.
    float sum = 0.0f;
    forEachChild<BezierSegment>(segments, [&](BezierSegment* segment) { sum = sum + segment->length; });
    totalLength = sum;
}

void BezierPath::renderObject() {
    ZynObject::renderObject();
    GameController* GC = findGameController();
    ContextEditor* editor = GC ? GC->editor : nullptr;
    // A path is drawn while it is the edited object or while the editor shows all paths; without
    // an editor nothing more is drawn.
    if (!editor || (editor->getEditedObject() != this && !editor->bShowBezierPaths)) {
        return;
    }
    drawEditor();
}

void BezierPath::drawEditor() {
    Renderable sprite;
    sprite.pSkin = FIND_RESOURCE(Skin, u"editor_symbols:5");
    // Without the symbol image the vertices are left out, but the curve and marker are still
    // drawn.
    if (sprite.pSkin) {
        forEachChild<BezierVertex>(vertices, [&](BezierVertex* vertex) {
            sprite.color = vertex == firstVertex() ? COLOUR_FIRST_VERTEX : COLOUR_VERTEX;
            sprite.position = local2world(vertex->vertex);
            sprite.update();
            sprite.render();
        });
    }
    sprite.pSkin = nullptr;
    forEachChild<BezierSegment>(segments, [this](BezierSegment* segment) { segment->drawEditor(this); });
    // The marker needs a segment: findSegment would return null here and the calls below would use
    // it.
    if (!hasSegment()) {
        return;
    }
    float t = 0.0f;
    // The distance grows with time, so the marker circles a loop again and again but comes to rest
    // at the end of an open path.
    const float L = MARKER_SPEED * static_cast<float>(ryx->pTimeKeeper->getTime());
    BezierSegment* segment = findSegment(L, &t);
    const float a = segment->getAngle(t);
    V3 p;
    segment->evaluate(p, t);
    // The tip lies MARKER_LENGTH from p along the curve's angle; an angle of 0 points along x.
    // Both ends are computed in local space and converted afterwards, so the marker follows the
    // path's transform.
    const V3 tip = p + V3{std::cos(a), std::sin(a), 0.0f} * MARKER_LENGTH;
    const std::vector<Vertex> marker = {markerVertex(local2world(p), COLOUR_MARKER_BASE),
                                        markerVertex(local2world(tip), COLOUR_MARKER_TIP)};
    VertexBuffer::drawUntexturedOnce(marker, PRIMITIVE_LINELIST);
}
