#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

#include <cstdint>

// A vector eased from start to target over time; owners embed it and tick it themselves.
class InterpolatedVector : public RyxBase {
  public:
    InterpolatedVector(int32_t type, float speed);

    // Advances progress by speed * dt (stored unclamped) and recomputes current.
    void tick(double time, double dt) override;
    // Starts a new move from current.
    void setTarget(const V3& newTarget);

    // The child list, then x and y of start and target and the progress as 16-bit floats; start.z and
    // target.z become 0 on both sides. Speed and type are not sent.
    void netSerializeCompact(Packet& packet) override;
    // An eased vector has no reflected properties: fatal.
    void addPropertiesTo(PropertyContainer* list) override;

    V3 current;
    float speed;
    int32_t type;
    bool bClamp = true;
    V3 start;
    V3 target;
    float progress = 0.0f;
};
