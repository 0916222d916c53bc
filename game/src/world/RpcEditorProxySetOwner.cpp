/*
 * Gives an editor proxy its owner through a remote call. netSerialize writes or reads the owner,
 * addArgumentsTo exposes it as a property, and execute hands it to local_setOwner.
 */
#include "world/RpcEditorProxySetOwner.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "world/EditorObject.h"
#include "world/EditorProxy.h"
#include "world/RpcObjectArgument.h"

namespace {
RPC* createEditorProxySetOwnerCall() {
    return new RpcEditorProxySetOwner;
}
} // namespace

RpcClass RpcEditorProxySetOwner::classRecord(0x8f4c2c0au, &RPC::classRecord, createEditorProxySetOwnerCall);

RpcEditorProxySetOwner::RpcEditorProxySetOwner(RyxBase* target, EditorObject* owner)
    : RPC(target, true, true, false), owner(owner) {
    targetClass = &EditorProxy::classRecord;
}

void RpcEditorProxySetOwner::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // When reading, an object that is not an EditorObject comes back as null, and execute passes
    // that null on.
    doObjectArgument(packet, owner);
}

void RpcEditorProxySetOwner::addArgumentsTo(PropertyContainer* list) {
    list->addChild(
        new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&owner), &EditorObject::classRecord));
}

void RpcEditorProxySetOwner::execute() {
    if (pTarget) {
        static_cast<EditorProxy*>(pTarget)->local_setOwner(owner);
    }
}
