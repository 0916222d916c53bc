/*
 * Chooses which missing piece to request next by walking the sorted early arrivals. With
 * sequenceIn 5 and pieces 8 and 10 waiting, successive calls give 6, 7, 9 and then 6 again.
 */
#include "Node.h"

#include "Packet.h"
#include "Ryx.h"
#include "TimeKeeper.h"

Node::Node() : lastReceiveTime(ryx->pTimeKeeper->getTime()) {}

int32_t Node::firstGapAbove(int32_t floor) const {
    int32_t expected = sequenceIn + 1;
    for (const BasicLink* node = inQarrived.firstChild; node; node = node->next) {
        const int32_t arrived = static_cast<const Packet*>(node)->sequence;
        // The gap ends at arrived - 1, so a floor at or above that has already covered it.
        if (expected < arrived && floor < arrived - 1) {
            return expected > floor ? expected : floor + 1;
        }
        expected = arrived + 1;
    }
    return 0;
}

int32_t Node::nextMissingSequence() {
    if (!inQarrived.firstChild) {
        return 0;
    }
    int32_t missing = firstGapAbove(lastResendRequest);
    if (missing == 0) {
        missing = firstGapAbove(0);
    }
    lastResendRequest = missing;
    return missing;
}
