/*
 * Maps style numbers onto two skins: 1 takes the invisible one and 2 to 11 share the generic one.
 * Style 0 returns before any lookup, so the item keeps whatever frames it has.
 */
#include "menus/GUIthemeMinimal.h"

#include "app/Global.h"
#include "core/ErrorManager.h"

namespace {

constexpr int32_t MINIMAL_DEFAULT_HEIGHT = 10;
constexpr int32_t MINIMAL_CAPTION_GAP = 1;
constexpr int32_t MINIMAL_BORDER = 0;
constexpr std::array<int32_t, 4> MINIMAL_INNER_RECT = {3, 3, 3, 3};

constexpr int MINIMAL_STYLE_INVISIBLE = 1;
constexpr int MINIMAL_LAST_STYLE = 11;

} // namespace

// A theme built while the global object does not exist gets a null font.
GUIthemeMinimal::GUIthemeMinimal()
    : GUItheme(MINIMAL_DEFAULT_HEIGHT, MINIMAL_CAPTION_GAP, MINIMAL_BORDER, MINIMAL_INNER_RECT,
               global ? global->fontTiny : nullptr) {}

void GUIthemeMinimal::setStyle(GUIitem* item, int style) {
    if (style == STYLE_NONE) {
        return;
    }
    if (style < MINIMAL_STYLE_INVISIBLE || style > MINIMAL_LAST_STYLE) {
        RYX_ERROR_AS(u"GUIthemeMinimal::setStyle", u"Unhandled style");
    }
    applySkin(item, style == MINIMAL_STYLE_INVISIBLE ? u"gui-invisible" : u"gui-minimal-generic");
}
