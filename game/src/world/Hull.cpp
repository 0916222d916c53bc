/*
 * Holds a collision outline as two child lists, vertices in the owner's local coordinates and
 * segments that join them, and lets the level editor change and draw it. Segments also point at
 * their neighbours through prevSegment and nextSegment, and those pointers must be kept in step
 * with the list whenever a segment is added or destroyed. Key and pointer events turn the mouse
 * position into the owner's space before they edit vertices. Changes to the owner link or the
 * bounding radius are reported to HullCullIndex. Drawing converts the points back to world space.
 */
#include "world/Hull.h"

#include "app/Global.h"
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyReference.h"
#include "object/PropertySubObject.h"
#include "render/Skin.h"
#include "render/VertexBuffer.h"
#include "text/FontQuad.h"
#include "util/MathUtils.h"
#include "util/StringUtils.h"
#include "world/HullCullIndex.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/RpcHullSetRef.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <cmath>

namespace {

BasicLink* createHull() {
    return new Hull;
}

// Red, green and blue halved, alpha kept.
uint32_t halved(uint32_t colour) {
    // Each channel is halved on its own so no bit spills into the next: 0xff00ff80 becomes
    // 0xff007f40.
    const uint32_t r = ((colour >> 16) & 0xff) / 2;
    const uint32_t g = ((colour >> 8) & 0xff) / 2;
    const uint32_t b = (colour & 0xff) / 2;
    return (colour & 0xff000000u) | (r << 16) | (g << 8) | b;
}

Vertex lineVertex(const V3& p, uint32_t colour) {
    return {p.x, p.y, p.z, colour, 0.0f, 0.0f};
}

// The outer end of a segment's normal tick, in the owner's local coordinates.
V3 normalTickTip(const HullSegment& segment, const V3& first, const V3& second) {
    const V3 middle = (first + second) * 0.5f;
    return middle + V3{std::cos(segment.normalDirection), std::sin(segment.normalDirection), 0.0f} *
                        Hull::NORMAL_TICK_LENGTH;
}

template <class T> T* asHullPart(BasicLink* node) {
    auto* object = static_cast<RyxBase*>(node);
    // The class is checked before the downcast, so a child of another class yields null and the
    // loops can pass over it. The node itself must not be null.
    return object->getClass()->isKindOf(&T::classRecord) ? static_cast<T*>(object) : nullptr;
}

// The index-th child of a list from 0 (0 or less: the first), or null past the end.
RyxBase* childAt(RyxBase& list, int index) {
    BasicLink* node = list.firstChild;
    for (int i = 0; node && i < index; ++i) {
        node = node->next;
    }
    return static_cast<RyxBase*>(node);
}

} // namespace

RuntimeClass Hull::classRecord(0x00297b55u, &RyxBase::classRecord, createHull);

Hull::Hull() = default;

Hull::~Hull() {
    // The link member outlives this body, so it gives up its holder before the hull is taken
    // apart.
    pRef.holder = nullptr;
}

ZynObject* Hull::getOwner() const {
    return static_cast<ZynObject*>(pRef.target);
}

void Hull::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"boundingRadius", Property::READ_ONLY, &boundingRadius));
    list->addChild(new PropertyBool(u"bEvenlySpaced", 0, &bEvenlySpaced));
    list->addChild(new PropertyReference<ZynObject>(u"pRef", 0, &pRef));
    list->addChild(new PropertyEnum<int32_t>(u"hullType", 0, &hullType, TYPE_COUNT, nullptr));
    list->addChild(new PropertyBool(u"bHeroOnly", 0, &bHeroOnly));
    list->addChild(new PropertySubObject(u"vertices", 0, &vertices));
    list->addChild(new PropertySubObject(u"segments", 0, &segments));
}

void Hull::setRef(ZynObject* owner) {
    RpcHullSetRef call(this, owner);
    call.invoke();
}

void Hull::local_setRef(ZynObject* owner) {
    pRef.link(owner);
    // Reported after the link is made, so the new owner is already in place when the index hears
    // of the change.
    HullCullIndex::noteChange();
}

HullSegment* Hull::newConnectedSegment(HullVertex* first, HullVertex* second,
                                       const std::u16string& function) {
    auto* segment = new HullSegment;
    registerNewObject(segment, function);
    // The segment gets its hull and both ends before the two post-replicate calls, which therefore
    // run on a connected segment. It is not in the segments list yet; the caller passes it to
    // addSegment.
    segment->connect(this, first, second);
    segment->rpcNetPostReplicate();
    segment->rpcNetPostReplicateGlobal();
    return segment;
}

void Hull::addHullPoint(float x, float y, float z, bool connect, const std::u16string& function) {
    // Read before addVertex, because afterwards the last child is the new vertex itself. The first
    // point of a hull finds no previous vertex and so makes no segment.
    HullVertex* previous = vertices.lastChild ? asHullPart<HullVertex>(vertices.lastChild) : nullptr;
    auto* vertex = new HullVertex;
    registerNewObject(vertex, function);
    vertex->vertex = {x, y, z};
    vertex->notifyLinks();
    addVertex(vertex);
    if (connect && previous) {
        addSegment(newConnectedSegment(previous, vertex, function));
    }
}

void Hull::closeLoop() {
    // A loop needs two ends; with one vertex the closing segment would join it to itself.
    if (countVertices() < 2) {
        return;
    }
    auto* first = asHullPart<HullVertex>(vertices.firstChild);
    auto* last = asHullPart<HullVertex>(vertices.lastChild);
    HullSegment* closing = newConnectedSegment(last, first, u"Hull::closeLoop");
    addSegment(closing);
    auto* firstSegment = asHullPart<HullSegment>(segments.firstChild);
    if (!firstSegment) {
        return;
    }
    // addSegment has already tied the closing segment to the one before it, so only the joint with
    // the first segment is left. With vertices A, B, C and segments AB, BC, the new CA follows BC
    // there and gets AB as its next here. Both sides of the joint then recompute their geometry.
    closing->nextSegment = firstSegment;
    firstSegment->prevSegment = closing;
    closing->updateGeometry();
    firstSegment->updateGeometry();
}

HullVertex* Hull::getVertex(int index) {
    // An index of 0 or less gives the first vertex; one past the end, or a child of another class,
    // trips the assertion.
    RyxBase* node = childAt(vertices, index);
    HullVertex* result = node ? asHullPart<HullVertex>(node) : nullptr;
    RYX_ASSERT(result != NULL);
    return result;
}

HullSegment* Hull::getSegment(int index) {
    // A negative index is raised to 0 to match getVertex, since segmentEntryAt answers null for
    // it.
    BasicLink* node = segmentEntryAt(std::max(index, 0));
    HullSegment* result = node ? asHullPart<HullSegment>(node) : nullptr;
    RYX_ASSERT(result != NULL);
    return result;
}

BasicLink* Hull::segmentEntryAt(int index) {
    // The array spares a walk along the list on each lookup. It is refilled when linkStamp differs
    // from the stamp of the last fill, and its pointers are only meant to be used while the two
    // match. Children of other classes are kept too, so an index counts list places.
    if (segments.linkStamp != segmentEntriesStamp) {
        segmentEntries.clear();
        for (BasicLink* node = segments.firstChild; node; node = node->next) {
            segmentEntries.push_back(node);
        }
        segmentEntriesStamp = segments.linkStamp;
    }
    return index >= 0 && index < static_cast<int>(segmentEntries.size()) ? segmentEntries[index] : nullptr;
}

void Hull::addVertex(HullVertex* vertex) {
    vertices.addChild(vertex);
    updateBoundingRadius();
}

void Hull::addSegment(HullSegment* segment) {
    // Read before addChild, for afterwards the new segment would be its own predecessor.
    HullSegment* last = segments.lastChild ? asHullPart<HullSegment>(segments.lastChild) : nullptr;
    segments.addChild(segment);
    updateBoundingRadius();
    if (!last) {
        return;
    }
    last->nextSegment = segment;
    segment->prevSegment = last;
    // The former last segment has gained a neighbour, so its geometry is recomputed as well as the
    // new one's.
    last->updateGeometry();
    segment->updateGeometry();
}

void Hull::updateBoundingRadius() {
    float largest = 0.0f;
    for (ChildIterator it(&vertices, 0); !it.bDone; it.next()) {
        const HullVertex* vertex = asHullPart<HullVertex>(it.current);
        if (!vertex) {
            continue;
        }
        const V3& p = vertex->vertex;
        largest = std::max(largest, p.x * p.x + p.y * p.y + p.z * p.z);
    }
    // The radius is measured from the owner's origin, not from the middle of the outline. Vertices
    // (3, 4, 0) and (6, 8, 0) leave a largest square of 100 and so a radius of 10; a hull without
    // vertices gets 0.
    boundingRadius = std::sqrt(largest);
    HullCullIndex::noteChange();
}

HullVertex* Hull::findNearestVertex(float x, float y, float z) {
    // The starting value is also the search limit: a vertex at that distance or farther is not
    // found and the result may be null. The strict comparison below keeps the earlier vertex when
    // two are equally near.
    float best = NEAREST_START_DISTANCE_SQUARED;
    HullVertex* nearest = nullptr;
    const V3 point{x, y, z};
    for (ChildIterator it(&vertices, 0); !it.bDone; it.next()) {
        auto* vertex = asHullPart<HullVertex>(it.current);
        if (!vertex) {
            continue;
        }
        const V3 d = vertex->vertex - point;
        const float distanceSquared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distanceSquared < best) {
            best = distanceSquared;
            nearest = vertex;
        }
    }
    return nearest;
}

void Hull::deleteNearestVertex(float x, float y, float z) {
    HullVertex* vertex = findNearestVertex(x, y, z);
    if (!vertex) {
        return;
    }
    for (ChildIterator it(&segments, 0); !it.bDone; it.next()) {
        auto* segment = asHullPart<HullSegment>(it.current);
        if (!segment || (segment->getV1() != vertex && segment->getV2() != vertex)) {
            continue;
        }
        // Both neighbours drop their pointer and joint before the segment is destroyed, or they
        // would go on referring to it. Deleting B from A, B, C removes AB and BC, and no new
        // segment joins A to C, so the outline stays open there.
        if (HullSegment* previous = segment->prevSegment) {
            previous->nextSegment = nullptr;
            previous->nextJoint = HullSegment::JOINT_NONE;
        }
        if (HullSegment* following = segment->nextSegment) {
            following->prevSegment = nullptr;
            following->prevJoint = HullSegment::JOINT_NONE;
        }
        segment->destroy();
    }
    vertex->destroy();
}

bool Hull::pointerInOwnerSpace(V3& local) {
    ZynObject* owner = getOwner();
    if (!owner) {
        return false;
    }
    // Vertices are stored in the owner's space, so the pointer has to be brought there before it
    // is compared with them or stored as one.
    local = owner->world2local(owner->findContext()->mousePosition);
    return true;
}

void Hull::moveNearestVertex() {
    V3 p;
    if (!pointerInOwnerSpace(p)) {
        return;
    }
    if (HullVertex* vertex = findNearestVertex(p.x, p.y, p.z)) {
        // The vertex jumps onto the pointer instead of moving by the pointer's step. That makes it
        // the nearest one for the next move too, so a continued drag normally keeps hold of the
        // same vertex.
        vertex->vertex = p;
        vertex->notifyLinks();
    }
}

bool Hull::onEditKey() {
    RyxInput& input = *ryx->pRyxInput;
    V3 p;
    // Evenly spaced hulls take no point edits, and without an owner the pointer has no local
    // position. The key then goes on to the base handler.
    if (bEvenlySpaced || !pointerInOwnerSpace(p)) {
        return false;
    }
    if (input.isKeyHitWithModifiers(KEY_A, RyxInput::MODIFIERS_NONE) ||
        input.isKeyHitWithModifiers(KEY_A, RyxInput::MODIFIERS_SHIFT)) {
        // Plain A joins the new point to the last one; with Shift it is added unconnected, which
        // leaves a gap in the outline.
        addHullPoint(p.x, p.y, p.z, input.modifiers == RyxInput::MODIFIERS_NONE);
        return true;
    }
    if (input.isKeyHitWithModifiers(KEY_C, RyxInput::MODIFIERS_NONE)) {
        closeLoop();
        return true;
    }
    if (input.isKeyHitWithModifiers(KEY_D, RyxInput::MODIFIERS_NONE)) {
        deleteNearestVertex(p.x, p.y, p.z);
        // deleteNearestVertex leaves the radius as it was, unlike addHullPoint, which renews it
        // through addVertex.
        updateBoundingRadius();
        return true;
    }
    return false;
}

bool Hull::handleEvent(Event& event) {
    switch (event.type) {
    case Event::LINK_CUT:
        if (event.pLink == &pRef) {
            // A hull has no use without its owner, but it is only marked here, not destroyed while
            // it is still handling the event.
            bPendingDelete = true;
        }
        break;
    case Event::LINKED_OBJECT_CHANGED:
        updateBoundingRadius();
        break;
    case Event::KEY:
        if (onEditKey()) {
            return true;
        }
        break;
    case Event::POINTER_MOVED:
        if (!bEvenlySpaced && getOwner() &&
            ryx->pRyxInput->isKeyDownWithModifiers(KEY_M, RyxInput::MODIFIERS_NONE)) {
            moveNearestVertex();
            updateBoundingRadius();
            // The move is consumed while M is held, even when no vertex was near enough to follow
            // the pointer.
            return true;
        }
        break;
    default:
        break;
    }
    return RyxBase::handleEvent(event);
}

std::vector<Vertex> Hull::buildOutlineVertices() {
    std::vector<Vertex> lines;
    ZynObject* owner = getOwner();
    if (!owner) {
        return lines;
    }
    const int frame = ryx->frameCounter;
    const uint32_t base = bHeroOnly ? COLOUR_HERO_ONLY : COLOUR_SEGMENT;
    for (ChildIterator it(&segments, 0); !it.bDone; it.next()) {
        auto* segment = asHullPart<HullSegment>(it.current);
        const HullVertex* first = segment ? segment->getV1() : nullptr;
        const HullVertex* second = segment ? segment->getV2() : nullptr;
        if (!first || !second) {
            continue;
        }
        // The colours are settled by rising priority, each test overwriting the ones before:
        // convex joint, considered, collided, contact hull. The joint colours can differ between
        // the two ends; the later ones cover the whole line.
        uint32_t start = segment->prevJoint == HullSegment::JOINT_CONVEX ? COLOUR_CONVEX_END : base;
        uint32_t end = segment->nextJoint == HullSegment::JOINT_CONVEX ? COLOUR_CONVEX_END : base;
        // The mark is a frame number, so it shows only while it equals the current frame and needs
        // no clearing.
        if (segment->debug_consideredFrame == frame) {
            start = end = COLOUR_CONSIDERED;
        }
        if (segment->debug_collidedFrame == frame) {
            start = end = COLOUR_COLLIDED;
        }
        if (hullType == TYPE_CONTACT) {
            start = end = COLOUR_CONTACT;
        }
        const V3 middle = (first->vertex + second->vertex) * 0.5f;
        const V3 tip = normalTickTip(*segment, first->vertex, second->vertex);
        // A segment turned more than 45 degrees either way gets the wall colour on its tick: 60 or
        // -60 degrees does, 30 does not and takes half the brightness of the start colour.
        const uint32_t tick =
            std::fabs(segment->getWorldAngle()) > kPi / 4 ? COLOUR_WALL_TICK : halved(start);
        // Four vertices make two separate lines, the segment and its tick, as LINE_LIST reads them
        // in pairs.
        lines.push_back(lineVertex(owner->local2world(first->vertex), start));
        lines.push_back(lineVertex(owner->local2world(second->vertex), end));
        lines.push_back(lineVertex(owner->local2world(middle), tick));
        lines.push_back(lineVertex(owner->local2world(tip), tick));
    }
    return lines;
}

void Hull::drawPoints() {
    // The owner is used without a test, so callers must have checked it, as render does.
    ZynObject* owner = getOwner();
    Renderable sprite;
    sprite.pSkin = FIND_RESOURCE(Skin, u"editor_symbols:2");
    for (ChildIterator it(&vertices, 0); !it.bDone; it.next()) {
        const HullVertex* vertex = asHullPart<HullVertex>(it.current);
        if (!vertex) {
            continue;
        }
        sprite.position = owner->local2world(vertex->vertex);
        sprite.update();
        sprite.render();
    }
    // The skin is a shared resource, so the temporary sprite releases it before going out of
    // scope.
    sprite.pSkin = nullptr;
}

void Hull::drawSerialNumbers() {
    FontQuad* font = global ? global->fontTiny : nullptr;
    ZynObject* owner = getOwner();
    if (!font || !owner) {
        return;
    }
    for (ChildIterator it(&segments, 0); !it.bDone; it.next()) {
        const auto* segment = asHullPart<HullSegment>(it.current);
        const HullVertex* first = segment ? segment->getV1() : nullptr;
        const HullVertex* second = segment ? segment->getV2() : nullptr;
        if (!first || !second) {
            continue;
        }
        // The number sits at the outer end of the normal tick, found by the same helper as the
        // outline, so it stays clear of the line.
        const V3 tip = owner->local2world(normalTickTip(*segment, first->vertex, second->vertex));
        font->drawText(tip.x, tip.y, tip.z, UColor(SERIAL_NUMBER_COLOUR), SERIAL_NUMBER_TEXT_FLAGS,
                       formatString(u"%d", segment->serialNumber));
    }
}

void Hull::render() {
    GameController* GC = findGameController();
    ContextEditor* editor = GC ? GC->editor : nullptr;
    ZynObject* owner = getOwner();
    if (!editor || !owner) {
        return;
    }
    const bool bEdited = editor->getEditedObject() == this;
    // The hull being edited is shown regardless of the switch. Others need bShowHulls and an owner
    // that is visible or has no skin, so hiding a skinned owner hides its outline too.
    if (!bEdited && !(editor->bShowHulls && (!owner->pSkin || owner->bVisible))) {
        return;
    }
    if (bEdited) {
        drawPoints();
        drawSerialNumbers();
    }
    const std::vector<Vertex> lines = buildOutlineVertices();
    if (!lines.empty()) {
        VertexBuffer::drawUntexturedOnce(lines, LINE_LIST);
    }
}
