/*
 * Runs and draws the basic menu widget. Each tick finds the hover state first, then derives the
 * fade, the pulse, the scale and the text colour from it; render uses those results and changes no
 * input state. The item's own skin is the normal frame, and a second renderable holds the
 * highlight drawn over it. Both skins must be nine-slice frames, since the width, caption and
 * anchor code casts to that type without a check.
 */
#include "menus/MenuItem.h"

#include "app/Colours.h"
#include "app/Global.h"
#include "app/TextureFrame.h"
#include "audio/Sound.h"
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "menus/ContextMenu.h"
#include "render/NineSliceFrame.h"
#include "render/Quad.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float NARROW_VIEWPORT = 0.5f;
constexpr double MENU_ITEM_HOVER_FADE_PER_SECOND = 4.0;
constexpr float PULSE_PER_SECOND = 4.0f;
constexpr float PULSE_SQUASH = 0.15f;
constexpr float MIN_FIT_WIDTH = 10.0f;
constexpr float MENU_ITEM_CAPTION_GAP = 5.0f;
constexpr float DESCRIPTION_ABOVE_BOTTOM = 2.0f;
constexpr uint32_t DESCRIPTION_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t DESCRIPTION_SHADOW = 0x80000000u;
constexpr int EDITBOX_BORDER = 16;

// Picks the small font when the viewport is less than half as wide as FOV_WIDTH. Without graphics
// the medium font is used. The choice is made once, at construction, so a later resize does not
// change it.
FontQuad* captionFont() {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    const bool bNarrow =
        graphics && static_cast<float>(graphics->viewportWidth) / RyxGraphics::FOV_WIDTH < NARROW_VIEWPORT;
    return bNarrow ? global->fontSmall : global->fontMedium;
}

} // namespace

// The caption alignment is copied from the menu-wide setting here, so changing that setting later
// leaves existing items as they are.
MenuItem::MenuItem(V3 position, const std::u16string& caption, const std::u16string& description)
    : captionAlignment(ContextMenu::captionAlignment), caption(caption), description(description),
      font(captionFont()) {
    bHasInvXform = true;
    // Right-to-left languages mirror the layout about the centre of the view: an item asked for at
    // x = 100 goes to x = -100.
    if (isLanguageRightToLeft()) {
        position.x = -position.x;
    }
    setPosition(position.x, position.y, position.z);
    // The highlight has a position of its own and drawing copies just the scale to it, so code
    // that moves the item must move the highlight too.
    highlight.setPosition(position.x, position.y, position.z);
    // The frames must exist before setWidth, which uses both skins without a null test.
    setFrame(u"gui-game-editbox", EDITBOX_BORDER, 0, 0, EDITBOX_BORDER);
    setWidth(DEFAULT_WIDTH);
}

NineSliceFrame* MenuItem::frame() const {
    return static_cast<NineSliceFrame*>(pSkin);
}

// Installs a new pair of frames. The width set earlier is not carried over, so callers set it
// again afterwards, as the constructors do.
void MenuItem::setFrame(const std::u16string& skinName, int left, int top, int bottom, int right) {
    for (Renderable* owner : {static_cast<Renderable*>(this), &highlight}) {
        const int index = owner == this ? 0 : 1;
        auto* nineSlice = new NineSliceFrame(static_cast<Quad*>(findTextureFrame(skinName, index)));
        nineSlice->setInnerRect(left, top, bottom, right);
        owner->bOwnsSkin = true;
        Skin* old = owner->pSkin;
        // The old skin is detached before the new one goes in and destroyed last, so the owner
        // never points at a destroyed skin.
        owner->pSkin = nullptr;
        owner->setSkin(nineSlice);
        if (old) {
            old->destroy();
        }
    }
}

void MenuItem::setWidth(int width) {
    for (Renderable* owner : {static_cast<Renderable*>(this), &highlight}) {
        static_cast<NineSliceFrame*>(owner->pSkin)->setSize(static_cast<float>(width), -1.0f);
        owner->update();
    }
}

// The usable width is the frame's width less its height, which leaves room at the ends. A frame
// 256 by 56 leaves 200, so a caption 250 wide gets 0.8. Text that fits is not enlarged, and with
// 10 or less available the scale stays 1.
float MenuItem::getCaptionFitScale(const std::u16string& text) {
    const NineSliceFrame& nineSlice = *frame();
    const auto available = static_cast<float>(static_cast<int>(nineSlice.width - nineSlice.height));
    float width = 0;
    float height = 0;
    font->measure(width, height, false, nullptr, 0, text);
    return available > MIN_FIT_WIDTH && available < width ? available / width : 1.0f;
}

void MenuItem::getNavigationAnchor(V3& out, int index) {
    if (index != 0) {
        out = NO_ANCHOR;
        return;
    }
    // The anchor sits a quarter of the frame's height below the centre: 10 units for a frame 40
    // high.
    out = toPointerCoordinates(V3(position.x, position.y - frame()->height / 4, position.z));
}

void MenuItem::renderValue(float /*x*/, float /*y*/, float /*z*/) {}

void MenuItem::onClick() {
    bClicked = true;
    FIND_RESOURCE(Sound, u"mouseClick")->play();
}

// Hover has to be updated first, because the fade and the pulse both read it.
void MenuItem::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    updateHover();
    updateFade(dt);
    updatePulse(dt);
    // A damped wobble: width is multiplied by s and height divided by it, so the area stays the
    // same. At pulse 1 the sine is 0 and s is 1, so the motion starts without a jump; at 0.75 s is
    // 1.1125, wide and flat; at 0.25 it is 0.9625, narrow and tall.
    const float s = 1.0f + PULSE_SQUASH * std::sin(-2.0f * std::numbers::pi_v<float> * pulse) * pulse;
    const V3 wanted(baseScale * s, baseScale / s, 1.0f);
    if (wanted.x != scale.x || wanted.y != scale.y || wanted.z != scale.z) {
        setScale(wanted.x, wanted.y, wanted.z);
    }
    currentColour =
        bDisabled ? disabledColour : lerpColor(normalColour, hoverColour, static_cast<float>(hoverFade));
}

// Resets the colour as well, so the item looks idle at once instead of after its next tick.
void MenuItem::dropHover() {
    bHover = false;
    hoverFade = 0;
    currentColour = bDisabled ? disabledColour : normalColour;
}

void MenuItem::updateHover() {
    // Uses baseScale and not the pulsing scale, so the wobble cannot move the edge across a
    // resting pointer and make the hover flicker.
    const V3 local = (findContext()->mousePosition - position) * (1.0f / baseScale);
    bHover = pSkin->isPointInside(local.x, local.y, local.z);
}

void MenuItem::updateFade(double dt) {
    const RyxInput& input = *ryx->pRyxInput;
    // With a mouse the fade takes a quarter of a second each way; a tick of 0.1 s moves it by 0.4.
    if (input.inputMode == RyxInput::INPUT_MODE_MOUSE) {
        hoverFade += bHover ? MENU_ITEM_HOVER_FADE_PER_SECOND * dt : -MENU_ITEM_HOVER_FADE_PER_SECOND * dt;
    } else {
        const TouchContact* first = input.getContact(0);
        // Other input modes have no gradual fade: the highlight is full while the first contact is
        // down over the item and past its press, and off otherwise.
        hoverFade = bHover && first && first->bDown && !first->bPressed ? 1.0 : 0.0;
    }
    hoverFade = std::clamp(hoverFade, 0.0, 1.0);
}

void MenuItem::updatePulse(double dt) {
    // The decay runs before the press test, so a new press starts at the full 1 and dies away in a
    // quarter of a second.
    pulse = std::max(pulse - PULSE_PER_SECOND * static_cast<float>(dt), 0.0f);
    if (bHover && !bDisabled && ryx->pRyxInput->isAnyContactPressed()) {
        pulse = 1.0f;
    }
}

void MenuItem::render() {
    if (bHidden) {
        return;
    }
    Renderable::render();
    if (!bDisabled && hoverFade > 0) {
        drawHighlight();
    }
    // The value is drawn over the frame and highlight, and the caption comes last, on top of both.
    renderValue(position.x, position.y, position.z);
    if (bHover) {
        drawDescription();
    }
    drawCaption();
}

void MenuItem::drawHighlight() {
    highlight.setScale(scale.x, scale.y, scale.z);
    // Turns the fade into an alpha byte: 0.5 gives 127.5, rounded to 128. The highlight's other
    // colour bits stay as they are.
    const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(hoverFade, 0.0, 1.0) * 255.0));
    highlight.color = withAlpha(highlight.color, alpha);
    highlight.render();
}

void MenuItem::drawDescription() {
    // A disabled item still reacts to hovering, but shows its other text, which can give the
    // reason.
    const std::u16string& text = bDisabled ? disabledDescription : description;
    // Placed in the view and not relative to the item: y = 0 is the middle, so the line sits 2
    // units above the bottom edge.
    global->fontSmallOutline->drawTextShadow(0.0f, DESCRIPTION_ABOVE_BOTTOM - RyxGraphics::FOV_HEIGHT / 2.0f,
                                             0.0f, DESCRIPTION_COLOUR, V3(0.0f, -1.0f, 0.0f),
                                             DESCRIPTION_SHADOW, text);
}

// Places the caption in the item's own space. A caption beside or above the frame stands 5 units
// away and keeps its full size; a centred one is shrunk to fit.
void MenuItem::drawCaption() {
    const float w = frame()->width;
    const float h = frame()->height;
    Renderable carrier;
    carrier.bSkipVisibility = true;
    carrier.color = currentColour;
    int flags = 0;
    switch (captionAlignment) {
    case CAPTION_LEFT:
        // Right-aligned text ends at the carrier's position, so beside a frame 256 wide it ends at
        // x = -133.
        flags = TextFlags::RIGHT | TextFlags::CENTRE_ON_LINE;
        carrier.setPosition(-w / 2 - MENU_ITEM_CAPTION_GAP, 0.0f, 0.0f);
        break;
    case CAPTION_CENTRE: {
        flags = TextFlags::CENTRE | TextFlags::CENTRE_ON_LINE;
        const float fit = getCaptionFitScale(caption);
        carrier.setScale(fit, fit, 1.0f);
        break;
    }
    case CAPTION_RIGHT:
        flags = TextFlags::CENTRE_ON_LINE;
        carrier.setPosition(w / 2 + MENU_ITEM_CAPTION_GAP, 0.0f, 0.0f);
        break;
    case CAPTION_ABOVE:
        flags = TextFlags::CENTRE | TextFlags::BOTTOM;
        carrier.setPosition(0.0f, h / 2 + MENU_ITEM_CAPTION_GAP, 0.0f);
        break;
    default:
        RYX_ERROR_AS(u"MenuItem::render", u"Invalid caption location.");
    }
    // Puts the carrier under the item's transform, so the caption moves, scales and pulses with
    // the frame.
    carrier.setMatrixB(&xform);
    font->drawTextOn(&carrier, flags, caption);
}
