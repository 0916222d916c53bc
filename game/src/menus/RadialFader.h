#pragma once
#include "render/Renderable.h"

// An iris over the whole view: value 0 leaves the view open, 1 closes it to black around a circle that
// shrinks to nothing. The value moves toward the target at one unit per second.
class RadialFader : public Renderable {
  public:
    RadialFader();
    void tick(double time, double dt) override;
    // Nothing at all while the value is 0.
    void render() override;

    float value = 0;
    float target = 0;

  private:
    // The scale of the hole's soft edge, which turns black 250 units from its centre at scale 1.
    float holeScale() const;
    void drawHoleEdge(float scale) const;
    void drawRing(float innerRadius) const;
};
