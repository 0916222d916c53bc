#pragma once
#include "core/Context.h"
#include "util/UColor.h"

#include <string>

// The credits scrolling upwards: a title, the rights notice and rows of roles and names, fading in at
// the bottom of the view and out at the top. Lines leave the tree once they are past the top; the
// owner ends the layer.
class ContextCredits : public Context {
  public:
    static constexpr float SCROLL_SPEED = 30.0f;
    static constexpr float ROW_SPACING = 1.15f;
    static constexpr float FADE_OUT_BELOW_TOP = 50.0f;
    static constexpr float FADE_IN_START_ABOVE_BOTTOM = 40.0f;
    static constexpr float FADE_IN_END_ABOVE_BOTTOM = 100.0f;
    static constexpr float REMOVED_ABOVE_TOP = 64.0f;
    static constexpr int CENTRED = 4;
    static constexpr int LEFT_EDGE = 2;

    ContextCredits();

    void addLine(float yOffset, UColor colour, const std::u16string& left, const std::u16string& right);
    void addRow(const std::u16string& left, const std::u16string& right);
    void addTitle(const std::u16string& text);
    void buildCredits();
    void tickContents(double time, double dt) override;
    // The opacity of a line at height y in a view from bottom to top.
    static uint32_t alphaAt(float y, float top, float bottom);

    RyxBase* lines;
    V3 scrollVelocity{0.0f, SCROLL_SPEED, 0.0f};
    float cursorY;
};
