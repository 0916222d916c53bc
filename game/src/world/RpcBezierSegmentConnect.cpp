/*
 * Carries a segment connection as a remote call. The factory makes a blank call whose pointers
 * stay null until netSerialize reads them, while the sender fills them through the constructor.
 * execute hands all three to local_connect.
 */
#include "world/RpcBezierSegmentConnect.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "world/BezierPath.h"
#include "world/BezierSegment.h"
#include "world/BezierVertex.h"
#include "world/RpcObjectArgument.h"

namespace {

RPC* createBezierSegmentConnectCall() {
    return new RpcBezierSegmentConnect;
}

} // namespace

RpcClass RpcBezierSegmentConnect::classRecord(0x144c541cu, &RPC::classRecord, createBezierSegmentConnectCall);

RpcBezierSegmentConnect::RpcBezierSegmentConnect(RyxBase* target, BezierPath* path, BezierVertex* first,
                                                 BezierVertex* second)
    : RPC(target, true, true, false), path(path), first(first), second(second) {
    // execute casts pTarget to BezierSegment without a check of its own, so this class and that
    // cast have to agree.
    targetClass = &BezierSegment::classRecord;
}

void RpcBezierSegmentConnect::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // Writing and reading both run through these lines, so changing their order changes the packet
    // layout for both ends.
    doObjectArgument(packet, path);
    doObjectArgument(packet, first);
    doObjectArgument(packet, second);
}

void RpcBezierSegmentConnect::addArgumentsTo(PropertyContainer* list) {
    // Viewing the member as a RyxBase* relies on RyxBase lying at the start of a BezierPath.
    list->addChild(new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&path), &BezierPath::classRecord));
    list->addChild(
        new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&first), &BezierVertex::classRecord));
    list->addChild(
        new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&second), &BezierVertex::classRecord));
}

void RpcBezierSegmentConnect::execute() {
    if (pTarget) {
        static_cast<BezierSegment*>(pTarget)->local_connect(path, first, second);
    }
}
