/*
 * Gives the root its UID counter property and the local halves of its replicated calls, which act
 * on the current role.
 */
#include "object/RootObject.h"

#include "net/NetRole.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "object/RpcNetDelete.h"

namespace {
BasicLink* createRootObject() { return new RootObject; }
}  // namespace

RuntimeClass RootObject::classRecord(0x04790976u, &RyxBase::classRecord, createRootObject);

void RootObject::start() {}

void RootObject::onNodeConnect(Node*) {}

void RootObject::onNodeDisconnect(Node*) {}

void RootObject::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    // Bound by address, so reading the property changes the role's counter directly.
    int32_t* counter = &NetRole::current()->nextObjectUID;
    list->addChild(new PropertyInt(u"THEROLE->nextObjectUID", Property::UNSIGNED, counter));
}

void RootObject::netDelete(RyxBase* object) { RpcNetDelete(this, object).invoke(); }

void RootObject::local_netDelete(RyxBase* object) {
    // Unregister first, while the pointer still refers to a live object.
    NetRole::current()->unregisterObject(object);
    delete object;
}

void RootObject::local_seedRandom(uint32_t seed) { NetRole::current()->random.seedRandom(seed); }
