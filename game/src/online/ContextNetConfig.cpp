#include "online/ContextNetConfig.h"

#include "app/Global.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "online/CountryList.h"
#include "online/OnlineScreen.h"

ContextNetConfig::ContextNetConfig() {
    setUpOnlineScreen(*this, StringId::NETCONFIGTITLE);
    countryList = new CountryList(V3(COUNTRY_LIST_X, 0.0f, 0.0f), &global->configuration.countryIndex,
                                  languageText(StringId::SELECTYOURCOUNTRY),
                                  languageText(StringId::SELECTYOURCOUNTRYHINT));
    addItem(countryList);
    auto* cancel = new MenuCloseButton(V3(CLOSE_BUTTON_INSET - cornerX, -cornerY, 0.0f),
                                       languageText(StringId::CANCEL), u"");
    cancel->setWidth(CORNER_BUTTON_WIDTH);
    addItem(cancel);
    nextButton =
        new MenuButton(V3(cornerX - CLOSE_BUTTON_INSET, -cornerY, 0.0f), languageText(StringId::NEXT), u"");
    nextButton->setWidth(CORNER_BUTTON_WIDTH);
    addItem(nextButton);
}

void ContextNetConfig::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    if (nextButton->bClicked) {
        nextButton->bClicked = false;
        global->configuration.bNetworkConfigured = true;
        bFinished = true;
    }
}
