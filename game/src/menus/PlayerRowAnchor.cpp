/*
 * Answers an index with the position of that row on the players screen; the number of anchors
 * follows the number of used slots at the time of the call.
 */
#include "menus/PlayerRowAnchor.h"

#include "menus/ContextPlayers.h"

void PlayerRowAnchor::getNavigationAnchor(V3& out, int index) {
    if (index < 0 || static_cast<size_t>(index) >= ContextPlayers::usedSlots().size()) {
        out = NO_ANCHOR;
        return;
    }
    out = toPointerCoordinates(V3(ContextPlayers::ROW_LEFT, ContextPlayers::rowY(index), 0.0f));
}
