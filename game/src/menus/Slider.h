#pragma once
#include "menus/Spinner.h"

#include <vector>

// A spinner that shows its value as a bar of marks, growing from the left (from the right for
// right-to-left languages), and applies the settings at once on every press, so a volume change is
// heard immediately.
class Slider : public Spinner {
  public:
    static constexpr float FIRST_MARK_X = -84.0f;
    static constexpr float MARK_SPACING = 7.0f;
    static constexpr char16_t MARK = u'|';

    // The value is not owned and must outlive the slider.
    Slider(V3 position, int32_t* value, int32_t minValue, int32_t maxValue, const std::u16string& caption,
           const std::u16string& description);

    void renderValue(float x, float y, float z) override;
    void onClick() override;

    // Where the marks go, in world space: one per unit of the value, at most maxValue of them.
    std::vector<V3> markPositions();
};
