/*
 * Gives level code its way to the current role, the level controller and the overlays. Every
 * lookup starts again from currentNetRole(), so nothing is cached and results follow the role that
 * is current at the call.
 */
#include "level/LevelAccess.h"

#include "core/ErrorManager.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "level/Overlay.h"
#include "net/NetRole.h"
#include "object/RootObject.h"
#include "object/RuntimeClassManager.h"

NetRole* currentNetRole() {
    ReplicationRole* role = ReplicationRole::current();
    return role ? role->asNetRole() : nullptr;
}

GameController* findGameController() {
    NetRole* role = currentNetRole();
    // The class check has to precede the cast, since the role's root may be of another kind.
    if (!role || !role->root || !role->root->getClass()->isKindOf(&MyRootObject::classRecord)) {
        return nullptr;
    }
    return static_cast<MyRootObject*>(role->root)->gameController;
}

GameController* requireGameController(std::u16string_view function) {
    GameController* GC = findGameController();
    RYX_ASSERT_AS(std::u16string(function), GC != NULL);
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

// The order matters: the class is checked before its factory result is cast, the overlay is
// registered before build sees it, and it is shown last, fully set up. The role's root has to be a
// MyRootObject, as the final cast does not check it.
Overlay* openOverlay(uint32_t classId, const std::u16string& function,
                     const std::function<void(Overlay&)>& build, bool bPostReplicate) {
    const RuntimeClass* overlayClass = RuntimeClassManager::getInstance().findById(classId);
    RYX_ASSERT_AS(function, overlayClass != NULL && overlayClass->factory != NULL &&
                                overlayClass->isKindOf(&Overlay::classRecord));
    auto* overlay = static_cast<Overlay*>(overlayClass->factory());
    registerNewObject(overlay, function);
    if (build) {
        build(*overlay);
    }
    if (bPostReplicate) {
        overlay->rpcNetPostReplicate();
        overlay->rpcNetPostReplicateGlobal();
    }
    static_cast<MyRootObject*>(currentNetRole()->root)->showOverlay(overlay);
    return overlay;
}
