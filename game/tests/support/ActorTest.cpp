#include "support/ActorTest.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "actors/Trigger.h"
#include "level/GameController.h"
#include "world/Hull.h"

ActorTest::ActorTest() : actorImages(std::make_unique<ActorImages>()) {}

ActorTest::~ActorTest() {
    ReplicationRole::setCurrent(nullptr);
}

namespace actorstage {

namespace {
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
    santa->physPoint.oldPosition = physPoint;
    santa->position = physPoint + santa->physPointOffset;
    santa->update();
    return setUp(stage, santa, stage.controller()->santaList);
}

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
    box->pHull->addHullPoint(left, bottom, 0, true);
    box->pHull->addHullPoint(left, top, 0, true);
    box->pHull->addHullPoint(right, top, 0, true);
    box->pHull->addHullPoint(right, bottom, 0, true);
    box->pHull->closeLoop();
    return box;
}

} // namespace actorstage
