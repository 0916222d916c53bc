/*
 * Builds a page of three check boxes, each bound straight to a flag in the global configuration. A
 * toggle changes the setting itself, so the page has no tick or closing step to copy values back.
 */
#include "menus/ContextGameplayOptions.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/Checkbox.h"
#include "menus/OptionScreenLayout.h"
#include "text/TextTable.h"

// Three check boxes in consecutive rows.
ContextGameplayOptions::ContextGameplayOptions() {
    setUpOptionScreen(*this, StringId::GAMEPLAY);
    const TextTable& texts = *ryx->pLanguage;
    // Must stay a reference: the check boxes keep pointers into it after the constructor returns.
    GameConfiguration& settings = global->configuration;
    const auto r = static_cast<float>(rowHeight);
    addItem(new Checkbox(V3(0.0f, r, 0.0f), &settings.bInGameHelp, texts.getText(StringId::TUTORIAL),
                         texts.getText(StringId::TUTORIALHINT)));
    addItem(new Checkbox(V3(0.0f, 0.0f, 0.0f), &settings.bInGameClock, texts.getText(StringId::SHOWCLOCK),
                         texts.getText(StringId::SHOWCLOCKHINT)));
    addItem(new Checkbox(V3(0.0f, -r, 0.0f), &settings.bAllowCheats, texts.getText(StringId::ALLOWCHEATS),
                         texts.getText(StringId::ALLOWCHEATSHINT)));
    addBackButton(*this);
}
