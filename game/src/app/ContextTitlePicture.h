#pragma once
#include "core/Context.h"

class Renderable;

// The picture behind the menus: a sharp and a blurred version, cross-faded toward bBlurred in 2 s.
class ContextTitlePicture : public Context {
  public:
    static constexpr float BLEND_PER_SECOND = 0.5f;

    ContextTitlePicture();
    void tickContents(double time, double dt) override;

    bool bBlurred = true;
    Renderable* sharpSprite;
    // Drawn over the sharp one.
    Renderable* blurredSprite;
    // 0 only the sharp picture, 1 only the blurred one.
    float blend = 1.0f;
};
