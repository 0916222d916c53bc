#pragma once
#include "render/Renderable.h"

// A sprite shown for a lifetime after a delay, fading its alpha in at the start and out at the end;
// when its lifetime is over it deletes itself unless told not to.
class FadingSprite : public Renderable {
  public:
    static constexpr double FOREVER = 999999.0;

    void tick(double time, double dt) override;
    // Nothing is drawn while the delay runs.
    void render() override;

    bool bDeleteWhenDone = true;
    double delay = 0;
    double lifetime = FOREVER;
    double fadeIn = 0;
    double fadeOut = 0;
    double elapsed = 0;

  private:
    // 0..1 of full alpha at the elapsed time.
    double opacity() const;
};
