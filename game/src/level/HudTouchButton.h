#pragma once
#include "object/InterpolatedValue.h"
#include "render/Renderable.h"

class Skin;

// An on-screen arrow or jump button of the HUD in touch mode: pressed while a pointer contact lies
// on its square, flashing opaque on each press and fading back to half transparency.
class HudTouchButton : public Renderable {
  public:
    static constexpr float TOUCH_HALF_SIDE = 45.0f;
    static constexpr float RESTING_GLOW = 128.0f;
    static constexpr float PRESSED_GLOW = 255.0f;
    static constexpr float GLOW_SPEED = 4.0f;
    static constexpr int32_t LINEAR_EASING = 1;

    // With bPressedContactsOnly only a contact in the tick of its press counts.
    HudTouchButton(Skin* skin, bool bPressedContactsOnly);

    // The glow, then bPressed from the contacts in the HUD layer's camera space.
    void tick(double time, double dt) override;

    bool bPressed = false;
    float radius = TOUCH_HALF_SIDE;
    bool bPressedContactsOnly;
    InterpolatedValue glow{LINEAR_EASING, GLOW_SPEED, false};

  private:
    // Whether a contact (pointer units, y up) lies strictly inside the button's square.
    bool isOnButton(const V3& contact);
};
