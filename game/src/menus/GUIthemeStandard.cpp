/*
 * Maps a style number to a skin through a table and passes that skin to the item, with extra
 * metrics for some styles. Style 0 returns early and leaves the item as it is. The style numbers
 * are positions in the table, so a new skin in the middle would shift the styles after it.
 */
#include "menus/GUIthemeStandard.h"

#include "app/Global.h"
#include "core/ErrorManager.h"
#include "menus/GUIitem.h"

namespace {

constexpr int32_t STANDARD_DEFAULT_HEIGHT = 20;
constexpr int32_t STANDARD_CAPTION_GAP = 3;
constexpr int32_t STANDARD_BORDER = 1;
constexpr std::array<int32_t, 4> STANDARD_INNER_RECT = {5, 5, 5, 5};
constexpr int32_t THICK_FRAME_BORDER = 2;
constexpr std::array<int32_t, 4> TAB_INNER_RECT = {10, 5, 5, 10};

constexpr int STANDARD_STYLE_INVISIBLE = 1;
constexpr int STYLE_THICK_FRAME = 3;
constexpr int STYLE_TAB = 10;
constexpr int STYLE_SELECTED_TAB = 11;

// Skin names by style, from the invisible style on.
constexpr const char16_t* SKINS[] = {
    u"gui-invisible",          u"gui-standard-generic",      u"gui-standard-thickframe",
    u"gui-standard-thinframe", u"gui-standard-groove",       u"gui-standard-panel-bevelinner",
    u"gui-standard-editbox",   u"gui-standard-button",       u"gui-standard-button-nogroove",
    u"gui-standard-tab",       u"gui-standard-tab-selected",
};
// Follows the table's length: 1 + 11 skins - 1 = 11.
constexpr int STANDARD_LAST_STYLE = STANDARD_STYLE_INVISIBLE + static_cast<int>(std::size(SKINS)) - 1;

} // namespace

GUIthemeStandard::GUIthemeStandard()
    : GUItheme(STANDARD_DEFAULT_HEIGHT, STANDARD_CAPTION_GAP, STANDARD_BORDER, STANDARD_INNER_RECT,
               global ? global->fontSmall : nullptr) {}

void GUIthemeStandard::setStyle(GUIitem* item, int style) {
    if (style == STYLE_NONE) {
        return;
    }
    // Has to come before the table is read, because the style becomes an array index below.
    if (style < STANDARD_STYLE_INVISIBLE || style > STANDARD_LAST_STYLE) {
        RYX_ERROR_AS(u"GUIthemeStandard::setStyle", u"Unhandled style");
    }
    // Both tab styles replace the item's inner rectangle; the other styles leave it alone.
    if (style == STYLE_TAB || style == STYLE_SELECTED_TAB) {
        item->innerRect = TAB_INNER_RECT;
    }
    // Styles start at 1 and the table at 0, so style 7 reads entry 6, the edit box skin.
    applySkin(item, SKINS[style - STANDARD_STYLE_INVISIBLE]);
    if (style == STYLE_THICK_FRAME) {
        border = THICK_FRAME_BORDER;
    }
}
