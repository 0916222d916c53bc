/*
 * Configures a label that moves in a straight line, advancing its position after the base class's
 * tick.
 */
#include "text/FloatingText.h"

FloatingText::FloatingText(FontQuad* font, float x, float y, float z, const std::u16string& text,
                           UColor colour, float vx, float vy, float vz, double duration)
    : TextLabel(x, y, z, text, font, colour), velocity(vx, vy, vz) {
    // The parameter hides the member of the same name, hence the explicit this.
    this->duration = duration;
    fadeOutTime = FADE_OUT_TIME;
    bShadow = false;
    textFlags = FLOATING_TEXT_FLAGS;
}

void FloatingText::tick(double time, double dt) {
    TextLabel::tick(time, dt);
    // A velocity of 40 over 0.05 seconds moves the label by 2.
    const auto step = static_cast<float>(dt);
    position.x += velocity.x * step;
    position.y += velocity.y * step;
    position.z += velocity.z * step;
    update();
}
