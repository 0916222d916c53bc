/*
 * Keeps the single observer pointer; setting another replaces it and null ends the watching.
 */
#include "actors/TriggerWatch.h"

namespace {
TriggerWatch* currentTriggerWatch = nullptr;
} // namespace

void setTriggerWatch(TriggerWatch* watch) {
    currentTriggerWatch = watch;
}

TriggerWatch* triggerWatch() {
    return currentTriggerWatch;
}
