/*
 * Builds a level that collision queries can run against, either from a file's bytes or piece by
 * piece from an empty reader. Loading runs the objects' post-replication hooks in two passes,
 * while added objects are registered, set up, put through the same kind of hooks and then listed
 * with the controller. Both paths work on the reader's role, whose authority flags are raised for
 * the duration of those calls. The controller and its lists are made on first need, so adding to
 * an empty scene needs no preparation.
 */
#include "CollisionScene.h"

#include "core/Ryx.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Terrain.h"
#include "world/ZynObject.h"

namespace {

// The reader's role is a client; while this lives the scene's calls run here as the authority's do.
class AuthorityScope {
  public:
    // The old flag values are saved before being raised and put back on destruction, so scopes can
    // nest and each way out of a block restores the role.
    explicit AuthorityScope(NetRole& role)
        : role(role), bSavedOnServer(role.bRPCRunsOnServer), bSavedOnClient(role.bRPCRunsOnClient) {
        role.bRPCRunsOnServer = true;
        role.bRPCRunsOnClient = true;
    }
    ~AuthorityScope() {
        role.bRPCRunsOnServer = bSavedOnServer;
        role.bRPCRunsOnClient = bSavedOnClient;
    }
    AuthorityScope(const AuthorityScope&) = delete;
    AuthorityScope& operator=(const AuthorityScope&) = delete;

  private:
    NetRole& role;
    bool bSavedOnServer;
    bool bSavedOnClient;
};

// Compares addresses while counting links from the first child; the third child gives 2. A null or
// absent node gives -1.
int indexIn(const RyxBase& list, const RyxBase* wanted) {
    int index = 0;
    for (const BasicLink* node = list.firstChild; node; node = node->next, ++index) {
        if (node == wanted) {
            return index;
        }
    }
    return -1;
}

} // namespace

CollisionScene::CollisionScene() = default;

bool CollisionScene::load(const std::vector<uint8_t>& bytes) {
    if (!reader.read(bytes)) {
        return false;
    }
    startLevel();
    return true;
}

void CollisionScene::startLevel() {
    // Ids are collected instead of pointers because a hook may delete objects further down the
    // list; a stale id simply fails its lookup.
    const std::vector<int32_t> uids = objectUIDs();
    AuthorityScope authority(reader.role);
    // Held down for the first pass only and raised again before the global hooks, which walk a
    // freshly taken list of ids.
    reader.role.bAllowNewObjectRegistations = false;
    for (int32_t uid : uids) {
        // An earlier call may have deleted it.
        if (RyxBase* object = reader.role.lookupObject(uid)) {
            object->netPostReplicate();
        }
    }
    reader.role.bAllowNewObjectRegistations = true;
    // The level controller's hook would start play (the boundary, the opening with its camera on Santa);
    // the scene keeps the level's own outlines, and a level without Santa stays queryable.
    for (int32_t uid : objectUIDs()) {
        RyxBase* object = reader.role.lookupObject(uid);
        if (object && !object->getClass()->isKindOf(&GameController::classRecord)) {
            object->netPostReplicateGlobal();
        }
    }
}

std::vector<int32_t> CollisionScene::objectUIDs() const {
    std::vector<int32_t> uids;
    for (RyxBase* object : reader.objects()) {
        uids.push_back(object->objectUID);
    }
    return uids;
}

GameController* CollisionScene::controller() {
    if (!reader.role.root) {
        auto* root = new MyRootObject;
        reader.role.registerObject(root, NetRole::ROOT_UID);
    }
    // This check must come before buildController, which casts the root without testing its class.
    if (!reader.role.root->getClass()->isKindOf(&MyRootObject::classRecord)) {
        return nullptr;
    }
    buildController();
    return static_cast<MyRootObject*>(reader.role.root)->gameController;
}

// Needs a root of the level's class. Each piece is made only when its pointer is null, so repeated
// calls keep what exists. The context comes before the lists because they become its children.
void CollisionScene::buildController() {
    auto* root = static_cast<MyRootObject*>(reader.role.root);
    if (!root->gameController) {
        root->gameController = new GameController;
        reader.role.registerObject(root->gameController, 0);
        root->addChild(root->gameController);
    }
    GameController* GC = root->gameController;
    if (!GC->contextGame) {
        GC->contextGame = new ContextBlender;
        reader.role.registerObject(GC->contextGame, 0);
        GC->addChild(GC->contextGame);
    }
    for (RyxBase** list : {&GC->objectList, &GC->hullList, &GC->proxyList}) {
        if (!*list) {
            *list = newList(GC->contextGame);
        }
    }
}

RyxBase* CollisionScene::newList(RyxBase* parent) {
    auto* list = new RyxBase;
    reader.role.registerObject(list, 0);
    parent->addChild(list);
    return list;
}

// The controller is fetched first so that an empty reader has its root before the object
// registers. Set-up precedes the hooks, and the object joins the list last. Without a controller
// it is still registered and set up, but joins no list.
template <class Setup> void CollisionScene::place(ZynObject* object, Setup setup) {
    GameController* GC = controller();
    reader.role.registerObject(object, 0);
    AuthorityScope authority(reader.role);
    setup();
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    if (GC) {
        GC->objectList->rpcAddChild(object);
    }
}

Terrain* CollisionScene::addNewTerrain() {
    auto* terrain = new Terrain;
    place(terrain, [terrain] { terrain->construct(NEW_TERRAIN_COLUMNS, NEW_TERRAIN_SPACING); });
    terrain->setPosition(0, 0, 0);
    return terrain;
}

ZynObject* CollisionScene::addBox(float left, float bottom, float right, float top) {
    auto* box = new ZynObject;
    place(box, [box] { box->construct(); });
    // The scope inside place ended when it returned, so the hull calls need their own.
    AuthorityScope authority(reader.role);
    box->editorSetPosition(0, 0, 0);
    box->createHull();
    box->update();
    for (const V3& corner :
         {V3{left, bottom, 0}, V3{left, top, 0}, V3{right, top, 0}, V3{right, bottom, 0}}) {
        box->pHull->addHullPoint(corner.x, corner.y, corner.z, true);
    }
    // Joins the last corner back to the first: addBox(0, 0, 10, 5) leaves (10, 0) connected to (0,
    // 0).
    box->pHull->closeLoop();
    return box;
}

void CollisionScene::nextFrame() {
    ++ryx->frameCounter;
}

int CollisionScene::hullIndex(const Hull* hull) {
    // Asking for an index can itself create the root, controller and lists, since controller()
    // builds what is absent.
    GameController* GC = controller();
    return GC && GC->hullList ? indexIn(*GC->hullList, hull) : -1;
}

int CollisionScene::segmentIndex(const HullSegment* segment) {
    return segment->pHull ? indexIn(segment->pHull->segments, segment) : -1;
}
