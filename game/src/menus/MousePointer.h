#pragma once
#include "render/Renderable.h"

class Texture;

// The pointer sprite over every screen: it follows the pointer, hides in touch mode (unless the
// debug features are open) and sparkles where a contact is pressed.
class MousePointer : public Renderable {
  public:
    static constexpr int NORMAL_FRAME = 1;
    static constexpr int DEBUG_FRAME = 0;

    MousePointer();
    void tick(double time, double dt) override;
    // The sparkles, then the sprite.
    void render() override;

    Texture* pointerSkin;

  private:
    void followPointer();
    void showForInputMode();
    void sparkleOnPress();
};
