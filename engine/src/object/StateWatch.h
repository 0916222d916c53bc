#pragma once

class StateBase;

// An observer of every change of an object's state (tools report them): called right before the
// object's onStateChange, the new state in place, so a change that leads on to another within the
// same call is heard too. One observer at a time; none by default.
using StateWatch = void (*)(StateBase& object, void* context);

// The observer with its context, or null; the caller keeps the context alive while set.
void setStateWatch(StateWatch watch, void* context);
void notifyStateChange(StateBase& object);
