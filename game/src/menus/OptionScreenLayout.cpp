/*
 * Gives a screen its deletion flag, background hook and title, and adds the BACK button in a
 * separate call. Both functions read the screen's corner values, so these must be set beforehand.
 */
#include "menus/OptionScreenLayout.h"

#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/ContextMenu.h"
#include "menus/MenuCloseButton.h"
#include "text/TextLabel.h"
#include "text/TextTable.h"

void setUpOptionScreen(ContextMenu& screen, int titleId) {
    screen.bDeleteWhenFinished = true;
    screen.pPreHook = global->titlePicture.get();
    screen.addChild(new TextLabel(0.0f, static_cast<float>(screen.cornerY), 0.0f,
                                  ryx->pLanguage->getText(titleId), global->fontLarge, OPTION_TITLE_COLOUR));
}

MenuCloseButton* addBackButton(ContextMenu& screen) {
    // With a cornerX of 400 the button goes to x = 80 - 400 = -320, measured from the centre.
    const V3 at(BACK_BUTTON_INSET - static_cast<float>(screen.cornerX), -static_cast<float>(screen.cornerY),
                0.0f);
    auto* back = new MenuCloseButton(at, ryx->pLanguage->getText(StringId::BACK), u"");
    back->setWidth(BACK_BUTTON_WIDTH);
    screen.addItem(back);
    return back;
}
