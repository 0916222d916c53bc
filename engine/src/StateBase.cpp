/*
 * Runs a state machine in which setStateDelayed records a target and tickState counts down to it,
 * calling onStateChange after the switch.
 */
#include "StateBase.h"

void StateBase::tickState(double, double dt) {
    timeInState += dt;
    if (stateLeft > 0) {
        stateLeft -= dt;
        if (stateLeft <= 0) {
            state = stateGoto;
            timeInState = 0;
            onStateChange();
        }
    }
}

void StateBase::setStateDelayed(int32_t newState, double delay) {
    // Repeating the pending or current target changes nothing, so it does not restart the
    // countdown.
    if (stateGoto == newState) {
        return;
    }
    stateGoto = newState;
    stateLeft = delay;
    if (delay <= 0) {
        timeInState = 0;
        state = newState;
        onStateChange();
    }
}
