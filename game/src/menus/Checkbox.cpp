/*
 * Toggles a bool owned elsewhere and draws a check mark while it is true. The value is read
 * through pValue on each render, so outside changes show at once, and the bool must outlive the
 * box.
 */
#include "menus/Checkbox.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"

Checkbox::Checkbox(V3 position, bool* value, const std::u16string& caption, const std::u16string& description)
    : MenuItem(position, caption, description), pValue(value) {
    setWidth(WIDTH);
}

void Checkbox::tick(double time, double dt) {
    MenuItem::tick(time, dt);
    if (bHover && !bDisabled && ryx->pRyxInput->isAnyContactPressed()) {
        *pValue = !*pValue;
        // Called after the flip, so overrides already see the new value.
        onClick();
    }
}

void Checkbox::render() {
    MenuItem::render();
    if (bHidden || !*pValue) {
        return;
    }
    // A temporary carrier that lends the text this item's colour and transform.
    Renderable mark;
    mark.bSkipVisibility = true;
    mark.color = currentColour;
    mark.setMatrixB(&xform);
    global->fontMedium->drawTextOn(&mark, TextFlags::CENTRE | TextFlags::CENTRE_ON_LINE,
                                   std::u16string(1, CHECK_MARK));
}
