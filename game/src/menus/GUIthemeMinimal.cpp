#include "menus/GUIthemeMinimal.h"

#include "app/Global.h"
#include "core/ErrorManager.h"

namespace {

constexpr int32_t DEFAULT_HEIGHT = 10;
constexpr int32_t CAPTION_GAP = 1;
constexpr int32_t BORDER = 0;
constexpr std::array<int32_t, 4> INNER_RECT = {3, 3, 3, 3};

constexpr int STYLE_INVISIBLE = 1;
constexpr int LAST_STYLE = 11;

} // namespace

GUIthemeMinimal::GUIthemeMinimal()
    : GUItheme(DEFAULT_HEIGHT, CAPTION_GAP, BORDER, INNER_RECT, global ? global->fontTiny : nullptr) {}

void GUIthemeMinimal::setStyle(GUIitem* item, int style) {
    if (style == STYLE_NONE) {
        return;
    }
    if (style < STYLE_INVISIBLE || style > LAST_STYLE) {
        RYX_ERROR_AS(u"GUIthemeMinimal::setStyle", u"Unhandled style");
    }
    applySkin(item, style == STYLE_INVISIBLE ? u"gui-invisible" : u"gui-minimal-generic");
}
