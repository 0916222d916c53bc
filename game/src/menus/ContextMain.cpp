/*
 * Sets up the main menu and turns clicks on its buttons into new screens on the context stack. The
 * constructor builds the items and keeps pointers to those that are looked at later. Each tick
 * runs the base menu first and then takes the clicks. Coming on top sharpens the shared title
 * picture and saves the user data, and being covered blurs the picture again for the screens
 * above.
 */
#include "menus/ContextMain.h"

#include "app/ContextManager.h"
#include "app/ContextSnowLayer.h"
#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/StringIds.h"
#include "menus/ContextCreditsMenu.h"
#include "menus/ContextOptions.h"
#include "menus/CurrentPlayerItem.h"
#include "menus/LinkButton.h"
#include "menus/LogoItem.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "online/ContextHighscores.h"
#include "online/WebServiceAddress.h"
#include "render/RyxGraphics.h"

namespace {} // namespace

ContextMain::ContextMain() {
    bDeleteWhenFinished = true;
    bConfirmEscape = true;
    // Both hooks are borrowed: global keeps owning the picture and the snow, so they must outlive
    // this menu.
    pPreHook = global->titlePicture.get();
    pPostHook = global->snowLayer.get();
    const TextTable& texts = *ryx->pLanguage;

    auto* logo = new LogoItem;
    logo->setPosition(0.0f, RyxGraphics::FOV_HEIGHT / 2.0f - LOGO_BELOW_TOP, 0.0f);
    logo->setScale(LOGO_SCALE, LOGO_SCALE, 1.0f);
    // Added as a plain child, not through addItem, so key navigation does not stop at the logo.
    addChild(logo);
    addItem(new CurrentPlayerItem);

    startGameButton = addStackedButton(1, StringId::STARTGAME);
    highScoresButton = addStackedButton(2, StringId::HIGHSCORES);
    optionsButton = addStackedButton(3, StringId::OPTIONSDOTS);
    creditsButton = addStackedButton(4, StringId::CREDITS);

    // With the default grid cornerX is 385, so the corner buttons sit at x = 305 and x = -305,
    // both at y = -200, level with the fourth stacked button.
    const float cornerInsetX = static_cast<float>(cornerX) - CORNER_BUTTON_INSET;
    websiteButton = new LinkButton(V3(cornerInsetX, -static_cast<float>(cornerY), 0.0f),
                                   texts.getText(StringId::WEBSITE), texts.getText(StringId::WEBSITEHINT));
    websiteButton->setWidth(CORNER_BUTTON_WIDTH);
    websiteButton->url = WebServiceAddress::website();
    // Without an address the link stays visible in its place but disabled.
    websiteButton->bDisabled = websiteButton->url.empty();
    addItem(websiteButton);

    auto* quit = new MenuCloseButton(V3(-cornerInsetX, -static_cast<float>(cornerY), 0.0f),
                                     texts.getText(StringId::QUIT), u"");
    quit->setWidth(CORNER_BUTTON_WIDTH);
    addItem(quit);
}

MenuButton* ContextMain::addStackedButton(int row, int textId) {
    // Rows count downward from the middle of the view: row 1 is at y = -50 and row 4 at y = -200.
    auto* button = new MenuButton(V3(0.0f, -static_cast<float>(row * rowHeight), 0.0f),
                                  ryx->pLanguage->getText(textId), u"");
    addItem(button);
    return button;
}

void ContextMain::startGame() {}

void ContextMain::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    if (ryx->pRyxInput->isKeyHitWithModifiers(CRASH_KEY, RyxInput::MODIFIERS_CONTROL_ALT)) {
        RYX_ERROR_AS(u"ContextMain::tickContents", u"Crash requested.");
    }
    handleClicks();
}

void ContextMain::handleClicks() {
    // The checks are independent, not an else chain, so two clicks waiting in the same tick are
    // both acted on.
    if (takeClick(startGameButton)) {
        startGame();
    }
    if (takeClick(optionsButton)) {
        global->contextManager->pushContext(new ContextOptions);
    }
    if (takeClick(highScoresButton)) {
        global->contextManager->pushContext(new ContextHighscores);
    }
    if (takeClick(creditsButton)) {
        global->contextManager->pushContext(new ContextCreditsMenu);
    }
}

void ContextMain::onActivate(bool bFirst) {
    ContextMenu::onActivate(bFirst);
    global->titlePicture->bBlurred = false;
    global->saveUserData();
}

void ContextMain::onDeactivate(bool bFinal) {
    ContextMenu::onDeactivate(bFinal);
    global->titlePicture->bBlurred = true;
}
