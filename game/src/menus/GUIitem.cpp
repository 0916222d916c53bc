/*
 * Gives GUI items their frame, colours, caption and help line. The theme's style fills in the
 * look, and three frames for the normal, focused and disabled states share one size. Each tick
 * derives hover and colour from the event dispatcher and the disabled state; render() then picks
 * the frame, draws the caption and finally the children. Children are placed relative to their
 * parent through a pointer to its matrix, which update() hands out.
 */
#include "menus/GUIitem.h"

#include "app/Global.h"
#include "app/TextureFrame.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "menus/GUItheme.h"
#include "object/ChildIterator.h"
#include "object/EventDispatcher.h"
#include "render/NineSliceFrame.h"
#include "render/Quad.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {

constexpr double GUI_HOVER_FADE_PER_SECOND = 4.0;
constexpr float HELP_LINE_ABOVE_BOTTOM = 4.0f;
constexpr uint32_t HELP_LINE_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t HELP_LINE_SHADOW = 0xFF000000u;
constexpr int UNLIMITED_CAPTION_WIDTH = 9999;
constexpr int DISABLED_FRAME = 0;
constexpr int NORMAL_FRAME = 1;
constexpr int FOCUSED_FRAME = 2;

const EventDispatcher* guiDispatcher() {
    return ryx->pEventDispatcher.get();
}

} // namespace

GUIitem::GUIitem(GUItheme* theme, int style)
    : border(theme->border), innerRect(theme->innerRect), theme(theme), font(theme->font) {
    bHasInvXform = true;
    theme->setStyle(this, style);
    // Needs the style first, since the frames are sized from the width, height and border as they
    // stand now.
    setSize(width, height);
}

GUIitem::~GUIitem() = default;

void GUIitem::setSize(int w, int h) {
    width = w;
    height = h;
    resizeFrames();
}

void GUIitem::resizeFrames() {
    // The three frames are made together, so testing one is enough. Before that, only width and
    // height are stored.
    if (!normalFrame) {
        return;
    }
    // The border lies outside the item's own size: a width of 100 with a border of 4 gives a frame
    // 108 wide.
    const auto w = static_cast<float>(width + 2 * border);
    const auto h = static_cast<float>(height + 2 * border);
    for (NineSliceFrame* frame : {normalFrame.get(), focusedFrame.get(), disabledFrame.get()}) {
        frame->setSize(w, h);
    }
    update();
}

void GUIitem::applySkins(Texture& skin) {
    // The current skin may be one of the frames replaced below, so it is let go before that frame
    // is destroyed. The new frames have no size from the item until setSize() or resizeFrames()
    // runs.
    setSkin(nullptr);
    const auto makeFrame = [&](int index) {
        auto frame = std::make_unique<NineSliceFrame>(static_cast<Quad*>(textureFrame(skin, index)));
        frame->setInnerRect(innerRect[0], innerRect[1], innerRect[2], innerRect[3]);
        return frame;
    };
    normalFrame = makeFrame(NORMAL_FRAME);
    disabledFrame = makeFrame(DISABLED_FRAME);
    focusedFrame = makeFrame(FOCUSED_FRAME);
}

void GUIitem::attachChild(GUIitem* child) {
    addChild(child);
    // Gives the new child this item's matrix at once.
    update();
}

bool GUIitem::isDisabled() const {
    // The walk starts at the item itself, so disabling a parent disables everything below it.
    for (const BasicLink* node = this; node; node = node->parent) {
        if (static_cast<const RyxBase*>(node)->bDisabled) {
            return true;
        }
    }
    return false;
}

bool GUIitem::hasFocus() const {
    return guiDispatcher() && guiDispatcher()->getFocus() == this;
}

void GUIitem::update() {
    Renderable::update();
    for (ChildIterator it(this, ChildIterator::INCLUDE_SKIPPED); !it.bDone; it.next()) {
        if (auto* child = dynamic_cast<Renderable*>(static_cast<RyxBase*>(it.current))) {
            child->setMatrixB(&xform);
        }
    }
}

void GUIitem::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    bHover = guiDispatcher() && guiDispatcher()->hoverLink.target == this;
    // A full fade takes a quarter of a second; a tick of 0.05 s moves it by 0.2. The clamp keeps
    // time spent at either end from delaying the next fade.
    hoverFade += bHover ? GUI_HOVER_FADE_PER_SECOND * dt : -GUI_HOVER_FADE_PER_SECOND * dt;
    hoverFade = std::clamp(hoverFade, 0.0, 1.0);
    currentColour =
        isDisabled() ? disabledColour : lerpColor(normalColour, hoverColour, static_cast<float>(hoverFade));
}

NineSliceFrame* GUIitem::pickFrame() const {
    // Disabled goes before focus, so a disabled item that holds the focus still looks disabled.
    if (isDisabled()) {
        return disabledFrame.get();
    }
    return hasFocus() ? focusedFrame.get() : normalFrame.get();
}

void GUIitem::render() {
    if (bHidden) {
        return;
    }
    if (NineSliceFrame* frame = pickFrame(); frame != pSkin) {
        setSkin(frame);
    }
    Renderable::render();
    if (bHover) {
        drawHelpLine();
    }
    if (!caption.empty()) {
        drawCaption();
    }
    RyxBase::render();
}

void GUIitem::drawHelpLine() {
    // Measured from the centre of the view and not from the item: with a view height of 480 the
    // line stands at 4 - 240 = -236.
    const float y = HELP_LINE_ABOVE_BOTTOM - RyxGraphics::FOV_HEIGHT / 2.0f;
    if (isDisabled()) {
        global->fontSmall->drawText(0.0f, y, 0.0f, HELP_LINE_COLOUR, TextFlags::CENTRE | TextFlags::BOTTOM,
                                    disabledDescription);
    } else {
        global->fontSmall->drawTextShadow(0.0f, y, 0.0f, HELP_LINE_COLOUR, V3(0.0f, -1.0f, 0.0f),
                                          HELP_LINE_SHADOW, description);
    }
}

void GUIitem::drawCaption() {
    // The frame's size counts here, border included. With a frame 108 wide and a gap of 6, a
    // caption on the left ends at x = -60 and one inside left starts at -48.
    const float w = pSkin ? pSkin->width : 0.0f;
    const float h = pSkin ? pSkin->height : 0.0f;
    const auto g = static_cast<float>(theme->captionGap);
    float x = 0.0f;
    float y = 0.0f;
    int flags = 0;
    switch (captionLocation) {
    case CAPTION_LEFT:
        x = -w / 2 - g;
        flags = TextFlags::RIGHT | TextFlags::CENTRE_ON_LINE;
        break;
    case CAPTION_CENTRE:
        flags = TextFlags::CENTRE | TextFlags::CENTRE_ON_LINE;
        break;
    case CAPTION_RIGHT:
        x = w / 2 + g;
        flags = TextFlags::CENTRE_ON_LINE;
        break;
    case CAPTION_ABOVE:
        y = h / 2 + g;
        flags = TextFlags::CENTRE | TextFlags::BOTTOM;
        break;
    case CAPTION_INSIDE_LEFT:
        x = g - w / 2;
        flags = TextFlags::CENTRE_ON_LINE;
        break;
    case CAPTION_INSIDE_RIGHT:
        x = w / 2 - g;
        flags = TextFlags::RIGHT | TextFlags::CENTRE_ON_LINE;
        break;
    case CAPTION_INSIDE_TOP:
        y = h / 2 - g;
        flags = TextFlags::CENTRE;
        break;
    default:
        RYX_ERROR_AS(u"GUIitem::render", u"Invalid caption location.");
    }
    // Lends the text a position and colour for this one draw; sharing the item's matrix makes the
    // caption move with the item.
    Renderable carrier;
    carrier.bSkipVisibility = true;
    carrier.color = currentColour;
    carrier.setPosition(x, y, 0.0f);
    carrier.setMatrixB(&xform);
    // Locations with a negative value must fit within the item: a width of 100 with a gap of 6
    // leaves 88, and longer text gets an ellipsis.
    const int limit = captionLocation < 0 ? width - 2 * theme->captionGap : UNLIMITED_CAPTION_WIDTH;
    font->drawTextEllipsis(&carrier, flags, limit, caption);
}
