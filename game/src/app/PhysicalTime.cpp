/*
 * Lets callers read the engine clock without checking for its time keeper.
 */
#include "app/PhysicalTime.h"

#include "core/Ryx.h"
#include "core/TimeKeeper.h"

double physicalTime() {
    return ryx->pTimeKeeper ? ryx->pTimeKeeper->getPhysicalTime() : 0.0;
}
