#pragma once
#include "actors/CreatureWatch.h"
#include "actors/TriggerWatch.h"

#include <functional>
#include <string>
#include <vector>

class RyxBase;

// Hears the triggers, sweets and creatures of a level (as the current trigger and creature watch while
// it lives) and keeps their events as report lines without the tick: "EVENT UID CLASS ...", in the
// order they happened. The CLASS of an object comes from the report's namer.
class ActorEventWatch : public TriggerWatch, public CreatureWatch {
  public:
    using Namer = std::function<std::string(const RyxBase& object)>;

    explicit ActorEventWatch(Namer namer);
    ~ActorEventWatch() override;
    ActorEventWatch(const ActorEventWatch&) = delete;
    ActorEventWatch& operator=(const ActorEventWatch&) = delete;

    // The lines heard since the last call.
    std::vector<std::string> take();

    void onEnter(Trigger& trigger) override;
    void onLeave(Trigger& trigger) override;
    void onThrow(Trigger& springboard, V3 velocity) override;
    void onFire(Trigger& lever, bool bOn) override;
    void onActivate(Trigger& lever, ZynObject& target) override;
    void onCamera(Trigger& trigger, const FixedCamera& view) override;
    void onSecret(Trigger& secret, int points) override;
    void onHint(Trigger& hint, bool bPanel, int dismissMode, const std::u16string& text) override;
    void onSweet(Sweet& sweet, int points) override;
    void onKill(ZynObject& creature) override;
    void onFeather(ZynObject& owl, float speed, float angle, const Feather& feather) override;

  private:
    void add(const RyxBase& object, const std::string& event, const std::string& rest = "");

    Namer namer;
    std::vector<std::string> lines;
};

// UTF-8 of the text with its control characters written as \uXXXX.
std::string escapeControls(const std::u16string& text);
