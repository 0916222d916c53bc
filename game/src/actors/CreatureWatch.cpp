#include "actors/CreatureWatch.h"

namespace {
CreatureWatch* currentWatch = nullptr;
} // namespace

void setCreatureWatch(CreatureWatch* watch) {
    currentWatch = watch;
}

CreatureWatch* creatureWatch() {
    return currentWatch;
}
