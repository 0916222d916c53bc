#include "actors/TriggerWatch.h"

namespace {
TriggerWatch* currentWatch = nullptr;
} // namespace

void setTriggerWatch(TriggerWatch* watch) {
    currentWatch = watch;
}

TriggerWatch* triggerWatch() {
    return currentWatch;
}
