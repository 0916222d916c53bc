#pragma once
#include "util/V3.h"

#include <string>

class FixedCamera;
class Sweet;
class Trigger;
class ZynObject;

// An observer of what triggers and sweets do that their fields do not show (tools report it): Santa
// entering and leaving zones, throws, switch firings and activations, camera views, secrets, hints and
// sweets picked up. One observer at a time; none by default.
class TriggerWatch {
  public:
    virtual ~TriggerWatch() = default;
    virtual void onEnter(Trigger& trigger) = 0;
    virtual void onLeave(Trigger& trigger) = 0;
    // Santa thrown at the velocity.
    virtual void onThrow(Trigger& springboard, V3 velocity) = 0;
    virtual void onFire(Trigger& lever, bool bOn) = 0;
    // One call per target activated.
    virtual void onActivate(Trigger& lever, ZynObject& target) = 0;
    // A view appended to the game layer's camera: a fixed one, or a FollowCamera.
    virtual void onCamera(Trigger& trigger, const FixedCamera& view) = 0;
    // The level's points after the find.
    virtual void onSecret(Trigger& secret, int points) = 0;
    // A hint shown in a bubble or a panel; an empty text shows nothing.
    virtual void onHint(Trigger& hint, bool bPanel, int dismissMode, const std::u16string& text) = 0;
    // The level's points after the pick-up.
    virtual void onSweet(Sweet& sweet, int points) = 0;
};

// The observer, or null; the caller keeps it alive while set.
void setTriggerWatch(TriggerWatch* watch);
TriggerWatch* triggerWatch();
