/*
 * Shows the logo between the title picture and the snow, without any navigable items. The
 * activation pair keeps the shared picture sharp only while this screen is on top.
 */
#include "menus/ContextMainStandIn.h"

#include "app/ContextSnowLayer.h"
#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "menus/LogoItem.h"
#include "render/RyxGraphics.h"

ContextMainStandIn::ContextMainStandIn() {
    bDeleteWhenFinished = true;
    bConfirmEscape = true;
    pPreHook = global->titlePicture.get();
    // Hooks are borrowed from global, which keeps owning both.
    pPostHook = global->snowLayer.get();
    auto* logo = new LogoItem;
    logo->setPosition(0.0f, RyxGraphics::FOV_HEIGHT / 2.0f - LOGO_BELOW_TOP, 0.0f);
    logo->setScale(LOGO_SCALE, LOGO_SCALE, 1.0f);
    addChild(logo);
}

void ContextMainStandIn::onActivate(bool bFirst) {
    ContextMenu::onActivate(bFirst);
    global->titlePicture->bBlurred = false;
    global->saveUserData();
}

void ContextMainStandIn::onDeactivate(bool bFinal) {
    ContextMenu::onDeactivate(bFinal);
    global->titlePicture->bBlurred = true;
}
