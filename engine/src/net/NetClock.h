#pragma once

#include "core/Ryx.h"
#include "core/TimeKeeper.h"

// The engine's clock, as the network code reads it for time-outs and resends.
inline double netNow() {
    return ryx->pTimeKeeper->getTime();
}
