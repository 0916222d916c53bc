/*
 * Runs an object's state and its single pending change: setStateDelayed stores a target and a
 * delay, tickState counts down and switches, and both tell the observer before the object's own
 * hook.
 */
#include "object/StateBase.h"

#include "object/Property.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyInt.h"
#include "object/StateWatch.h"

void StateBase::tickState(double, double dt) {
    timeInState += dt;
    if (stateLeft > 0) {
        stateLeft -= dt;
        if (stateLeft <= 0) {
            state = stateGoto;
            // Overshoot is dropped: with stateLeft 0.1 and dt 0.3 the new state starts at age 0,
            // not 0.2.
            timeInState = 0;
            notifyStateChange(*this);
            onStateChange();
        }
    }
}

void StateBase::setStateDelayed(int32_t newState, double delay) {
    // Compares with the last requested target, so asking again for a pending state keeps the
    // running countdown.
    if (stateGoto == newState) {
        return;
    }
    stateGoto = newState;
    stateLeft = delay;
    if (delay <= 0) {
        timeInState = 0;
        state = newState;
        notifyStateChange(*this);
        onStateChange();
    }
}

void StateBase::addPropertiesTo(PropertyContainer* list) {
    list->addChild(new PropertyInt(u"state", 0, &state));
    list->addChild(new PropertyDouble(u"timeInState", Property::QUANTIZED, &timeInState));
    list->addChild(new PropertyDouble(u"stateLeft", Property::SKIP_NETWORK, &stateLeft));
    list->addChild(new PropertyInt(u"stateGoto", Property::SKIP_NETWORK, &stateGoto));
}
