/*
 * Builds levels on a server role, either piece by piece from a root, a controller and its lists,
 * or from the bytes of a level file. The adders share one path: register with the server,
 * construct, run the post-replication calls, append to a list of the controller. They need a
 * controller, which a stage made empty lacks until load has run. The stage makes its server the
 * current role and clears that role before the server goes.
 */
#include "support/WorldStage.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/MyRootObject.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"
#include "world/ZynObject.h"

namespace {

constexpr int ICON_SIZE = 16;
constexpr float SQUARE_HALF_SIDE = 10.0f;

} // namespace

WorldServer::WorldServer() : Server(2, 1, u"FVL", 1.11, u"Player", 0.05) {
    NetAddress localhost;
    localhost.address = NetAddress::LOCALHOST;
    localhost.port = 0;
    connection = new NetConnection(localhost);
    bOwnsConnection = true;
}

// The root made here is the type that load relies on when it casts the server's root to
// MyRootObject without a check.
RootObject* WorldServer::createRootObject() {
    return new MyRootObject;
}

WorldImages::WorldImages() {
    add(u"editor_icons", ICON_SIZE, ICON_SIZE);
    add(u"editor_areas", AREA_WIDTH, AREA_RECTANGLE_HEIGHT);
    add(u"editor_symbols", ICON_SIZE, ICON_SIZE);
    add(u"editor_arrow", ICON_SIZE, ICON_SIZE);
    add(u"editor_circle", ICON_SIZE, ICON_SIZE);
    add(u"terrain-dirt", DIRT_WIDTH, DIRT_HEIGHT);
    add(u"splash", ICON_SIZE, ICON_SIZE);
    add(u"splashCircular", ICON_SIZE, ICON_SIZE);
}

WorldImages::~WorldImages() {
    for (Texture* texture : textures) {
        delete texture;
    }
}

// The image under its name and its frames as "name:0", "name:1", ...; editor_areas' frame 1 is square
// and editor_symbols has frames up to 2.
void WorldImages::add(const std::u16string& name, int width, int height) {
    ResourceManager& resources = *ryx->pResourceManager;
    auto* texture = new Texture(width, height, 0);
    textures.push_back(texture);
    resources.addResource(texture, name);
    const int frames = name == u"editor_symbols" ? 3 : name == u"editor_areas" ? 2 : 1;
    for (int frame = 0; frame < frames; ++frame) {
        auto* quad = new Quad;
        quad->pTexture = texture;
        texture->addChild(quad);
        // Frame 0 of "editor_areas" is 64 by 32 and frame 1 is 64 by 64, while the texture itself
        // stays 64 by 32.
        const bool bSquare = name == u"editor_areas" && frame == 1;
        quad->setSize(static_cast<float>(width), static_cast<float>(bSquare ? width : height));
        resources.addResource(quad, formatString(u"%s:%d", name, frame));
    }
}

WorldStage::WorldStage(bool bEmpty) : server(std::make_unique<WorldServer>()) {
    // The role is current before the first object of the level is made or registered.
    ReplicationRole::setCurrent(server.get());
    if (!bEmpty) {
        root = new MyRootObject;
        server->registerObject(root, NetRole::ROOT_UID);
        buildController();
    }
}

WorldStage::~WorldStage() {
    // Cleared first, so the current role doesn't point at a server that is being destroyed.
    ReplicationRole::setCurrent(nullptr);
    server.reset();
}

RyxBase* WorldStage::newList() {
    auto* list = new RyxBase;
    // The root alone is registered under a fixed id, ROOT_UID; lists and other objects pass 0.
    server->registerObject(list, 0);
    return list;
}

void WorldStage::buildController() {
    auto* GC = new GameController;
    server->registerObject(GC, 0);
    root->gameController = GC;
    root->addChild(GC);
    GC->contextGame = new ContextBlender;
    server->registerObject(GC->contextGame, 0);
    GC->addChild(GC->contextGame);
    // The array holds the addresses of the controller's list pointers, so one loop can fill them.
    // Its order is both the order of registration and the order of the children in the game layer,
    // so moving an entry changes both.
    RyxBase** lists[] = {&GC->bgList,          &GC->bgEffectsList, &GC->secretList,    &GC->dangerAreaList,
                         &GC->objectList,      &GC->sleighList,    &GC->santaList,     &GC->homeList,
                         &GC->explodableList,  &GC->presentList,   &GC->sweetList,     &GC->proxyList,
                         &GC->ghostList,       &GC->hullList,      &GC->fgEffectsList, &GC->weatherList,
                         &GC->speechBubbleList};
    for (RyxBase** list : lists) {
        *list = newList();
        GC->contextGame->addChild(*list);
    }
}

void WorldStage::load(const std::vector<uint8_t>& bytes) {
    Packet level(Packet::LEVEL_FILE, static_cast<int>(bytes.size()));
    level.loadReceived(bytes.data(), static_cast<int>(bytes.size()), false);
    server->start(&level);
    ReplicationRole::setCurrent(server.get());
    // The root is taken from the server after the start, since the packet decides which objects
    // exist. A root held before the call is no longer the stage's root.
    root = static_cast<MyRootObject*>(server->root);
}

std::vector<uint8_t> WorldStage::save() {
    // The length isn't known before the state is written, so -1 stands where load passes a byte
    // count. The bytes are then copied out up to the length reached, before the packet goes.
    Packet level(Packet::LEVEL_FILE, -1);
    server->sendInitialState(&level);
    return {level.data(), level.data() + level.getLength()};
}

GameController* WorldStage::controller() const {
    // Null when there is no root, as on an empty stage before load. The adders use the result
    // without a check.
    return root ? root->gameController : nullptr;
}

Terrain* WorldStage::addTerrain(int n, int w, V3 position) {
    auto* terrain = new Terrain;
    server->registerObject(terrain, 0);
    terrain->construct(n, w);
    terrain->rpcNetPostReplicate();
    terrain->rpcNetPostReplicateGlobal();
    controller()->objectList->rpcAddChild(terrain);
    // The position comes last, through setPosition; the other adders that take a position use
    // editorSetPosition.
    terrain->setPosition(position.x, position.y, position.z);
    return terrain;
}

ZynObject* WorldStage::addObject(V3 position) {
    auto* object = new ZynObject;
    server->registerObject(object, 0);
    object->construct();
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    controller()->objectList->rpcAddChild(object);
    object->editorSetPosition(position.x, position.y, position.z);
    return object;
}

ZynObject* WorldStage::addHero(V3 position) {
    auto* hero = new ZynObject;
    server->registerObject(hero, 0);
    hero->construct();
    hero->rpcNetPostReplicate();
    hero->rpcNetPostReplicateGlobal();
    // The hero takes the same steps as an object from addObject, but joins santaList, and by
    // addChild instead of rpcAddChild.
    controller()->santaList->addChild(hero);
    hero->editorSetPosition(position.x, position.y, position.z);
    return hero;
}

Area* WorldStage::addArea(V3 position, bool bRectangular, int kind) {
    auto* area = new Area;
    server->registerObject(area, 0);
    area->construct();
    // Shape and kind are set after construct and before the post-replication calls, so those calls
    // already see the final values.
    area->bRectangularArea = bRectangular;
    area->areaType = kind;
    area->rpcNetPostReplicate();
    area->rpcNetPostReplicateGlobal();
    controller()->dangerAreaList->rpcAddChild(area);
    area->editorSetPosition(position.x, position.y, position.z);
    return area;
}

TerrainDeco* WorldStage::addStrip(Terrain* terrain, const std::u16string& image, int segments, int flags) {
    auto* strip = new TerrainDeco;
    server->registerObject(strip, 0);
    // The strip gets no position of its own and is tied to the terrain here, so the terrain must
    // be added first. The image names a frame, such as "terrain-dirt:0", not the whole texture.
    strip->construct(terrain, FIND_RESOURCE(Quad, image), segments, flags);
    strip->rpcNetPostReplicate();
    strip->rpcNetPostReplicateGlobal();
    controller()->objectList->rpcAddChild(strip);
    return strip;
}

void WorldStage::buildWorldLevel() {
    Terrain* terrain = addTerrain(5, 100, {0, 0, 0});
    ZynObject* block = addObject({300, 50, 0});
    block->createHull();
    const float h = SQUARE_HALF_SIDE;
    // With h at 10 the corners are (-10, 10), (10, 10), (10, -10) and (-10, -10), a square of side
    // 20. The last side, back to the first corner, comes from closeLoop.
    block->pHull->addHullPoint(-h, h, 0, true);
    block->pHull->addHullPoint(h, h, 0, true);
    block->pHull->addHullPoint(h, -h, 0, true);
    block->pHull->addHullPoint(-h, -h, 0, true);
    block->pHull->closeLoop();
    addArea({0, 500, 0}, true, Area::KIND_WATER);
    addStrip(terrain, u"terrain-dirt:0", 5, 0x185);
}

ContextEditor* WorldStage::enterEditMode() {
    GameController* GC = controller();
    // A second call reuses the editor that is there. The editor becomes a child of the controller
    // but, unlike the lists, isn't registered with the server.
    if (!GC->editor) {
        GC->editor = new ContextEditor;
        GC->addChild(GC->editor);
    }
    server->bEditing = true;
    return GC->editor;
}

std::vector<int32_t> WorldStage::drawOrder() const {
    std::vector<int32_t> order;
    for (ChildIterator it(controller()->proxyList, 0); !it.bDone; it.next()) {
        const EditorObject* owner = static_cast<EditorProxy*>(it.current)->getOwner();
        // A proxy without an owner yields 0 instead of being skipped, so the result has one entry
        // per proxy: owners 12, none and 15 give 12, 0, 15.
        order.push_back(owner ? owner->objectUID : 0);
    }
    return order;
}
