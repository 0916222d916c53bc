/*
 * Carries the joining of a hull segment to its hull and end vertices as a remote call. The
 * constructor or a packet read supplies the three pointers, and execute passes them to
 * local_connect on the target segment.
 */
#include "world/RpcHullSegmentConnect.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/RpcObjectArgument.h"

namespace {

RPC* createHullSegmentConnectCall() {
    return new RpcHullSegmentConnect;
}

} // namespace

RpcClass RpcHullSegmentConnect::classRecord(0x2956ea30u, &RPC::classRecord, createHullSegmentConnectCall);

RpcHullSegmentConnect::RpcHullSegmentConnect(RyxBase* target, Hull* hull, HullVertex* first,
                                             HullVertex* second)
    : RPC(target, true, true, false), hull(hull), first(first), second(second) {
    targetClass = &HullSegment::classRecord;
}

void RpcHullSegmentConnect::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The base part comes first, then hull, first and second; a packet has to be read in the order
    // it was written.
    doObjectArgument(packet, hull);
    doObjectArgument(packet, first);
    doObjectArgument(packet, second);
}

void RpcHullSegmentConnect::addArgumentsTo(PropertyContainer* list) {
    list->addChild(new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&hull), &Hull::classRecord));
    // Both vertices have the same class, so a swap would pass the class checks; only the order
    // tells first from second.
    list->addChild(
        new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&first), &HullVertex::classRecord));
    list->addChild(
        new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&second), &HullVertex::classRecord));
}

void RpcHullSegmentConnect::execute() {
    if (pTarget) {
        static_cast<HullSegment*>(pTarget)->local_connect(hull, first, second);
    }
}
