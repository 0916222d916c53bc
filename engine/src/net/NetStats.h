#pragma once
#include "object/RyxBase.h"

#include <cstdint>

// One interval's traffic counters of a connection.
class NetStats : public RyxBase {
public:
    static constexpr int COMMAND_COUNTS = 16;
    static constexpr double INTERVAL = 1.0;

    explicit NetStats(double start);

    void clear();
    // Adds every counter of the other record.
    void accumulate(const NetStats& other);

    int32_t packetsOut = 0;
    int32_t packetsIn = 0;
    int32_t bytesOut = 0;
    int32_t bytesIn = 0;
    int32_t payloadOut = 0;
    int32_t payloadIn = 0;
    int32_t resendRequests = 0;
    int32_t resends = 0;
    int32_t packetsLost = 0;
    int32_t outOfOrder = 0;
    double startTime;
    double endTime;
    double duration;
    // Replication commands written, by command value.
    int32_t commandCounts[COMMAND_COUNTS] = {};
};
