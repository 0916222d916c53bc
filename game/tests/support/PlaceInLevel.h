#pragma once
#include "level/GameController.h"
#include "support/WorldStage.h"
#include "util/V3.h"

// Registered, constructed and replicated at the position, then appended to its level list (the object
// list unless it names its own), as a level load places it.
template <class T> T* placeInLevel(WorldStage& stage, T* object, V3 position) {
    object->position = position;
    stage.server->registerObject(object, 0);
    object->update();
    object->construct();
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    RyxBase* list = object->pLevelList ? object->pLevelList : stage.controller()->objectList;
    list->rpcAddChild(object);
    return object;
}
