/*
 * Lets the player pick a country and then declares the network configured. The list is given the
 * address of the configured country index, so Next has no value to copy: it sets the flag and
 * finishes the screen.
 */
#include "online/ContextNetConfig.h"

#include "app/Global.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "online/CountryList.h"
#include "online/OnlineScreen.h"

ContextNetConfig::ContextNetConfig() {
    setUpOnlineScreen(*this, StringId::NETCONFIGTITLE);
    countryList = new CountryList(V3(COUNTRY_LIST_X, 0.0f, 0.0f), &global->configuration.countryIndex,
                                  languageText(StringId::SELECTYOURCOUNTRY),
                                  languageText(StringId::SELECTYOURCOUNTRYHINT));
    addItem(countryList);
    nextButton = addCancelAndNext(*this);
}

void ContextNetConfig::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    if (nextButton->bClicked) {
        nextButton->bClicked = false;
        // Only Next sets this; cancelling leaves the flag as it was, and the upload action goes on
        // opening the wizard while it is false.
        global->configuration.bNetworkConfigured = true;
        bFinished = true;
    }
}
