/*
 * Turns the objects held by a WorldLevelReader into text on the stream given to the constructor.
 * The printing methods are independent of one another and may be called in any order after the
 * reading, since each walks the reader's objects or its root afresh. The dump keeps only
 * references, so the stream and the reader must outlive it. Objects arrive as base pointers, and
 * the code tests their runtime class before casting them down.
 */
#include "WorldDump.h"

#include "WorldLevelReader.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "object/ChildIterator.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Text beyond 511 characters is cut off, still with its closing null. The arguments must match the
// pattern; floats pass through the ellipsis as doubles, which is what %f reads.
std::string format(const char* pattern, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

// A missing object gives 0, so "owner=0" in the output means that there is no owner.
int uidOf(const RyxBase* object) {
    return object ? object->objectUID : 0;
}

// False for null and true for derived classes too, so a static_cast to the tested class may follow
// directly.
bool isKind(const RyxBase* object, const RuntimeClass& record) {
    return object && object->getClass()->isKindOf(&record);
}

// The world classes by their own names; others by their registered names.
std::string className(const RyxBase& object) {
    // The match is on the exact class, unlike isKind: an object of a class derived from Terrain
    // gets its registered name, not "Terrain".
    const struct {
        const RuntimeClass* record;
        const char* name;
    } names[] = {{&EditorObject::classRecord, "EditorObject"},
                 {&ZynObject::classRecord, "ZynObject"},
                 {&Terrain::classRecord, "Terrain"},
                 {&TerrainDeco::classRecord, "TerrainDeco"},
                 {&Area::classRecord, "Area"},
                 {&Hull::classRecord, "Hull"}};
    for (const auto& entry : names) {
        if (object.getClass() == entry.record) {
            return entry.name;
        }
    }
    return wideToUtf8(object.getClass()->name);
}

std::string point(const V3& p) {
    return format("(%.4f,%.4f,%.4f)", p.x, p.y, p.z);
}

// A segment end without a vertex prints as "none", which keeps the rest of the line in its place.
std::string planePoint(const HullVertex* vertex) {
    return vertex ? format("(%.4f,%.4f)", vertex->vertex.x, vertex->vertex.y) : std::string("none");
}

} // namespace

WorldDump::WorldDump(std::ostream& out, const WorldLevelReader& reader) : out(out), reader(reader) {}

void WorldDump::printObjects(bool bWithSegments) {
    for (RyxBase* object : reader.objects()) {
        // Hulls are handled first and leave through continue, so they never reach the fields of
        // level objects below.
        if (isKind(object, Hull::classRecord)) {
            auto& hull = static_cast<Hull&>(*object);
            out << hull.objectUID << " Hull owner=" << uidOf(hull.getOwner()) << " type=" << hull.hullType
                << " vertices=" << hull.countVertices() << " segments=" << hull.countSegments()
                << format(" radius=%.4f", hull.boundingRadius) << " evenly=" << (hull.bEvenlySpaced ? 1 : 0)
                << "\n";
            if (!bWithSegments) {
                continue;
            }
            // Segments follow their hull on indented lines, in the order of the hull's list;
            // children of other classes are passed over.
            for (ChildIterator it(&hull.segments, 0); !it.bDone; it.next()) {
                if (!isKind(static_cast<RyxBase*>(it.current), HullSegment::classRecord)) {
                    continue;
                }
                const auto& s = *static_cast<HullSegment*>(it.current);
                // A segment from (0,0) to (3,4) starts "(0.0000,0.0000)-(3.0000,4.0000)". The
                // range is written as half open, with its end outside.
                out << "  segment " << s.objectUID << ": " << planePoint(s.getV1()) << "-"
                    << planePoint(s.getV2())
                    << format(" length=%.4f range=[%.4f,%.4f) direction=%.4f", s.length, s.collisionLengthMin,
                              s.collisionLengthMax, s.alongDirection)
                    << " joints=" << s.prevJoint << "," << s.nextJoint << "\n";
            }
            continue;
        }
        if (!isKind(object, EditorObject::classRecord)) {
            continue;
        }
        auto& level = static_cast<EditorObject&>(*object);
        out << level.objectUID << " " << className(level) << " pos=" << point(level.position);
        // At most one of these branches adds fields. Other level objects show just UID, class and
        // position, and perhaps a hull.
        if (isKind(object, Terrain::classRecord)) {
            const auto& terrain = static_cast<Terrain&>(level);
            out << " columns=" << terrain.segments << " width=" << terrain.segmentWidth
                << format(" totalWidth=%.4f totalHeight=%.4f", terrain.totalWidth, terrain.totalHeight);
        } else if (isKind(object, Area::classRecord)) {
            const auto& area = static_cast<Area&>(level);
            out << " kind=" << area.areaType << " shape=" << (area.bRectangularArea ? "rectangle" : "circle");
        } else if (isKind(object, TerrainDeco::classRecord)) {
            const auto& strip = static_cast<TerrainDeco&>(level);
            // The name comes from the reader's table because the reader sets resource members to
            // null. The text must equal the property's name exactly; an empty or unrecorded name
            // prints as NULL.
            const std::u16string quad = reader.resourceName(&strip, u"pSkinRefQuad");
            out << " terrain=" << uidOf(strip.getTerrain())
                << " quad=" << (quad.empty() ? "NULL" : wideToUtf8(quad)) << " columns=" << strip.skinSegments
                << format(" flags=0x%x", static_cast<unsigned>(strip.skinFlags));
        }
        // Kept apart from the chain above so that a hull is added whichever branch ran.
        if (isKind(object, ZynObject::classRecord) && static_cast<ZynObject&>(level).pHull) {
            out << " hull=" << uidOf(static_cast<ZynObject&>(level).pHull);
        }
        out << "\n";
    }
}

void WorldDump::printDrawOrder() {
    // The order is that of the controller's proxy list, and each proxy is shown by its owner's
    // UID, or 0 without one. If the root, the controller or the list is missing, the line holds
    // only this label.
    out << "draw order:";
    const RyxBase* root = reader.role.root;
    const GameController* controller = isKind(root, MyRootObject::classRecord)
                                           ? static_cast<const MyRootObject*>(root)->gameController
                                           : nullptr;
    if (controller && controller->proxyList) {
        for (ChildIterator it(controller->proxyList, 0); !it.bDone; it.next()) {
            auto* child = static_cast<RyxBase*>(it.current);
            if (isKind(child, EditorProxy::classRecord)) {
                out << " " << uidOf(static_cast<EditorProxy*>(child)->getOwner());
            }
        }
    }
    out << "\n";
}

// The objects come sorted, so the first terrain is the one with the lowest UID. Nothing is written
// when false is returned.
bool WorldDump::printHeightAt(float x) {
    for (RyxBase* object : reader.objects()) {
        if (!isKind(object, Terrain::classRecord)) {
            continue;
        }
        float y = 0;
        float heading = 0;
        static_cast<Terrain*>(object)->getHeightAt(x, &y, &heading);
        out << "terrain " << object->objectUID
            << format(": height at %.4f = %.4f, heading %.4f", x, y, heading) << "\n";
        return true;
    }
    return false;
}
