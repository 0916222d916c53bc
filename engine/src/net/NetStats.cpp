/*
 * Holds one interval's traffic counters, which clear sets to zero and accumulate sums into another
 * record; both leave the start, end and duration untouched.
 */
#include "net/NetStats.h"

// A record started at 12.0 ends at 13.0, as INTERVAL is 1.0.
NetStats::NetStats(double start) : startTime(start), endTime(start + INTERVAL), duration(INTERVAL) {}

void NetStats::clear() {
    packetsOut = packetsIn = bytesOut = bytesIn = payloadOut = payloadIn = 0;
    resendRequests = resends = packetsLost = outOfOrder = 0;
    for (int32_t& count : commandCounts) {
        count = 0;
    }
}

void NetStats::accumulate(const NetStats& other) {
    packetsOut += other.packetsOut;
    packetsIn += other.packetsIn;
    bytesOut += other.bytesOut;
    bytesIn += other.bytesIn;
    payloadOut += other.payloadOut;
    payloadIn += other.payloadIn;
    resendRequests += other.resendRequests;
    resends += other.resends;
    packetsLost += other.packetsLost;
    outOfOrder += other.outOfOrder;
    for (int i = 0; i < COMMAND_COUNTS; ++i) {
        commandCounts[i] += other.commandCounts[i];
    }
}
