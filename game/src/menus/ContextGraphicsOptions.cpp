/*
 * Builds a page with a detail spinner and a button to the advanced page, then acts on both after
 * each base tick. The spinner is bound to the detail setting, and its click flag is the signal to
 * pass the new value on through applyDetail.
 */
#include "menus/ContextGraphicsOptions.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/ChoiceSpinner.h"
#include "menus/ContextAdvancedOptions.h"
#include "menus/MenuButton.h"
#include "menus/OptionScreenLayout.h"
#include "text/TextTable.h"

namespace {
constexpr float ADVANCED_BUTTON_INSET = 128.0f;
} // namespace

ContextGraphicsOptions::ContextGraphicsOptions() {
    setUpOptionScreen(*this, StringId::GRAPHICS);
    const TextTable& texts = *ryx->pLanguage;
    const ValueRange& detail = GameConfiguration::DETAIL_RANGE;
    detailSpinner = new ChoiceSpinner(V3(0.0f, 0.0f, 0.0f), &global->configuration.detail, detail.min,
                                      detail.max, StringId::ENUMDETAIL0, texts.getText(StringId::DETAIL),
                                      texts.getText(StringId::DETAILHINT));
    addItem(detailSpinner);
    // The button stands 128 units short of cornerX: a cornerX of 300 gives x = 172.
    advancedButton = new MenuButton(
        V3(static_cast<float>(cornerX) - ADVANCED_BUTTON_INSET, -static_cast<float>(cornerY), 0.0f),
        texts.getText(StringId::ADVANCEDOPTIONS), u"");
    addItem(advancedButton);
    addBackButton(*this);
}

void ContextGraphicsOptions::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    if (detailSpinner->bClicked) {
        // Cleared here so that one click on the spinner leads to one applyDetail call.
        detailSpinner->bClicked = false;
        global->applyDetail();
    }
    if (advancedButton->bClicked) {
        advancedButton->bClicked = false;
        global->contextManager->pushContext(new ContextAdvancedOptions);
    }
}
