/*
 * Applies a creature's touch to Santa or a present, after checking that their state still allows
 * it.
 */
#include "actors/CreatureContact.h"

#include "actors/CreatureWatch.h"
#include "actors/Present.h"
#include "actors/Santa.h"

bool strikeHero(Santa& santa, ZynObject& creature) {
    if (!santa.isVulnerable()) {
        return false;
    }
    // The blow replaces his velocity instead of adding to it.
    santa.velocity = (santa.position - creature.position).normalize() * CREATURE_PUSH_SPEED;
    santa.setStateDelayed(Santa::STATE_DYING, 0.0);
    if (CreatureWatch* watch = creatureWatch()) {
        watch->onKill(creature);
    }
    return true;
}

bool ruinPresent(Present& present) {
    // The pending state is checked too, so a second touch before the change takes effect returns
    // false.
    if (present.state != Present::STATE_IN_PLAY || present.stateGoto == Present::STATE_RUINED) {
        return false;
    }
    present.setStateDelayed(Present::STATE_RUINED, 0.0);
    return true;
}
