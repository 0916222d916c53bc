#include "level/LevelAccess.h"

#include "core/ErrorManager.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "net/NetRole.h"
#include "object/RootObject.h"

NetRole* currentNetRole() {
    return dynamic_cast<NetRole*>(ReplicationRole::current());
}

GameController* findGameController() {
    NetRole* role = currentNetRole();
    if (!role || !role->root || !role->root->getClass()->isKindOf(&MyRootObject::classRecord)) {
        return nullptr;
    }
    return static_cast<MyRootObject*>(role->root)->gameController;
}

GameController* requireGameController(const std::u16string& function) {
    GameController* GC = findGameController();
    RYX_ASSERT_AS(function, GC != NULL);
    return GC;
}

bool isEditMode() {
    const NetRole* role = currentNetRole();
    const GameController* controller = findGameController();
    return role && controller && controller->editor && role->bEditing;
}

void registerNewObject(RyxBase* object, const std::u16string& function) {
    NetRole* THEROLE = currentNetRole();
    RYX_ASSERT_AS(function, THEROLE != NULL);
    RYX_ASSERT_AS(function, THEROLE->bAllowNewObjectRegistations);
    THEROLE->registerObject(object, 0);
}
