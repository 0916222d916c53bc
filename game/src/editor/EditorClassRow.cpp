/*
 * Turns the instance held by a class row into an object of the running level. Ctrl+X registers it
 * with the current role, invokes its constructor call, runs the post-replicate hooks, hands it to
 * an object list and moves it to the pointer. The property owns the instance until then and is
 * empty afterwards.
 */
#include "editor/EditorClassRow.h"

#include "core/Ryx.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "net/NetRole.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyClass.h"
#include "object/PropertyRPCBase.h"
#include "object/RPC.h"
#include "world/EditorObject.h"

#include <cmath>

namespace {
// The edited event.
constexpr int EVENT_EDITED = 9;
} // namespace

EditorClassRow::EditorClassRow(Property* property)
    : EditorContainerRow(property, EditorContainerRow::SYMBOL, EditorContainerRow::COLOUR, false) {}

bool EditorClassRow::handleEvent(Event& event) {
    // The key counts as handled even when createInstance turns the request down.
    if (event.type == Event::KEY && isCtrlKeyHit(KEY_X)) {
        createInstance();
        return true;
    }
    return EditorContainerRow::handleEvent(event);
}

void EditorClassRow::createInstance() {
    auto* classProperty = static_cast<PropertyClass*>(property);
    auto* object = dynamic_cast<EditorObject*>(classProperty->pObject.get());
    NetRole* role = currentNetRole();
    GameController* controller = findGameController();
    // The checks come before the first change, so a refused request leaves the instance with its
    // row. The cast gives null both for an empty property and for an instance that is no
    // EditorObject.
    if (!object || !role || !controller || !role->bAllowNewObjectRegistations) {
        return;
    }
    role->registerObject(object, 0);
    if (Property* constructor = classProperty->findConstructor()) {
        static_cast<PropertyRPCBase*>(constructor)->getRPC()->invoke();
    }
    object->netPostReplicate();
    object->netPostReplicateGlobal();
    RyxBase* home = object->pLevelList ? object->pLevelList : controller->objectList;
    // The release empties the property, which is what stops a second creation; the plain pointer
    // taken above still serves the lines below.
    home->addChild(classProperty->pObject.release());
    const V3& pointer = controller->contextGame->mousePosition;
    // Cuts towards zero to whole units: 12.7 becomes 12 and -3.6 becomes -3.
    object->editorSetPosition(std::trunc(pointer.x), std::trunc(pointer.y), 0.0f);
    ryx->pEventDispatcher->dispatchEvent(EVENT_EDITED, this, object);
}
