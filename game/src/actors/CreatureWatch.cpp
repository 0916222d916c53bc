/*
 * Keeps one observer pointer for the whole program; setting null removes it.
 */
#include "actors/CreatureWatch.h"

namespace {
CreatureWatch* currentCreatureWatch = nullptr;
} // namespace

void setCreatureWatch(CreatureWatch* watch) {
    currentCreatureWatch = watch;
}

CreatureWatch* creatureWatch() {
    return currentCreatureWatch;
}
