/*
 * Builds a help page from a title, two link buttons and a back button, with the title picture as
 * its pre-hook. The constructor does all the work: each link button is given its own address, so
 * the page has no tick code to watch for clicks.
 */
#include "menus/ContextHelp.h"

#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/GameInfo.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/LinkButton.h"
#include "menus/MenuCloseButton.h"
#include "online/WebServiceAddress.h"
#include "text/TextLabel.h"

ContextHelp::ContextHelp() {
    bDeleteWhenFinished = true;
    pPreHook = global->titlePicture.get();
    const TextTable& texts = *ryx->pLanguage;
    const auto r = static_cast<float>(rowHeight);
    addChild(new TextLabel(0.0f, static_cast<float>(cornerY), 0.0f, texts.getText(StringId::HELPTITLE),
                           global->fontLarge, 0xFFFFFFFFu));

    documentationButton = new LinkButton(V3(0.0f, r, 0.0f), texts.getText(StringId::DOCUMENTATION),
                                         texts.getText(StringId::DOCUMENTATIONHINT));
    // The folder and the file name are joined as they are, so one of them has to supply the
    // separator.
    documentationButton->url = getGameProgramFolder() + DOCUMENTATION_FILE;
    addItem(documentationButton);

    onlineHelpButton = new LinkButton(V3(0.0f, 0.0f, 0.0f), texts.getText(StringId::ONLINEHELP),
                                      texts.getText(StringId::ONLINEHELPHINT));
    onlineHelpButton->url = WebServiceAddress::page(WebServiceAddress::ONLINE_HELP_PAGE);
    // An empty address would leave the button with nothing to open, so it is disabled in that
    // case.
    onlineHelpButton->bDisabled = onlineHelpButton->url.empty();
    addItem(onlineHelpButton);

    auto* back =
        new MenuCloseButton(V3(80.0f - static_cast<float>(cornerX), -static_cast<float>(cornerY), 0.0f),
                            texts.getText(StringId::BACK), u"");
    back->setWidth(BACK_WIDTH);
    addChild(back);
}
