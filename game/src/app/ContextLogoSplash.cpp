/*
 * Sets up a black screen with one fading logo and leaves the rest to Context, which gets the
 * duration and the flags for closing and deletion.
 */
#include "app/ContextLogoSplash.h"

#include "app/Colours.h"
#include "app/FadingSprite.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"

namespace {
// Shorter than the screen's 3.5 s, so about a second of plain black follows the logo.
constexpr double LOGO_LIFETIME = 2.5;
constexpr double LOGO_FADE_IN = 0.25;
constexpr double LOGO_FADE_OUT = 0.5;
} // namespace

ContextLogoSplash::ContextLogoSplash() {
    duration = DURATION;
    bDeleteWhenFinished = true;
    bFinishOnAnyInput = true;
    bShowPointer = false;
    clearColour = COLOUR_OPAQUE_BLACK;
    auto* logo = new FadingSprite;
    logo->setSkin(FIND_RESOURCE(Skin, u"norwick:0"));
    logo->scaleMode = Renderable::SCALE_ASPECT_CORRECTED;
    logo->lifetime = LOGO_LIFETIME;
    logo->fadeIn = LOGO_FADE_IN;
    logo->fadeOut = LOGO_FADE_OUT;
    logo->update();
    addChild(logo);
}
