/*
 * Narrows the spinner to a step of 1, shows a row of marks instead of a number, and applies the
 * configuration on a press. markPositions turns the value into world points, and renderValue draws
 * one mark at each.
 */
#include "menus/Slider.h"

#include "app/Global.h"
#include "text/FontQuad.h"

#include <algorithm>

Slider::Slider(V3 position, int32_t* value, int32_t minValue, int32_t maxValue, const std::u16string& caption,
               const std::u16string& description)
    : Spinner(position, value, minValue, maxValue, 1, caption, description) {}

std::vector<V3> Slider::markPositions() {
    // A value of 3 gives marks at local x -84, -77 and -70. Values below 0 give none, and a
    // negative maxValue counts as 0 to keep the clamp's bounds in order.
    const int32_t count = std::clamp(*pValue, 0, std::max(maxValue, 0));
    const float sign = isRightToLeft() ? -1.0f : 1.0f;
    std::vector<V3> marks;
    marks.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        marks.push_back(
            local2world(V3(sign * (FIRST_MARK_X + MARK_SPACING * static_cast<float>(i)), 0.0f, 0.0f)));
    }
    return marks;
}

void Slider::renderValue(float /*x*/, float /*y*/, float /*z*/) {
    Renderable carrier;
    carrier.bSkipVisibility = true;
    carrier.color = currentColour;
    carrier.rotation = rotation;
    const std::u16string mark(1, MARK);
    for (const V3& at : markPositions()) {
        carrier.setPosition(at.x, at.y, at.z);
        font->drawTextOn(&carrier, VALUE_FLAGS, mark);
    }
}

void Slider::onClick() {
    Spinner::onClick();
    // The spinner stores the stepped value before it calls onClick, so the new value is in place
    // here.
    global->applyConfiguration(-1, -1);
}
