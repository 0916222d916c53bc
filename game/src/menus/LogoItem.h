#pragma once
#include "app/FadingSprite.h"

// The game's logo: a fading sprite whose picture follows the item's transform and colour. It shows for
// good unless its owner gives it a lifetime and fades.
class LogoItem : public FadingSprite {
  public:
    LogoItem();
    void tick(double time, double dt) override;
    // The logo only: the item itself has no skin.
    void render() override;
    void update() override;

    Renderable logoSprite;
};
