#pragma once
#include <cstdint>

class PropertyContainer;

// The state machine part of every engine object: a state, its age and a timer for delayed changes.
class StateBase {
public:
    StateBase() = default;
    virtual ~StateBase() = default;
    virtual void tickState(double time, double dt);
    // Classes react to a new state here.
    virtual void onStateChange() {}
    // Appends state, timeInState, stateLeft and stateGoto as properties.
    virtual void addPropertiesTo(PropertyContainer* list);

    // Goes to the state after the delay (at once when it is 0 or less); a repeated request is ignored.
    void setStateDelayed(int32_t newState, double delay);

    int32_t state = 0;
    double timeInState = 0;
    double stateLeft = 0;
    int32_t stateGoto = 0;
};
