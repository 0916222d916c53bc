/*
 * Runs the row's remote call in this process on Ctrl+X and leaves other events to the container
 * row. The key is consumed even when isRunnable refuses the call.
 */
#include "editor/EditorRpcRow.h"

#include "net/ReplicationRole.h"
#include "object/Event.h"
#include "object/PropertyClass.h"
#include "object/PropertyRPCBase.h"
#include "object/RPC.h"

EditorRpcRow::EditorRpcRow(Property* property) : EditorContainerRow(property, SYMBOL, COLOUR, true) {}

bool EditorRpcRow::handleEvent(Event& event) {
    if (event.type == Event::KEY && isCtrlKeyHit(KEY_X)) {
        if (isRunnable()) {
            static_cast<PropertyRPCBase*>(property)->getRPC()->executeLocally();
        }
        return true;
    }
    return EditorContainerRow::handleEvent(event);
}

// The call and its target are tested for null before the UID is read, so this order must stay. A
// call whose property's parent is a PropertyClass is refused, as is one made without a current
// role.
bool EditorRpcRow::isRunnable() const {
    const RPC* call = static_cast<PropertyRPCBase*>(property)->getRPC();
    const RyxBase* owner = property->parentObject();
    const bool bHeldByClassRow = owner && owner->getClass()->isKindOf(&PropertyClass::classRecord);
    return call && call->pTarget && call->pTarget->isValidUID() && !bHeldByClassRow &&
           ReplicationRole::current();
}
