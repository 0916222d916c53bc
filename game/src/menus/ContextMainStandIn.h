#pragma once
#include "menus/ContextMenu.h"

// Stands in for the main menu until the menus arrive (ContextExitPromotion under MyContextMain then
// replace it in MyGlobal::pushFirstContexts): the title picture, the game logo and the snow, the
// picture sharp while it is on top, the user data saved whenever it comes on top, and Escape asking
// whether to quit.
class ContextMainStandIn : public ContextMenu {
  public:
    static constexpr float LOGO_BELOW_TOP = 120.0f;
    static constexpr float LOGO_SCALE = 0.8f;

    ContextMainStandIn();
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bFinal) override;
};
