/*
 * Creates actors for tests and brings them into a WorldStage's level. A helper makes the object,
 * by constructor or through the runtime class registry, gives it its place and then takes it
 * through registration, construction and the post-replicate calls before appending it to one of
 * the controller's lists. Most of them share one routine for this; the sleigh has its own sequence
 * because its update comes after registration.
 */
#include "support/ActorTest.h"

#include "actors/HomeStyle.h"
#include "actors/PresentKind.h"
#include "actors/Sack.h"
#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "actors/SleighHome.h"
#include "actors/Trigger.h"
#include "level/GameController.h"
#include "object/RuntimeClassManager.h"
#include "world/Hull.h"

ActorTest::ActorTest() : actorImages(std::make_unique<ActorImages>()) {}

ActorTest::~ActorTest() {
    // This body runs before the members and the base are destroyed, so no role is current while
    // the images and the world go.
    ReplicationRole::setCurrent(nullptr);
}

namespace actorstage {

namespace {
// The list comes last, so the object is registered and fully constructed before anything walking
// the list can meet it.
template <class T> T* setUp(WorldStage& stage, T* object, RyxBase* list) {
    stage.server->registerObject(object, 0);
    object->construct();
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    list->rpcAddChild(object);
    return object;
}
} // namespace

Santa* addSanta(WorldStage& stage, V3 physPoint) {
    auto* santa = new Santa;
    santa->physPoint.position = physPoint;
    // Old and new position are equal, so the point starts with no displacement between them.
    santa->physPoint.oldPosition = physPoint;
    // The drawn position is derived from the physics point: with the point at (10, 0) and an
    // offset of (0, 5) it becomes (10, 5).
    santa->position = physPoint + santa->physPointOffset;
    santa->update();
    return setUp(stage, santa, stage.controller()->santaList);
}

// Does not use setUp, because here update runs between registration and construct.
Sleigh* addSleigh(WorldStage& stage, V3 position) {
    auto* sleigh = new Sleigh;
    sleigh->position = position;
    stage.server->registerObject(sleigh, 0);
    sleigh->update();
    sleigh->construct();
    sleigh->rpcNetPostReplicate();
    sleigh->rpcNetPostReplicateGlobal();
    stage.controller()->sleighList->rpcAddChild(sleigh);
    return sleigh;
}

namespace {
template <class T> T* placePresent(WorldStage& stage, T* present, V3 physPoint, int address) {
    present->physPoint.position = present->physPoint.oldPosition = physPoint;
    present->position = physPoint + present->physPointOffset;
    present->deliveryAddress = address;
    present->update();
    return setUp(stage, present, stage.controller()->presentList);
}

template <class T> T* placeHome(WorldStage& stage, T* home, V3 position, int address) {
    home->position = position;
    home->homeAddress = address;
    home->update();
    return setUp(stage, home, stage.controller()->homeList);
}

// The id must be registered, since the record is used without a check, and its class must derive
// from T for the cast to hold.
template <class T> T* create(uint32_t classId) {
    RuntimeClass* record = RuntimeClassManager::getInstance().findById(classId);
    return static_cast<T*>(record->factory());
}
} // namespace

Present* addPresent(WorldStage& stage, int kind, V3 physPoint, int address) {
    auto* present = create<Present>(kPresentKinds[static_cast<size_t>(kind)].classId);
    return placePresent(stage, present, physPoint, address);
}

Present* addSack(WorldStage& stage, V3 physPoint, int address) {
    return placePresent(stage, static_cast<Present*>(new Sack), physPoint, address);
}

Home* addHome(WorldStage& stage, int style, V3 position, int address) {
    return placeHome(stage, create<Home>(kHomeStyles[static_cast<size_t>(style)].classId), position, address);
}

SleighHome* addSleighHome(WorldStage& stage, V3 position, int address) {
    return placeHome(stage, new SleighHome, position, address);
}

Trigger* addTrigger(WorldStage& stage, V3 position) {
    auto* trigger = new Trigger;
    trigger->position = position;
    trigger->update();
    return setUp(stage, trigger, stage.controller()->objectList);
}

ZynObject* addBox(WorldStage& stage, float left, float bottom, float right, float top, int material) {
    ZynObject* box = stage.addObject({0, 0, 0});
    box->material = material;
    box->createHull();
    // With y pointing up, the order left-bottom, left-top, right-top, right-bottom runs clockwise:
    // a box from (0, 0) to (10, 5) gives (0, 0), (0, 5), (10, 5), (10, 0). closeLoop then joins
    // the last point to the first.
    box->pHull->addHullPoint(left, bottom, 0, true);
    box->pHull->addHullPoint(left, top, 0, true);
    box->pHull->addHullPoint(right, top, 0, true);
    box->pHull->addHullPoint(right, bottom, 0, true);
    box->pHull->closeLoop();
    return box;
}

} // namespace actorstage
