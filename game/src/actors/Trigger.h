#pragma once
#include "world/ZynObject.h"

#include <cstdint>

// A level object with a circular zone around its position: each tick it tells whether Santa came in
// (onTriggerEnter) or went out (onTriggerLeave). In edit mode it does nothing; T resizes the zone to
// the pointer and the zone is drawn while the editor shows trigger areas.
class Trigger : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float DEFAULT_TRIGGER_RADIUS = 50.0f;
    static constexpr int KEY_T = 20;
    static constexpr uint32_t ZONE_COLOUR = 0x80ffff00;

    // The editor icon "editor_icons:1".
    Trigger();

    // ZynObject's; outside edit mode the zone test against Santa.
    void tick(double time, double dt) override;
    // T held without modifiers sets the radius to the pointer's distance; else ZynObject's.
    bool handleEvent(Event& event) override;
    // The zone circle while the editor shows trigger areas, then ZynObject's.
    void renderObject() override;
    // ZynObject's, then "triggerRadius".
    void addPropertiesTo(PropertyContainer* list) override;

    virtual void onTriggerEnter();
    virtual void onTriggerLeave();

    // Strictly closer than Santa's body radius plus the trigger's radius, over x, y and z.
    bool isHeroInside(const Renderable& hero, float heroRadius) const;

    bool bHeroInside = false;
    float triggerRadius = DEFAULT_TRIGGER_RADIUS;

  private:
    void testZone();
};
