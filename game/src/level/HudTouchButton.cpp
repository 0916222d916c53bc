/*
 * Turns pointer contacts into the pressed state and glow of a touch button. Each tick tests the
 * input's contacts against the button's square in the camera space of its layer, then writes the
 * glow into the alpha of the colour.
 */
#include "level/HudTouchButton.h"

#include "app/Colours.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"

#include <cmath>

namespace {
constexpr float HALF_FOV_WIDTH = RyxGraphics::FOV_WIDTH / 2;
} // namespace

HudTouchButton::HudTouchButton(Skin* skin, bool bPressedContactsOnly)
    : bPressedContactsOnly(bPressedContactsOnly) {
    scaleMode = SCALE_ASPECT_CORRECTED;
    update();
    // Read from the scale once; the class does not recompute it later.
    radius = scale.x * TOUCH_HALF_SIDE;
    setSkin(skin);
    glow.current = glow.start = glow.target = RESTING_GLOW;
    glow.progress = 0.0f;
}

void HudTouchButton::tick(double time, double dt) {
    glow.tick(time, dt);
    bPressed = false;
    RyxInput* input = ryx->pRyxInput.get();
    for (BasicLink* node = input ? input->contacts.firstChild : nullptr; node; node = node->next) {
        const auto* contact = static_cast<TouchContact*>(node);
        if (bPressedContactsOnly && !contact->bPressed) {
            continue;
        }
        if (isOnButton(contact->position)) {
            bPressed = true;
            break;
        }
    }
    if (bPressed) {
        // Setting all three values drops any fade in progress before a new one starts. This
        // repeats in every tick with a counting contact, so a held button stays bright.
        glow.current = glow.start = glow.target = PRESSED_GLOW;
        glow.progress = 0.0f;
        glow.setTarget(RESTING_GLOW);
    }
    color = (color & COLOUR_RGB_MASK) |
            (static_cast<uint32_t>(static_cast<int>(glow.current)) << COLOUR_ALPHA_SHIFT);
}

// The contact's screen point in the camera space of the button's layer.
bool HudTouchButton::isOnButton(const V3& contact) {
    const Camera& camera = *findContext()->pCamera;
    // With contact.z at the lookAt plane, k is d / HALF_FOV_WIDTH: contact.x = 0 lands on eye.x -
    // d and contact.x = HALF_FOV_WIDTH on eye.x.
    const float k = (contact.z - camera.eye.z) / HALF_FOV_WIDTH;
    const float d = camera.lookAt.z - camera.eye.z;
    const float x = contact.x * k + (camera.eye.x - d);
    const float y = contact.y * k + (camera.eye.y - d * camera.aspect);
    return std::fabs(x - position.x) < radius && std::fabs(y - position.y) < radius;
}
