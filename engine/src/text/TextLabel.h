#pragma once
#include "render/Renderable.h"

#include <string>

class FontQuad;

// One line of text in a bitmap font: shown after a delay for a duration, fading in and out, with an
// optional drop shadow; it marks itself for deletion when its time is up.
class TextLabel : public Renderable {
  public:
    static constexpr double PERMANENT = 999999.0;
    static constexpr int DEFAULT_TEXT_FLAGS = 5;
    static constexpr float SHADOW_DROP = -4.0f;
    static constexpr float SHADOW_ALPHA = 64.0f;

    TextLabel(float x, float y, float z, const std::u16string& text, FontQuad* font, UColor colour);

    void tick(double time, double dt) override;
    // The text alone: no skin, no children, no visibility test.
    void render() override;
    // Squeezes the label horizontally when its text is wider than maxWidth; never stretches it.
    void fitToWidth(int maxWidth);

    bool bDeleteWhenDone = true;
    bool bShadow = true;
    double delay = 0;
    double duration = PERMANENT;
    double fadeInTime = 0;
    double fadeOutTime = 0;
    int32_t textFlags = DEFAULT_TEXT_FLAGS;
    // Not owned.
    FontQuad* pFont;
    // Drawn literally: no colour markup.
    std::u16string text;
    double elapsed = 0;

  private:
    void updateFadeAlpha();
};
