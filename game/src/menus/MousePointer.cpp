/*
 * Draws the pointer sprite at its context's mouse position. Each tick moves the sprite, sets its
 * visibility and alpha from the input mode, adds sparkles at the new position and then runs the
 * base tick. The sparkles are added as children, apart from the sprite's own skin.
 */
#include "menus/MousePointer.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/TextureFrame.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "render/GlintEffect.h"
#include "render/Texture.h"

#include <numbers>

namespace {
constexpr uint32_t DEBUG_TOUCH_ALPHA = 64;
constexpr uint32_t POINTER_FULL_ALPHA = 255;
constexpr int POINTER_GLINT_COUNT = 3;
constexpr float POINTER_GLINT_MIN_SPEED = 5.0f;
constexpr float POINTER_GLINT_MAX_SPEED = 25.0f;
constexpr uint32_t GLINT_COLOUR = 0xFFFFFFFFu;
constexpr double GLINT_AGE_RATE = 4.0;
} // namespace

MousePointer::MousePointer() : pointerSkin(FIND_RESOURCE(Texture, u"mousePointer")) {
    // The frame is picked once, at construction; the check of bDebugLocked on each tick affects
    // only hiding and alpha.
    setSkin(textureFrame(*pointerSkin, ryx->bDebugLocked ? NORMAL_FRAME : DEBUG_FRAME));
}

void MousePointer::tick(double time, double dt) {
    followPointer();
    showForInputMode();
    sparkleOnPress();
    RyxBase::tick(time, dt);
}

void MousePointer::followPointer() {
    const V3& pointer = findContext()->mousePosition;
    setPosition(pointer.x, pointer.y, 0.0f);
}

void MousePointer::showForInputMode() {
    const bool bTouch = ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
    uint32_t alpha = POINTER_FULL_ALPHA;
    if (ryx->bDebugLocked) {
        // When locked, touch mode hides the sprite outright; when unlocked, it stays visible at
        // alpha 64 of 255, about a quarter.
        bHidden = bTouch;
    } else {
        bHidden = false;
        alpha = bTouch ? DEBUG_TOUCH_ALPHA : POINTER_FULL_ALPHA;
    }
    // Replaces only the top byte, so the sprite's RGB tint is kept.
    color = (color & 0x00FFFFFFu) | (alpha << 24);
}

// Not over screens that hide the pointer's click effect.
void MousePointer::sparkleOnPress() {
    const Context* top = global && global->contextManager ? global->contextManager->topScreen() : nullptr;
    if (!top || !top->bShowPointer || !ryx->pRyxInput->isAnyContactPressed()) {
        return;
    }
    // The position already holds this tick's pointer, because followPointer runs before this
    // method.
    addChild(new GlintEffect(POINTER_GLINT_COUNT, position.x, position.y, position.z, POINTER_GLINT_MIN_SPEED,
                             POINTER_GLINT_MAX_SPEED, 0.0f, 2.0f * std::numbers::pi_v<float>, GLINT_COLOUR,
                             GLINT_AGE_RATE));
}

void MousePointer::render() {
    RyxBase::render();
    Renderable::render();
}
