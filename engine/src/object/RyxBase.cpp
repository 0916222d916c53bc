/*
 * Forms the object tree: updates and drawing run from parent to children, events run along the
 * parent chain, and a packet carries an object as its properties followed by its child list. Tree
 * and state changes meant for other sides start in the rpc methods, whose call objects end in
 * plain operations such as removeChild or the local_ methods. A positive objectUID marks a
 * registered object, which has to be deleted through the role while one is current.
 */
#include "object/RyxBase.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "net/Packet.h"
#include "net/ReplicationRole.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "object/ObjectLink.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "object/PropertyLayout.h"
#include "object/RpcAddChild.h"
#include "object/RpcDeleteChildren.h"
#include "object/RpcNetPostReplicate.h"
#include "object/RpcNetPostReplicateGlobal.h"
#include "object/RpcRemoveChild.h"
#include "object/RpcSetState.h"
#include "object/RpcSetStateDelayed.h"
#include "object/StateWatch.h"

#include <algorithm>

namespace {
BasicLink* createRyxBase() {
    return new RyxBase;
}
} // namespace

RuntimeClass RyxBase::classRecord(u"RyxBase", &BasicLink::classRecord, createRyxBase);

RyxBase::RyxBase() : globalNode(this) {
    if (ryx) {
        ryx->allObjects.addChild(&globalNode);
    }
}

RyxBase::~RyxBase() {
    if (objectUID > 0 && ReplicationRole::current()) {
        RYX_ERROR(u"Deletion of registered object %d is not allowed (use NETDELETE instead).", objectUID);
    }
    // Each destroy has to take the child out of the list, or this loop would not end.
    while (BasicLink* child = lastChild) {
        child->destroy();
    }
    if (globalNode.parent) {
        globalNode.parent->removeChild(&globalNode);
    }
}

void RyxBase::destroy() {
    // A plain delete would run into the destructor's error for registered objects, so the role
    // takes over.
    if (ReplicationRole* role = ReplicationRole::current(); role && objectUID > 0) {
        role->netDelete(this);
        return;
    }
    delete this;
}

void RyxBase::tick(double time, double dt) {
    tickState(time, dt);
    for (ChildIterator it(this, ChildIterator::DESTROY_PENDING); !it.bDone; it.next()) {
        static_cast<RyxBase*>(it.current)->tick(time, dt);
    }
}

void RyxBase::render() {
    for (ChildIterator it(this, ChildIterator::DESTROY_PENDING); !it.bDone; it.next()) {
        static_cast<RyxBase*>(it.current)->render();
    }
}

RyxBase* RyxBase::pick(int& n) {
    if (bDisabled) {
        return nullptr;
    }
    RyxBase* found = nullptr;
    // With n = 1, a front leaf under the pointer lowers n to 0 and returns null; the next one
    // lowers it to -1 and returns itself. Each ancestor lowers n once more, so it stays negative
    // and the hit passes straight up.
    for (ChildIterator it(this, ChildIterator::BACKWARDS); !it.bDone; it.next()) {
        found = static_cast<RyxBase*>(it.current)->pick(n);
        if (found && --n < 0) {
            return found;
        }
    }
    if (isMouseInside() && --n < 0) {
        return this;
    }
    return found;
}

bool RyxBase::previewEvent(Event& event) {
    if (bDisabled) {
        // Reporting the event as consumed keeps it from everything below a disabled object.
        return true;
    }
    // Asking the parent before the own handler lets the topmost ancestor see the event first.
    if (parent && parentObject()->previewEvent(event)) {
        return true;
    }
    return handlePreviewEvent(event);
}

bool RyxBase::postEvent(Event& event) {
    if (bDisabled) {
        // A disabled object ends the climb, so its ancestors don't see the event either.
        return false;
    }
    if (handlePostEvent(event)) {
        return true;
    }
    return parent ? parentObject()->postEvent(event) : false;
}

bool RyxBase::handlePreviewEvent(Event& event) {
    return pEventDelegate ? pEventDelegate->handlePreviewEvent(event) : false;
}

bool RyxBase::handleEvent(Event& event) {
    return pEventDelegate ? pEventDelegate->handleEvent(event) : false;
}

bool RyxBase::handlePostEvent(Event& event) {
    return pEventDelegate ? pEventDelegate->handlePostEvent(event) : false;
}

void RyxBase::deleteChildren() {
    while (BasicLink* child = lastChild) {
        child->destroy();
    }
}

RyxBase* RyxBase::addChild(RyxBase* child) {
    BasicLink::addChild(child);
    return child;
}

void RyxBase::removeChild(RyxBase* child) {
    BasicLink::removeChild(child);
}

bool RyxBase::deliverEvent(Event& event) {
    // Both phases start at the parent, so the receiver's own preview and post handlers are not
    // called from here. A disabled receiver skips its handler, but the event can still climb.
    if (parent && parentObject()->previewEvent(event)) {
        return true;
    }
    if (!bDisabled && handleEvent(event)) {
        return true;
    }
    return parent && parentObject()->postEvent(event);
}

Context* RyxBase::findContext() {
    Context* context = findContextOrNull();
    if (!context) {
        RYX_ERROR(u"Could not find any Context object.");
    }
    return context;
}

Context* RyxBase::findContextOrNull() {
    // A null answer is remembered too, which is why bContextMemo exists beside the pointer. The
    // move of an ancestor shows in subtreeMoves, since an ancestor has children by definition.
    if (!bContextMemo || contextMemoLinkStamp != linkStamp || contextMemoSubtreeMoves != subtreeMoves) {
        contextMemo = searchContext();
        contextMemoLinkStamp = linkStamp;
        contextMemoSubtreeMoves = subtreeMoves;
        bContextMemo = true;
    }
    return contextMemo;
}

Context* RyxBase::searchContext() {
    for (RyxBase* object = this; object; object = object->parentObject()) {
        if (object->getClass()->isKindOf(&Context::classRecord)) {
            return static_cast<Context*>(object);
        }
    }
    return nullptr;
}

void RyxBase::notifyLinks() {
    for (ChildIterator it(&linkList, 0); !it.bDone; it.next()) {
        auto* link = static_cast<ObjectLink*>(it.current);
        // Links kept by engine services (the dispatcher's focus) have no holder to tell.
        if (!link->holder) {
            continue;
        }
        Event event;
        event.type = Event::LINKED_OBJECT_CHANGED;
        event.pSender = this;
        event.pTarget = link->holder;
        event.pDispatcher = ryx ? ryx->pEventDispatcher.get() : nullptr;
        event.pLink = link;
        link->holder->deliverEvent(event);
    }
}

void RyxBase::addPropertiesTo(PropertyContainer* list) {
    // The identity belongs to this one object, so neither a packet nor a local copy may carry it
    // over.
    const int notSerialized = Property::SKIP_NETWORK | Property::SKIP_LOCAL_COPY;
    list->addChild(new PropertyInt(u"objectUID", notSerialized | Property::READ_ONLY, &objectUID));
    auto* stateBase = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"StateBase", 0)));
    StateBase::addPropertiesTo(stateBase);
}

std::unique_ptr<PropertyContainer> RyxBase::buildPropertyList() {
    // The properties point at this object's fields, so the list must not outlive the object.
    auto list = std::make_unique<PropertyContainer>(
        getClass()->name + u" (" + Property::formatAddress(this) + u")", 0);
    addPropertiesTo(list.get());
    return list;
}

void RyxBase::netSerialize(Packet& packet) {
    if (const PropertyLayout* layout = PropertyLayout::of(*this)) {
        layout->netSerialize(*this, packet);
    } else {
        buildPropertyList()->netSerializeProperty(packet);
    }
    if (packet.flags & Packet::PERSISTENT) {
        // A reader whose properties fell out of step with the writer's finds another value here.
        uint32_t marker = OBJECT_MARKER;
        packet.doDWORD(marker);
        if (!packet.bWriting && !packet.isCorrupt()) {
            RYX_PACKET_CHECK(packet, marker == 0xfefdfcfb);
        }
    }
    serializeChildList(packet, false);
}

void RyxBase::netSerializeCompact(Packet& packet) {
    serializeChildList(packet, true);
}

void RyxBase::serializeChildList(Packet& packet, bool bRegisteredOnly) {
    // The bit describes the unfiltered list: if all children are skipped, the writer sends 1 and
    // then only the end mark. A received 0 leaves children already present in place.
    uint8_t bHasChildren = firstChild ? 1 : 0;
    packet.doBit(bHasChildren, 0);
    if (!(bHasChildren & 1)) {
        return;
    }
    if (packet.bWriting) {
        writeChildList(packet, bRegisteredOnly);
    } else {
        readChildList(packet);
    }
}

void RyxBase::writeChildList(Packet& packet, bool bRegisteredOnly) {
    const bool bNetwork = packet.flags & Packet::NETWORK;
    for (BasicLink* node = firstChild; node; node = node->next) {
        RyxBase* child = static_cast<RyxBase*>(node);
        const bool bRegistered = child->objectUID > 0;
        // The compact form goes by registration alone and so includes registered transient
        // children. Otherwise transient ones are dropped, and unregistered ones are left out for
        // the network but kept elsewhere.
        if (bRegisteredOnly ? !bRegistered : child->bTransient || (bNetwork && !bRegistered)) {
            continue;
        }
        packet.doPointer2(child);
    }
    // The null pointer is the end mark that stops the loop in readChildList.
    RyxBase* end = nullptr;
    packet.doPointer2(end);
}

void RyxBase::readChildList(Packet& packet) {
    // From a peer, only a replicated object takes children: an embedded object could otherwise adopt
    // the object that holds it.
    // A level file read checked is the exception: its embedded objects (a hull's point and segment lists)
    // take children, and the role keeps ownership free of cycles through their holders.
    const bool bRegistered = objectUID > 0;
    ReplicationRole* role = packet.isChecked() ? ReplicationRole::current() : nullptr;
    const bool bLevelRead = role && role->isReadingLevel();
    RyxBase* child = nullptr;
    while (packet.doPointer2(child)) {
        // canAdopt comes before the later tests because it rules out null and cycles. A failed
        // test stops the reading, but children adopted before it stay.
        if ((packet.isChecked() && !bLevelRead && !RYX_PACKET_CHECK(packet, bRegistered)) ||
            !RYX_PACKET_CHECK(packet, canAdopt(child)) ||
            (bLevelRead && !RYX_PACKET_CHECK(packet, role->acceptsLevelAdoption(this, child))) ||
            (packet.isChecked() && !RYX_PACKET_CHECK(packet, staysWithinPeerDepth(child)))) {
            return;
        }
        addChild(child);
    }
}

bool RyxBase::canAdopt(const RyxBase* child) const {
    if (!child || child->parent) {
        return false;
    }
    for (const BasicLink* node = this; node; node = node->parent) {
        if (node == child) {
            return false;
        }
    }
    return true;
}

bool RyxBase::staysWithinPeerDepth(const RyxBase* child) const {
    // depth becomes the level the child would take: 2 under a root, which is itself level 1. Under
    // a parent at level 255 a leaf still fits at 256, while a child with children of its own is
    // refused.
    int depth = 1;
    for (const BasicLink* node = this; node; node = node->parent) {
        ++depth;
    }
    // The child's own height, walked without recursion.
    int height = 0;
    int level = 0;
    const BasicLink* node = child;
    while (node) {
        height = std::max(height, level);
        if (node->firstChild && depth + level < MAX_PEER_TREE_DEPTH) {
            node = node->firstChild;
            ++level;
            continue;
        }
        if (node->firstChild) {
            return false;
        }
        // Climbs to the nearest node with a next sibling; stopping at child keeps the walk inside
        // its own subtree.
        while (node != child && !node->next) {
            node = node->parent;
            --level;
        }
        node = node == child ? nullptr : node->next;
    }
    return depth + height <= MAX_PEER_TREE_DEPTH;
}

void RyxBase::rpcDeleteChildren() {
    RpcDeleteChildren(this).invoke();
}

void RyxBase::rpcAddChild(RyxBase* child) {
    RpcAddChild(this, child).invoke();
}

void RyxBase::rpcRemoveChild(RyxBase* child) {
    RpcRemoveChild(this, child).invoke();
}

void RyxBase::rpcNetPostReplicate() {
    RpcNetPostReplicate(this).invoke();
}

void RyxBase::rpcNetPostReplicateGlobal() {
    RpcNetPostReplicateGlobal(this).invoke();
}

void RyxBase::rpcSetState(int32_t newState) {
    RpcSetState(this, newState).invoke();
}

void RyxBase::rpcSetStateDelayed(int32_t newState, double delay) {
    RpcSetStateDelayed(this, newState, delay).invoke();
}

void RyxBase::local_rpcSetState(int32_t newState) {
    // Only these two fields change; stateGoto and stateLeft keep their values.
    state = newState;
    timeInState = 0;
}

void RyxBase::local_rpcSetStateDelayed(int32_t newState, double delay) {
    if (delay == 0) {
        // The test is against stateGoto, not state: with state 1 and a change to 3 already
        // pending, a call for 3 without delay has no effect.
        if (stateGoto != newState) {
            stateGoto = newState;
            stateLeft = 0;
            state = newState;
            timeInState = 0;
            // The fields are set first, so the handlers see the new state and a repeated call for
            // it from inside them does nothing.
            notifyStateChange(*this);
            onStateChange();
        }
        return;
    }
    ReplicationRole* role = ReplicationRole::current();
    if (!role->isServer()) {
        // A client only notes the goal; state and timeInState stay as they are and no timer is
        // started here.
        stateGoto = newState;
        return;
    }
    // Calls made from onStateChange must reach the clients.
    const bool bSavedRunsOnClient = role->bRPCRunsOnClient;
    role->bRPCRunsOnClient = false;
    setStateDelayed(newState, delay);
    role->bRPCRunsOnClient = bSavedRunsOnClient;
}
