#pragma once

class Feather;
class ZynObject;

// An observer of what creatures do that their states do not show (tools report it): a creature's blow
// that kills Santa and each feather an owl sheds. One observer at a time; none by default.
class CreatureWatch {
  public:
    virtual ~CreatureWatch() = default;
    virtual void onKill(ZynObject& creature) = 0;
    // A feather shed at the speed and angle drawn for it.
    virtual void onFeather(ZynObject& owl, float speed, float angle, const Feather& feather) = 0;
};

// The observer, or null; the caller keeps it alive while set.
void setCreatureWatch(CreatureWatch* watch);
CreatureWatch* creatureWatch();
