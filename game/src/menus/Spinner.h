#pragma once
#include "menus/MenuItem.h"

#include <cstdint>
#include <string>

// Steps a bound integer between a minimum and a maximum: a press near the left or right end of the
// frame steps it down or up (mirrored for right-to-left languages) and clamps it; arrows show where a
// step is possible, and the value is drawn as a number in the frame.
class Spinner : public MenuItem {
  public:
    // Hit points and navigation anchors sit this far inside the frame's ends; a press counts when it
    // is closer than HIT_RADIUS to one.
    static constexpr float HIT_INSET = 24.0f;
    static constexpr float HIT_RADIUS = 50.0f;
    // The arrows sit this far inside the frame's ends.
    static constexpr float ARROW_INSET = 15.0f;
    static constexpr char16_t LEFT_ARROW = u'\u0007';
    static constexpr char16_t RIGHT_ARROW = u'\u0008';
    static constexpr int LEFT_ARROW_FLAGS = 0x12;
    static constexpr int RIGHT_ARROW_FLAGS = 0x18;
    static constexpr int VALUE_FLAGS = 0x14;

    // The value is not owned and must outlive the spinner.
    Spinner(V3 position, int32_t* value, int32_t minValue, int32_t maxValue, int32_t step,
            const std::u16string& caption, const std::u16string& description);

    void tick(double time, double dt) override;
    void render() override;
    // Index 0 the left hit point, 1 the right one.
    void getNavigationAnchor(V3& out, int index) override;
    void renderValue(float x, float y, float z) override;

    // Whether a step toward that side is possible, which is when its arrow is drawn.
    bool canStepLeft() const;
    bool canStepRight() const;
    bool isValueInRange() const;
    // What the frame shows; empty for a value outside the range.
    virtual std::u16string valueText() const;

    int32_t* pValue;
    int32_t minValue;
    int32_t maxValue;
    int32_t step;

  protected:
    static bool isRightToLeft();
    // The text at (x, y, z) with the item's rotation and its scale times the factor.
    void drawValueText(float x, float y, float z, const std::u16string& text, float scaleFactor);

  private:
    void stepAtPointer();
    bool isPointerNear(float localX);
    uint32_t arrowColour() const;
    void drawArrow(char16_t arrow, float x, int flags);
};
