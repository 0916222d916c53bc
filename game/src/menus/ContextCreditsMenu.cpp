/*
 * Sets up a timed screen that any input can close, with the version label in the lower right
 * corner and the scrolling credits as children. ContextCredits starts out without lines, so
 * buildCredits has to be called here.
 */
#include "menus/ContextCreditsMenu.h"

#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "menus/ContextCredits.h"
#include "render/RyxGraphics.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

namespace {
constexpr int HQ2X_DOUBLE = 2;
} // namespace

ContextCreditsMenu::ContextCreditsMenu() {
    duration = SHOWN_SECONDS;
    bDeleteWhenFinished = true;
    bFinishOnAnyInput = true;
    pPreHook = global->titlePicture.get();
    // The version text ends in 2x when hq2x is 2 and in 1x for any other value.
    const int scale = ryx->hq2x == HQ2X_DOUBLE ? HQ2X_DOUBLE : 1;
    auto* version =
        new TextLabel(RyxGraphics::FOV_WIDTH / 2.0f - 4.0f, 2.0f - RyxGraphics::FOV_HEIGHT / 2.0f, 0.0f,
                      formatString(u"%s %dx", getVersionString(), scale), global->fontSmall, 0xFFFFFFFFu);
    version->bShadow = false;
    version->textFlags = VERSION_TEXT_FLAGS;
    addChild(version);
    credits = new ContextCredits;
    credits->buildCredits();
    addChild(credits);
}
