/*
 * Edits an integer that lives elsewhere, through pValue. When a contact is pressed while the item
 * is hovered, tick calls stepAtPointer, which tests both hit points, steps and clamps the value,
 * writes it back and calls onClick. Drawing reads the same integer each time, so arrows and text
 * follow changes made from outside. Left and right are sides of the screen; the language's
 * direction decides which of them raises the value.
 */
#include "menus/Spinner.h"

#include "core/Context.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/CurrentLanguage.h"
#include "render/Skin.h"
#include "text/FontQuad.h"
#include "text/TextTable.h"
#include "util/StringUtils.h"

#include <algorithm>

Spinner::Spinner(V3 position, int32_t* value, int32_t minValue, int32_t maxValue, int32_t step,
                 const std::u16string& caption, const std::u16string& description)
    : MenuItem(position, caption, description), pValue(value), minValue(minValue), maxValue(maxValue),
      step(step) {}

bool Spinner::isRightToLeft() {
    return isLanguageRightToLeft();
}

void Spinner::tick(double time, double dt) {
    MenuItem::tick(time, dt);
    if (!bDisabled && bHover && ryx->pRyxInput->isAnyContactPressed()) {
        stepAtPointer();
    }
}

// Every press clicks, whether or not it hit an arrow. Stepped in 64 bits, so that a stray value at
// the edge of the integers cannot overflow before it is clamped.
void Spinner::stepAtPointer() {
    const float halfWidth = pSkin->width / 2;
    // Mirroring flips the sign of the step and leaves the hit points alone: with a step of 5, a
    // right-to-left press on the left end adds 5.
    const int64_t signedStep = isRightToLeft() ? -int64_t{step} : int64_t{step};
    int64_t value = *pValue;
    if (isPointerNear(HIT_INSET - halfWidth)) {
        value -= signedStep;
    }
    // Tested apart from the left end, so on an unscaled frame narrower than 148 units a press in
    // the middle can hit both points, and the two steps cancel out.
    if (isPointerNear(halfWidth - HIT_INSET)) {
        value += signedStep;
    }
    // The limits also pull in a value that was out of range before the press, even if no arrow was
    // hit: in a range of 0 to 10, a stored 37 becomes 10.
    if (value < minValue) {
        value = minValue;
    }
    if (value > maxValue) {
        value = maxValue;
    }
    *pValue = static_cast<int32_t>(value);
    // Comes after the write, so that an override which applies the value sees the new one.
    onClick();
}

bool Spinner::isPointerNear(float localX) {
    // The hit point follows the item's transform, while HIT_RADIUS stays the same at any scale.
    const V3 point = local2world(V3(localX, 0.0f, 0.0f));
    return (findContext()->mousePosition - point).length() < HIT_RADIUS;
}

bool Spinner::canStepLeft() const {
    return isRightToLeft() ? *pValue < maxValue : *pValue > minValue;
}

bool Spinner::canStepRight() const {
    return isRightToLeft() ? *pValue > minValue : *pValue < maxValue;
}

bool Spinner::isValueInRange() const {
    return *pValue >= minValue && *pValue <= maxValue;
}

void Spinner::render() {
    MenuItem::render();
    if (bHidden || bDisabled) {
        return;
    }
    const float inner = pSkin->width / 2 - ARROW_INSET;
    if (canStepLeft()) {
        drawArrow(LEFT_ARROW, position.x - inner, LEFT_ARROW_FLAGS);
    }
    if (canStepRight()) {
        drawArrow(RIGHT_ARROW, position.x + inner, RIGHT_ARROW_FLAGS);
    }
}

// The arrows fade in with the hover highlight, except in touch mode where there is no hovering.
uint32_t Spinner::arrowColour() const {
    if (ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH) {
        return normalColour;
    }
    // The clamp keeps the alpha within one byte; a hoverFade of 0.5 gives 127.5, cut to 127.
    const auto alpha = static_cast<uint32_t>(255.0 * std::clamp(hoverFade, 0.0, 1.0));
    return (hoverColour & 0x00FFFFFFu) | (alpha << 24);
}

// Without the item's scale or rotation.
void Spinner::drawArrow(char16_t arrow, float x, int flags) {
    font->drawText(x, position.y, position.z, arrowColour(), flags, std::u16string(1, arrow));
}

void Spinner::getNavigationAnchor(V3& out, int index) {
    if (index != 0 && index != 1) {
        out = NO_ANCHOR;
        return;
    }
    // Uses the inset of the hit points, not of the arrows, so that a pointer moved here lands
    // where a press steps. A skin 300 wide puts the anchors 126 units to each side.
    const float inner = pSkin->width / 2 - HIT_INSET;
    const float x = index == 0 ? position.x - inner : position.x + inner;
    out = toPointerCoordinates(V3(x, position.y, position.z));
}

std::u16string Spinner::valueText() const {
    // A value outside the range shows as blank until a press clamps it.
    return isValueInRange() ? formatString(u"%d", *pValue) : std::u16string();
}

void Spinner::renderValue(float x, float y, float z) {
    drawValueText(x, y, z, valueText(), 1.0f);
}

void Spinner::drawValueText(float x, float y, float z, const std::u16string& text, float scaleFactor) {
    // A temporary carrier lends the text the item's rotation, colour and scale, so the item itself
    // stays unchanged. The factor applies to x and y only.
    Renderable carrier;
    carrier.bSkipVisibility = true;
    carrier.color = currentColour;
    carrier.rotation = rotation;
    carrier.setScale(scale.x * scaleFactor, scale.y * scaleFactor, scale.z);
    carrier.setPosition(x, y, z);
    font->drawTextOn(&carrier, VALUE_FLAGS, text);
}
