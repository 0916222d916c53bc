/*
 * Runs an editing server in memory so that tests can build a level object by object and serialise
 * it. The constructor starts the server from nothing or from level bytes, then makes it the
 * current replication role until the destructor puts the earlier role back. New objects pass
 * through one add method, which registers, constructs, lists and places them in that order. Saving
 * writes the server's initial state into a packet and copies out the bytes used.
 */
#include "support/LevelFixture.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "core/ErrorManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "object/RuntimeClass.h"
#include "render/Skin.h"
#include "world/Area.h"
#include "world/Hull.h"
#include "world/PhysObject.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

#include <fstream>

namespace {

constexpr double LEVEL_VERSION = 1.11;

// Returns null when the list holds no object of the class. santa() and sleigh() dereference the
// result unchecked, so they need a level that has one.
template <class T> T* firstInList(RyxBase* list) {
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        auto* object = static_cast<RyxBase*>(it.current);
        if (object->getClass()->isKindOf(&T::classRecord)) {
            return static_cast<T*>(object);
        }
    }
    return nullptr;
}

} // namespace

LevelFixture::LevelFixture() : LevelFixture(std::vector<uint8_t>()) {}

LevelFixture::LevelFixture(const std::vector<uint8_t>& level)
    : maker(std::make_unique<GameServer>(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                                         ContextLevelManager::GAME_ID, LEVEL_VERSION, u"Maker")),
      previousRole(ReplicationRole::current()) {
    maker->bEditing = true;
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    maker->connection = new NetConnection(address);
    // The connection is allocated here and not deleted by the fixture; this flag leaves it to the
    // server.
    maker->bOwnsConnection = true;
    // An empty vector means a new level, which is how the default constructor asks for one.
    if (level.empty()) {
        maker->start(nullptr);
    } else {
        Packet packet(Packet::LEVEL_FILE, static_cast<int>(level.size()));
        packet.loadReceived(level.data(), static_cast<int>(level.size()), false);
        maker->start(&packet);
    }
    ReplicationRole::setCurrent(maker.get());
}

LevelFixture::~LevelFixture() {
    // A test may have switched roles since, so the server is made current again for its own
    // destruction.
    ReplicationRole::setCurrent(maker.get());
    maker.reset();
    ReplicationRole::setCurrent(previousRole);
}

GameServer& LevelFixture::server() const {
    return *maker;
}

GameController& LevelFixture::controller() const {
    return *static_cast<MyRootObject*>(maker->root)->gameController;
}

Santa& LevelFixture::santa() const {
    return *firstInList<Santa>(controller().santaList);
}

Sleigh& LevelFixture::sleigh() const {
    return *firstInList<Sleigh>(controller().sleighList);
}

void LevelFixture::removeGround() {
    RyxBase* objects = controller().objectList;
    // The search starts afresh after each destroy, so no iterator is held across a removal.
    while (auto* strip = firstInList<TerrainDeco>(objects)) {
        strip->destroy();
    }
    while (auto* ground = firstInList<Terrain>(objects)) {
        ground->destroy();
    }
}

ZynObject* LevelFixture::addBox(float left, float bottom, float right, float top, int material) {
    auto* box = add<ZynObject>({0, 0, 0});
    box->material = material;
    box->createHull();
    // The corners run left-bottom, left-top, right-top, right-bottom, which is clockwise with y
    // up; keep this order when changing the hull.
    box->pHull->addHullPoint(left, bottom, 0, true);
    box->pHull->addHullPoint(left, top, 0, true);
    box->pHull->addHullPoint(right, top, 0, true);
    box->pHull->addHullPoint(right, bottom, 0, true);
    box->pHull->closeLoop();
    return box;
}

Area* LevelFixture::addArea(int type, float left, float right, float bottom, float top) {
    auto* area = new Area;
    area->bRectangularArea = true;
    area->areaType = type;
    add(area, {(left + right) / 2, (bottom + top) / 2, 0});
    // The scale is the wanted size over the skin's size. For left 100, right 300, bottom 0, top 50
    // and a 100 by 100 skin, the centre is (200, 25) and the scale (2, 0.5). The argument order
    // differs from addBox.
    area->editorSetScale((right - left) / area->pSkin->width, (top - bottom) / area->pSkin->height, 1);
    return area;
}

EditorObject* LevelFixture::add(const RuntimeClass& record, V3 point) {
    auto* object = dynamic_cast<EditorObject*>(record.factory());
    RYX_ASSERT(object != NULL);
    return add(object, point);
}

EditorObject* LevelFixture::add(EditorObject* object, V3 point) {
    // An objectUID of zero or less counts as not yet registered, so an object registered by the
    // caller keeps its number.
    if (object->objectUID <= 0) {
        maker->registerObject(object, 0);
    }
    if (!object->getProxy()) {
        object->construct();
    }
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    object->pLevelList->rpcAddChild(object);
    place(*object, point);
    return object;
}

void LevelFixture::place(EditorObject& object, V3 point) {
    auto* body = dynamic_cast<PhysObject*>(&object);
    // With an offset of (0, 40, 0) and the point (100, 0, 0), the object's position becomes (100,
    // 40, 0) while its physics point is reset to (100, 0, 0).
    const V3 position = body ? point + body->physPointOffset : point;
    object.editorSetPosition(position.x, position.y, position.z);
    if (body) {
        body->physPoint.resetPosition(point.x, point.y, point.z);
    }
}

void LevelFixture::placeBoundsCentre(EditorObject& object, V3 point) {
    // Bounds centred at (10, 20) and a target of (110, 20) shift the object by 100 in x; its z is
    // kept.
    const V3 shift = point - object.boundsCentre;
    object.editorSetPosition(object.position.x + shift.x, object.position.y + shift.y, object.position.z);
}

std::vector<uint8_t> LevelFixture::save() const {
    Packet level(Packet::LEVEL_FILE, ContextLevelManager::MAX_LEVEL_FILE_SIZE);
    maker->sendInitialState(&level);
    return {level.data(), level.data() + level.getLength()};
}

bool LevelFixture::save(const std::string& path) const {
    const std::vector<uint8_t> bytes = save();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, which becomes false here.
    return static_cast<bool>(file);
}
