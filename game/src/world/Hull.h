#pragma once
#include "object/ObjectLink.h"
#include "object/RyxBase.h"
#include "render/Vertex.h"
#include "util/V3.h"

#include <cstdint>
#include <string>
#include <vector>

class HullSegment;
class HullVertex;
class ZynObject;

// The collision outline of one game object, its owner (pRef). A chain of HullVertex points joined by
// HullSegment edges in creation order, an open strip or a closed loop, in the owner's local
// coordinates, so it moves, turns, scales and mirrors with the owner. Every hull of a running level is
// a child of the level controller's hullList, which the collision query walks.
//
// vertices and segments are embedded list objects whose children are the registered points and
// segments, in the order they were added; they are persisted in place (sub-objects). Building needs
// the current role with registrations allowed.
//
// In the editor the edited hull takes its own keys at the pointer: A adds a point joined to the last
// one, shift+A a point that starts a new strip, C closes the loop, D deletes the nearest point and a
// pointer move with M held drags it. A terrain's evenly spaced hull refuses these edits.
class Hull : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int TYPE_SOLID = 0;
    static constexpr int TYPE_CONTACT = 1;
    static constexpr int TYPE_COUNT = 2;
    static constexpr int KEY_A = 30;
    static constexpr int KEY_C = 46;
    static constexpr int KEY_D = 32;
    static constexpr int KEY_M = 50;
    // The search for the nearest point starts a little under 9999 units away.
    static constexpr float NEAREST_START_DISTANCE_SQUARED = 99980000.0f;
    static constexpr float NORMAL_TICK_LENGTH = 8.0f;
    static constexpr uint32_t COLOUR_SEGMENT = 0xff000000;
    static constexpr uint32_t COLOUR_HERO_ONLY = 0xffff00ff;
    static constexpr uint32_t COLOUR_CONVEX_END = 0xff808080;
    static constexpr uint32_t COLOUR_CONSIDERED = 0xff0080ff;
    static constexpr uint32_t COLOUR_COLLIDED = 0xffff0000;
    static constexpr uint32_t COLOUR_CONTACT = 0xffffffff;
    static constexpr uint32_t COLOUR_WALL_TICK = 0xffffffff;
    // The edited hull's segment numbers at their normal ticks: centred and moved down by half a line.
    static constexpr uint32_t SERIAL_NUMBER_COLOUR = 0xffffffff;
    static constexpr int SERIAL_NUMBER_TEXT_FLAGS = 0x14;
    static constexpr int LINE_LIST = 1;
    static constexpr int VERTICES_PER_SEGMENT = 4;

    Hull();
    ~Hull() override;

    // The editor drawing: every segment with its normal tick in one line-list draw, and the points of
    // the edited hull. Drawn when the hull is edited, or when the editor shows hulls and the owner
    // has no skin or passed its last visibility test; an ownerless hull draws nothing.
    void render() override;
    // The owner gone: the hull marks itself for deletion. The owner changed: the bounding radius.
    // The editing keys; then the event delegate.
    bool handleEvent(Event& event) override;
    // RyxBase's, then "boundingRadius" (read-only), "bEvenlySpaced", "pRef", "hullType",
    // "bHeroOnly", "vertices" and "segments".
    void addPropertiesTo(PropertyContainer* list) override;

    ZynObject* getOwner() const;
    // Replicated: the owner link, on every side.
    void setRef(ZynObject* owner);
    void local_setRef(ZynObject* owner);

    // Appends a registered point (owner's local coordinates) and, with connect and an earlier point,
    // a registered segment from the previous last point to it. Assertions are reported for function.
    void addHullPoint(float x, float y, float z, bool connect,
                      const std::u16string& function = u"Hull::addHullPoint");
    // A segment from the last point back to the first, chained into a loop; nothing with fewer than
    // two points. Each call adds another closing segment.
    void closeLoop();
    // The index-th point or segment from 0; 0 or less gives the first; past the end is the fatal
    // assertion "result != NULL".
    HullVertex* getVertex(int index);
    HullSegment* getSegment(int index);
    // The index-th entry of the segment list from 0, whatever it is, or null outside the list.
    BasicLink* segmentEntryAt(int index);
    int countVertices() const { return vertices.countChildren(); }
    int countSegments() const { return segments.countChildren(); }
    void addVertex(HullVertex* vertex);
    // Appends the segment and chains it after the last one (creation order), updating both.
    void addSegment(HullSegment* segment);
    // The distance of the farthest point from the owner's origin.
    void updateBoundingRadius();

    // The first of the nearest points to a local point, or null.
    HullVertex* findNearestVertex(float x, float y, float z);
    // Destroys the nearest point and every segment using it, unchaining the neighbours.
    void deleteNearestVertex(float x, float y, float z);
    // Moves the point nearest to the pointer onto the pointer.
    void moveNearestVertex();

    // The line-list vertices of the drawing in world coordinates: per segment the segment itself and
    // its normal tick, coloured by joints, the query's marks of the current frame and the hull type.
    std::vector<Vertex> buildOutlineVertices();

    ObjectLink pRef{this};
    int32_t hullType = TYPE_SOLID;
    float boundingRadius = 0.0f;
    bool bEvenlySpaced = false;
    bool bHeroOnly = false;
    // Scratch mark of the collision query.
    int32_t bXsectMarked = 0;
    RyxBase vertices;
    RyxBase segments;

  private:
    // The pointer in the owner's local coordinates; false without an owner.
    bool pointerInOwnerSpace(V3& local);
    bool onEditKey();
    HullSegment* newConnectedSegment(HullVertex* first, HullVertex* second, const std::u16string& function);
    void drawPoints();
    void drawSerialNumbers();

    // The segment list's entries in order, copied when the list's link stamp last changed.
    std::vector<BasicLink*> segmentEntries;
    uint32_t segmentEntriesStamp = 0;
};
