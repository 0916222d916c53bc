/*
 * Rebinds one input slot through a prompt. A press pushes the prompt with a pointer to
 * pendingCode, and a later tick finds the code there and moves it into the slot. The slot itself
 * stays unchanged until then, so the old key's name remains on display while the prompt is open.
 */
#include "menus/KeyBindingButton.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/StringIds.h"
#include "menus/ContextPressKey.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "text/TextTable.h"

KeyBindingButton::KeyBindingButton(V3 position, int32_t* binding, const std::u16string& caption,
                                   const std::u16string& description)
    : MenuItem(position, caption, description), pBinding(binding) {}

void KeyBindingButton::tick(double time, double dt) {
    // The base tick refreshes bHover, which the press test below reads.
    MenuItem::tick(time, dt);
    if (bHover && ryx->pRyxInput->isAnyContactPressed()) {
        openPrompt();
    }
    applyPendingCode();
}

void KeyBindingButton::openPrompt() {
    const std::u16string question = ryx->pLanguage->getText(StringId::CONTROLSHINT);
    // The prompt holds a pointer into this button, so the button must live as long as the prompt
    // can write to it.
    global->contextManager->pushContext(new ContextPressKey(&pendingCode, caption, question));
}

// Escape (1) is never bound: it stays pending until the next prompt clears it.
void KeyBindingButton::applyPendingCode() {
    if (pendingCode == NO_CODE || pendingCode == ESCAPE_CODE) {
        return;
    }
    // The code is taken from its old slot before it is stored; the other way round, the new
    // binding would be cleared too.
    global->configuration.unbindKey(pendingCode);
    *pBinding = pendingCode;
    // Without this the same code would be unbound and bound again on the next tick.
    pendingCode = NO_CODE;
}

std::u16string KeyBindingButton::valueText() const {
    const int32_t code = *pBinding;
    if (code < 0 || code >= RyxInput::INPUT_CODE_COUNT) {
        return {};
    }
    return ryx->pRyxInput->inputCodeNames[static_cast<size_t>(code)];
}

void KeyBindingButton::renderValue(float x, float y, float z) {
    const std::u16string text = valueText();
    // Shrinks a long name to the frame's width; the factor multiplies the item's own scale, so the
    // text also follows the pulse.
    const float fit = getCaptionFitScale(text);
    Renderable carrier;
    carrier.bSkipVisibility = true;
    carrier.color = currentColour;
    carrier.rotation = rotation;
    carrier.setScale(scale.x * fit, scale.y * fit, scale.z);
    carrier.setPosition(x, y, z);
    font->drawTextOn(&carrier, TextFlags::CENTRE | TextFlags::CENTRE_ON_LINE, text);
}
