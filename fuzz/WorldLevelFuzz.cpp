#include "FuzzSupport.h"
#include "LevelNumberMutator.h"
#include "WorldLevelReader.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "object/RuntimeClassManager.h"
#include "render/Renderable.h"
#include "world/Area.h"
#include "world/EditorObject.h"
#include "world/HullSegment.h"
#include "world/Terrain.h"
#include "world/Xsect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A level file read as "ryxtool world" reads it, then what the game asks of the world it built: the
// terrain heights, every segment's geometry and both area tests, a few ticks of every level object and
// a falling point's collision queries through the level's hulls. Whatever the bytes, nothing touches
// memory outside what it owns and the reader frees everything when it ends. A fatal error (a transform
// that cannot be inverted, say) ends the input like a damaged file. Half the mutations rewrite one number
// of the level's property records to an extreme value.

namespace {

constexpr int TICKS = 3;
constexpr double TICK = 1.0 / 60.0;

// Ticks may delete objects: each is looked up by its UID before its tick.
void tickLevelObjects(WorldLevelReader& reader) {
    std::vector<int32_t> uids;
    for (RyxBase* object : reader.objects()) {
        if (object->getClass()->isKindOf(&EditorObject::classRecord)) {
            uids.push_back(object->objectUID);
        }
    }
    for (int tick = 0; tick < TICKS; ++tick) {
        ++ryx->frameCounter;
        for (int32_t uid : uids) {
            if (RyxBase* object = reader.role.lookupObject(uid)) {
                object->tick(tick * TICK, TICK);
            }
        }
    }
}

// A point falling through the level, reflected by every segment it meets, and a walker's slide.
void runQueries() {
    for (const int response : {XSECT_REFLECT, XSECT_SLIDE}) {
        Xsect query(1.5f, 1000.0f, 0.0f, -0.5f, -1000.0f, 0.0f, Xsect::FLAG_HERO | Xsect::FLAG_CONTACT_HULLS);
        query.gatherHulls();
        while (query.checkHits()) {
            query.handleHit(response);
        }
    }
}

void exercise(const WorldLevelReader& reader) {
    Renderable probe;
    probe.boundsRadius = 10.0f;
    for (RyxBase* object : reader.objects()) {
        const RuntimeClass* objectClass = object->getClass();
        if (objectClass->isKindOf(&Terrain::classRecord)) {
            for (float x : {-1000.0f, -1.0f, 0.0f, 37.5f, 1e6f}) {
                float y = 0;
                float heading = 0;
                static_cast<Terrain*>(object)->getHeightAt(x, &y, &heading);
            }
        } else if (objectClass->isKindOf(&HullSegment::classRecord)) {
            static_cast<HullSegment*>(object)->updateGeometry();
        } else if (objectClass->isKindOf(&Area::classRecord)) {
            auto* area = static_cast<Area*>(object);
            probe.position = area->position;
            area->overlapsObject(&probe);
            area->containsPoint(area->position.x, area->position.y + 1.0f, 0.0f);
        }
    }
}

void startEngine() {
    static HeadlessRyx* engine = [] {
        installThrowingFatalErrorSink();
        auto* headless = new HeadlessRyx;
        RuntimeClassManager::getInstance().sortClasses();
        return headless;
    }();
    (void)engine;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    startEngine();
    return levelnumbers::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEngine();
    try {
        WorldLevelReader reader;
        reader.read(std::vector<uint8_t>(data, data + size));
        exercise(reader);
        tickLevelObjects(reader);
        runQueries();
    } catch (const FatalError&) {
    }
    return 0;
}
