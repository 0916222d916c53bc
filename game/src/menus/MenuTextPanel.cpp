/*
 * Builds a nine-slice frame as the panel's skin at construction, then draws the caption over that
 * frame on every render.
 */
#include "menus/MenuTextPanel.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/NineSliceFrame.h"
#include "render/Quad.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"

namespace {
constexpr float CAPTION_BELOW_TOP = 30.0f;
constexpr uint32_t CAPTION_COLOUR = 0x80FFFFFFu;
} // namespace

MenuTextPanel::MenuTextPanel(V3 position, float width, float height, bool bOpaque,
                             const std::u16string& caption)
    : caption(caption) {
    auto* frame =
        new NineSliceFrame(FIND_RESOURCE(Quad, bOpaque ? u"gui-game-square-opaque:0" : u"gui-game-square:0"));
    frame->setInnerRect(BORDER, BORDER, BORDER, BORDER);
    frame->setSize(width, height);
    // The frame is made with new for this panel alone, so the panel is marked as its owner.
    bOwnsSkin = true;
    setSkin(frame);
    setPosition(position.x, position.y, position.z);
}

void MenuTextPanel::render() {
    Renderable::render();
    // At a skin height of 200 the caption sits 100 - 30 = 70 units above the panel's position. It
    // is drawn after the frame so that it lies on top.
    global->fontMedium->drawText(position.x, position.y + pSkin->height / 2 - CAPTION_BELOW_TOP, position.z,
                                 CAPTION_COLOUR, TextFlags::CENTRE | TextFlags::CENTRE_ON_LINE, caption);
}
