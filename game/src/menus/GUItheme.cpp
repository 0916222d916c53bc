/*
 * Keeps the metrics and font that a concrete theme passes up, and turns a skin name into a texture
 * from which the item builds its frames.
 */
#include "menus/GUItheme.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "menus/GUIitem.h"
#include "render/Texture.h"

GUItheme::GUItheme(int32_t defaultHeight, int32_t captionGap, int32_t border,
                   std::array<int32_t, 4> innerRect, FontQuad* font)
    : defaultHeight(defaultHeight), captionGap(captionGap), border(border), innerRect(innerRect), font(font) {
}

void GUItheme::applySkin(GUIitem* item, const std::u16string& skinName) {
    item->applySkins(*FIND_RESOURCE(Texture, skinName));
}
