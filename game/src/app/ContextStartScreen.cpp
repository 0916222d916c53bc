/*
 * Draws a panel sized from the camera's view, so it keeps its proportions at any view size, and
 * then the screen's children over it.
 */
#include "app/ContextStartScreen.h"

#include "render/Camera.h"
#include "render/RectF.h"

namespace {
constexpr uint32_t NIGHT_SKY = 0xFF10204Au;
constexpr uint32_t SNOW_PANEL = 0xFFDDE8F4u;
}  // namespace

ContextStartScreen::ContextStartScreen() {
    bDeleteWhenFinished = true;
    clearColour = NIGHT_SKY;
}

void ContextStartScreen::renderContents() {
    const RectF view = pCamera->getViewRect(0);
    const float width = view.right - view.left;
    const float height = view.top - view.bottom;
    // The panel covers the middle half of the width. In a view from -300 to 300 in height its
    // edges lie at 120 and -120.
    RectF panel{view.left + width * 0.25f, view.bottom + height * 0.7f, view.right - width * 0.25f,
                view.bottom + height * 0.3f};
    panel.drawFilledRect(SNOW_PANEL);
    Context::renderContents();
}
