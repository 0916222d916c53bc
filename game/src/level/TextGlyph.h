#pragma once
#include "render/Renderable.h"

class Quad;

// One character sprite of a SpriteText caption: invisible until its delay, then it fades in over a
// quarter second, stays opaque, fades out over the last quarter second of its duration and ends.
class TextGlyph : public Renderable {
  public:
    static constexpr double FADE_TIME = 0.25;

    // A glyph without a quad stays invisible.
    TextGlyph(Quad* quad, float x, float y, float z, double delay, double duration);

    // The alpha at the glyph's age (its time in state); past its end it marks itself for deletion.
    void tick(double time, double dt) override;
    // Writes the alpha of the glyph's current age into its colour.
    void applyAlpha();

    double delay;
    double duration;

  private:
    double alphaAt(double t) const;
};
