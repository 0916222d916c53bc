/*
 * Turns the pieces received from one peer into complete messages and keeps the pieces sent to it
 * until they are acknowledged. A received piece moves from inQarrived, where it waits for its
 * predecessors, to inQcontiguous and from there, joined with the rest of its message, to the
 * host's inQready. sequenceIn is the last sequence delivered without a gap, and the counters
 * beside the queues must change together with them, since the bounds are tested against the
 * counters.
 */
#include "net/Node.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "net/Packet.h"

#include <algorithm>

namespace {

// Stands for no acknowledged piece in processAck; a real sample has to be smaller.
constexpr double NO_SAMPLE = 1000000.0;

void countOutOfOrder(NetHost& host) {
    if (host.connection) {
        ++host.connection->getCurrentStats()->outOfOrder;
    }
}

} // namespace

Node::Node() : lastReceiveTime(netNow()) {}

// A duplicate of a waiting piece also gives true: it is freed and changes nothing.
bool Node::newIncoming(std::unique_ptr<Packet> p, NetHost& host) {
    RYX_ASSERT(p->sequence > sequenceIn);
    if (!insertArrived(std::move(p), host)) {
        return false;
    }
    deliverInOrder();
    return assembleMessages(host);
}

bool Node::insertArrived(std::unique_ptr<Packet> p, NetHost& host) {
    // Searches from the highest sequence down, so a piece arriving in order is placed at once.
    // With 5 and 7 waiting, piece 6 stops at 5, goes in after it and counts as out of order.
    BasicLink* lower = inQarrived.lastChild;
    for (; lower; lower = lower->prev) {
        const int32_t sequence = static_cast<Packet*>(lower)->sequence;
        if (sequence == p->sequence) {
            return true;
        }
        if (sequence < p->sequence) {
            break;
        }
    }
    const int length = p->getLength();
    // Tested after the search for duplicates, so a repeated piece cannot break the bound.
    if (arrivedCount >= MAX_ARRIVED_PIECES || arrivedBytes + length > MAX_ARRIVED_BYTES) {
        return false;
    }
    ++arrivedCount;
    arrivedBytes += length;
    if (lower) {
        if (lower != inQarrived.lastChild) {
            countOutOfOrder(host);
        }
        inQarrived.insertAfter(p.release(), lower);
    } else if (!inQarrived.firstChild) {
        inQarrived.addChild(p.release());
    } else {
        inQarrived.insertBefore(p.release(), inQarrived.firstChild);
        countOutOfOrder(host);
    }
    return true;
}

void Node::deliverInOrder() {
    while (inQarrived.firstChild) {
        auto* first = static_cast<Packet*>(inQarrived.firstChild);
        // Compared in 64 bits because sequenceIn + 1 would overflow at the largest sequence.
        if (static_cast<int64_t>(first->sequence) != static_cast<int64_t>(sequenceIn) + 1) {
            return;
        }
        --arrivedCount;
        arrivedBytes -= first->getLength();
        inQarrived.removeChild(first);
        inQcontiguous.addChild(first);
        sequenceIn = first->sequence;
        lastReceiveTime = netNow();
    }
}

bool Node::assembleMessages(NetHost& host) {
    for (;;) {
        int64_t length = 0;
        int pieces = 0;
        BasicLink* last = inQcontiguous.firstChild;
        for (; last; last = last->next) {
            length += static_cast<Packet*>(last)->getLength();
            ++pieces;
            if (!static_cast<Packet*>(last)->bMorePieces) {
                break;
            }
        }
        // Tested before looking for the end, so an unfinished message is bounded as well.
        if (length > MAX_MESSAGE_LENGTH || pieces > MAX_ARRIVED_PIECES) {
            return false;
        }
        // The message's last piece has not arrived; what is there stays queued for a later call.
        if (!last) {
            return true;
        }
        joinMessage(last, length, host);
    }
}

void Node::joinMessage(BasicLink* last, int64_t length, NetHost& host) {
    BasicLink* first = inQcontiguous.firstChild;
    // A message of one piece is handed on as it is, without copying.
    if (first == last) {
        inQcontiguous.removeChild(first);
        host.inQready.addChild(first);
        return;
    }
    auto message = std::make_unique<Packet>(Packet::NETWORK, static_cast<int>(length));
    for (BasicLink *node = first, *next = nullptr; node; node = next) {
        // Read before the piece is removed and freed. The walk ends at last because the pieces
        // behind it belong to the next message.
        next = node == last ? nullptr : node->next;
        std::unique_ptr<Packet> piece(static_cast<Packet*>(node));
        inQcontiguous.removeChild(piece.get());
        piece->appendTo(*message);
    }
    message->rewindToRead();
    message->setChecked(true);
    host.inQready.addChild(message.release());
}

// With sequenceIn 4 and pieces 6 and 9 waiting, the floors 0, 5 and 7 give 5, 7 and 8, and floor 8
// gives 0.
int32_t Node::firstGapAbove(int32_t floor) const {
    int64_t expected = static_cast<int64_t>(sequenceIn) + 1;
    for (const BasicLink* node = inQarrived.firstChild; node; node = node->next) {
        const int64_t arrived = static_cast<const Packet*>(node)->sequence;
        if (expected < arrived && floor < arrived - 1) {
            return static_cast<int32_t>(std::max<int64_t>(expected, static_cast<int64_t>(floor) + 1));
        }
        expected = arrived + 1;
    }
    return 0;
}

int32_t Node::nextMissingSequence() {
    if (!inQarrived.firstChild) {
        return 0;
    }
    // Continuing above the previous request lets repeated calls go through all gaps in turn
    // instead of repeating the lowest one.
    int32_t missing = firstGapAbove(lastResendRequest);
    if (missing == 0) {
        missing = firstGapAbove(0);
    }
    lastResendRequest = missing;
    return missing;
}

// The piece stays owned by the queue and is deleted by processAck.
Packet* Node::findOutgoing(int32_t sequence) const {
    for (BasicLink* node = outQunacked.firstChild; node; node = node->next) {
        if (static_cast<Packet*>(node)->sequence == sequence) {
            return static_cast<Packet*>(node);
        }
    }
    return nullptr;
}

void Node::addOutgoing(std::unique_ptr<Packet> piece) {
    outQunacked.addChild(piece.release());
    ++unackedCount;
}

void Node::processAck() {
    const double time = netNow();
    double best = NO_SAMPLE;
    while (auto* oldest = static_cast<Packet*>(outQunacked.firstChild)) {
        if (oldest->sequence > lastAck) {
            break;
        }
        best = std::min(best, time - oldest->time);
        delete oldest;
        --unackedCount;
    }
    if (best < NO_SAMPLE) {
        rtt = RTT_SAMPLE_WEIGHT * best + RTT_HISTORY_WEIGHT * rtt;
    }
}
