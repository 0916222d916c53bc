/*
 * Keeps the one process-wide observer with its context and passes each notification on when one is
 * set.
 */
#include "object/StateWatch.h"

namespace {
StateWatch currentWatch = nullptr;
void* currentContext = nullptr;
} // namespace

void setStateWatch(StateWatch watch, void* context) {
    currentWatch = watch;
    currentContext = context;
}

void notifyStateChange(StateBase& object) {
    if (currentWatch) {
        currentWatch(object, currentContext);
    }
}
