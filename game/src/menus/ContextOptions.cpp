/*
 * Lists the option screens as a column of buttons and opens the one clicked on top of this screen.
 * The constructor places the buttons, and each tick runs the base menu before handling the clicks.
 * Changing the language is the exception: it opens nothing but stores a marker and requests a
 * restart.
 */
#include "menus/ContextOptions.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/RestartRequest.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/ContextControlsOptions.h"
#include "menus/ContextGameplayOptions.h"
#include "menus/ContextGraphicsOptions.h"
#include "menus/ContextHelp.h"
#include "menus/ContextSoundOptions.h"
#include "menus/MenuButton.h"
#include "menus/OptionScreenLayout.h"
#include "online/ContextNetworkWizard1.h"
#include "text/TextTable.h"

namespace {} // namespace

ContextOptions::ContextOptions() {
    setUpOptionScreen(*this, StringId::OPTIONS);
    const auto r = static_cast<float>(rowHeight);
    // With the default row height of 50 the column runs from y = 100 down to -100, or to -150 with
    // the language button, and Help sits at -200.
    gameplayButton = addButton(2 * r, StringId::GAMEPLAY);
    controlsButton = addButton(r, StringId::CONTROLS);
    graphicsButton = addButton(0.0f, StringId::GRAPHICS);
    soundButton = addButton(-r, StringId::SOUND);
    networkWizardButton = addButton(-2 * r, StringId::NETWORKWIZARD);
    // With a single fixed language no such button is made. handleClicks still passes the pointer
    // to takeClick, which has to accept that.
    if (ryx->singleLanguage < 0) {
        changeLanguageButton = addButton(-3 * r, StringId::CHANGELANGUAGE);
    }
    helpButton = addButton(-static_cast<float>(cornerY), StringId::HELP);
    helpButton->setWidth(HELP_BUTTON_WIDTH);
    addBackButton(*this);
}

MenuButton* ContextOptions::addButton(float y, int captionId) {
    auto* button = new MenuButton(V3(0.0f, y, 0.0f), ryx->pLanguage->getText(captionId), u"");
    addItem(button);
    return button;
}

void ContextOptions::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    handleClicks();
}

// In the order of the buttons, each acting at once.
void ContextOptions::handleClicks() {
    ContextManager& stack = *global->contextManager;
    if (takeClick(gameplayButton)) {
        stack.pushContext(new ContextGameplayOptions);
    }
    if (takeClick(controlsButton)) {
        stack.pushContext(new ContextControlsOptions);
    }
    if (takeClick(graphicsButton)) {
        stack.pushContext(new ContextGraphicsOptions);
    }
    if (takeClick(soundButton)) {
        stack.pushContext(new ContextSoundOptions);
    }
    if (takeClick(networkWizardButton)) {
        stack.pushContext(new ContextNetworkWizard1);
    }
    // The next start asks for the language.
    if (takeClick(changeLanguageButton)) {
        ryx->defaultLanguage = LANGUAGE_CHOSEN_AT_NEXT_START;
        // This only raises a flag, so the rest of the tick still runs.
        bRestartRequested = true;
    }
    if (takeClick(helpButton)) {
        stack.pushContext(new ContextHelp);
    }
}
