/*
 * Passes drawing and picking on to the linked object, so that object takes its turn at the proxy's
 * place in the list. The link is set by local_setOwner, which setOwner reaches through a
 * replicated call.
 */
#include "world/EditorProxy.h"

#include "object/PropertyContainer.h"
#include "object/PropertyReference.h"
#include "world/EditorObject.h"
#include "world/RpcEditorProxySetOwner.h"

namespace {
BasicLink* createEditorProxy() {
    return new EditorProxy;
}
} // namespace

RuntimeClass EditorProxy::classRecord(0x159b2aa2u, &RyxBase::classRecord, createEditorProxy);

EditorProxy::~EditorProxy() {
    // pOwner is destroyed after this body, so the link stops naming the proxy as its holder first.
    pOwner.holder = nullptr;
}

EditorObject* EditorProxy::getOwner() const {
    return static_cast<EditorObject*>(pOwner.target);
}

void EditorProxy::render() {
    if (!bHidden && getOwner()) {
        getOwner()->renderObject();
    }
}

RyxBase* EditorProxy::pick(int& n) {
    return getOwner() ? getOwner()->pick(n) : nullptr;
}

void EditorProxy::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyReference<EditorObject>(u"pOwner", Property::READ_ONLY, &pOwner));
}

void EditorProxy::setOwner(EditorObject* owner) {
    RpcEditorProxySetOwner call(this, owner);
    call.invoke();
}

void EditorProxy::local_setOwner(EditorObject* owner) {
    pOwner.link(owner);
}
