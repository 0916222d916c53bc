#pragma once
#include "object/RyxBase.h"

#include <cstdint>

// A scalar or an angle eased from start to target over time; owners embed it and tick it themselves.
class InterpolatedValue : public RyxBase {
  public:
    InterpolatedValue(int32_t type, float speed, bool bAngle);

    // Advances progress by speed * dt and recomputes current.
    void tick(double time, double dt) override;
    // Starts a new move from current; a positive newSpeed replaces speed. Angles go the shorter way.
    void setTarget(float newTarget, float newSpeed = 0.0f);
    // Moves the destination of the running move; an angle target is unwrapped next to the old one.
    void changeTarget(float newTarget);
    // Jumps to v without easing.
    void setValue(float v);

    // The child list, then speed, start, target and progress as 16-bit floats; current is recomputed
    // by the receiver's next tick.
    void netSerializeCompact(Packet& packet) override;
    // The compact form, then the easing type.
    virtual void netSerializeWithType(Packet& packet);
    // An eased value has no reflected properties: fatal.
    void addPropertiesTo(PropertyContainer* list) override;

    // a + (b - a) * f(t) for the easing curve f of the type (0 to 17); t is not clamped. Type 0 gives a.
    static float interpolate(int32_t type, float a, float b, float t);

    static constexpr int32_t LAST_TYPE = 17;

    float current = 0.0f;
    float speed;
    int32_t type;
    bool bClamp = true;
    bool bAngle;
    float start = 0.0f;
    float target = 0.0f;
    float progress = 0.0f;
};
