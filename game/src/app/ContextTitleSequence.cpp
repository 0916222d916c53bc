#include "app/ContextTitleSequence.h"

#include "app/ContextManager.h"
#include "app/ContextSnowLayer.h"
#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/LogoItem.h"
#include "menus/RadialFader.h"
#include "render/RyxGraphics.h"
#include "text/TextLabel.h"

namespace {

constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;
constexpr int CAPTION_FLAGS = 0x25;
constexpr int COPYRIGHT_FLAGS = 0x24;
constexpr float SUBTITLE_Y = -5.0f;
constexpr float SUBTITLE_SCALE = 0.5f;
constexpr float COPYRIGHT_ABOVE_BOTTOM = 10.0f;
constexpr float LOGO_Y = 100.0f;

// An event at `at` happens in the tick whose interval (time - dt, time] holds it.
bool isDue(double at, double time, double dt) {
    // For an event at 1.0 and a dt of 0.1, the tick at 1.05 fires it, since 0.95 lies before it;
    // the tick at 1.15 does not, since 1.05 is past it.
    return time >= at && time - dt < at;
}

// Gives a centred-x label without a shadow; callers that need other text flags set them
// afterwards.
TextLabel* caption(float y, int textId, FontQuad* font, double lifetime, double fadeIn, double fadeOut) {
    auto* label = new TextLabel(0.0f, y, 0.0f, ryx->pLanguage->getText(textId), font, OPAQUE_WHITE);
    label->duration = lifetime;
    label->fadeInTime = fadeIn;
    label->fadeOutTime = fadeOut;
    label->bShadow = false;
    return label;
}

} // namespace

ContextTitleSequence::ContextTitleSequence() {
    bDeleteWhenFinished = true;
    bFinishOnAnyInput = true;
    bShowPointer = false;
    // These remain owned by global and must outlive this screen.
    pPreHook = global->titlePicture.get();
    pPostHook = global->snowLayer.get();
}

// ContextManager sets the fader's target to 0 right after this call, so it is the value of 1 that
// lasts: the fader starts there and heads for 0.
void ContextTitleSequence::onActivate(bool /*bFirst*/) {
    RadialFader& fader = *global->contextManager->pRadialFader;
    fader.value = 1.0f;
    fader.target = 1.0f;
}

void ContextTitleSequence::tickContents(double time, double dt) {
    // Events come before the base tick, so labels and logo added now are already children when it
    // runs.
    if (isDue(CAPTIONS_AT, time, dt)) {
        showCaptions();
    }
    if (isDue(SHARPEN_AT, time, dt)) {
        // Only flips the goal; the picture itself takes 2 s to cross-fade.
        global->titlePicture->bBlurred = false;
    }
    if (isDue(LOGO_AT, time, dt)) {
        showLogo();
    }
    if (time > END_AT) {
        bFinished = true;
    }
    Context::tickContents(time, dt);
}

void ContextTitleSequence::showCaptions() {
    TextLabel* maker = caption(0.0f, StringId::NORWICK, global->fontLarge, 3.0, 0.5, 0.5);
    maker->textFlags = CAPTION_FLAGS;
    addChild(maker);
    TextLabel* presents = caption(SUBTITLE_Y, StringId::PRESENTS, global->fontLarge, 3.0, 0.5, 0.5);
    // Both captions use the large font, so the second line is made smaller by scaling.
    presents->setScale(SUBTITLE_SCALE, SUBTITLE_SCALE, 1.0f);
    addChild(presents);
}

void ContextTitleSequence::showLogo() {
    auto* logo = new LogoItem;
    logo->setPosition(0.0f, LOGO_Y, 0.0f);
    logo->lifetime = 10.0;
    logo->fadeIn = 1.0;
    logo->fadeOut = 1.0;
    addChild(logo);
    const float bottom = static_cast<float>(RyxGraphics::FOV_HEIGHT) / 2.0f;
    // The height is halved because y is 0 in the middle of the view: for a height of 600 the line
    // would sit at 10 - 300 = -290.
    TextLabel* copyright = caption(COPYRIGHT_ABOVE_BOTTOM - bottom, StringId::COPYRIGHT,
                                   global->fontSmallOutline, 8.0, 1.0, 0.5);
    copyright->textFlags = COPYRIGHT_FLAGS;
    addChild(copyright);
}
