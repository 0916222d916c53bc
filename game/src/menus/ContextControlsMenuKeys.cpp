/*
 * Builds a read-only screen that shows one fixed key by name. A disabled item supplies the frame
 * and the caption, and a separate label at the same centre takes the key's name from the input
 * code names, so neither is tied to a configurable binding.
 */
#include "menus/ContextControlsMenuKeys.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/StringIds.h"
#include "menus/MenuItem.h"
#include "menus/OptionScreenLayout.h"
#include "text/TextFlags.h"
#include "text/TextLabel.h"
#include "text/TextTable.h"

namespace {
constexpr uint32_t KEY_NAME_COLOUR = 0xFFFFFFFFu;
// Centred both ways in the item's frame, as the key-binding buttons show their keys.
constexpr int KEY_NAME_FLAGS = TextFlags::CENTRE | TextFlags::CENTRE_ON_LINE;
} // namespace

ContextControlsMenuKeys::ContextControlsMenuKeys() {
    setUpOptionScreen(*this, StringId::DEVICE_KEYBOARD);
    const TextTable& texts = *ryx->pLanguage;
    auto* item = new MenuItem(V3(0.0f, 0.0f, 0.0f), texts.getText(StringId::CONTROLSINGAMEMENU), u"");
    // The hint goes into the disabled description because the item is disabled from the start and
    // nothing here enables it.
    item->disabledDescription = texts.getText(StringId::CONTROLSINGAMEMENUHINT);
    item->bDisabled = true;
    item->setWidth(ITEM_WIDTH);
    addChild(item);
    auto* keyName = new TextLabel(0.0f, 0.0f, 0.0f, ryx->pRyxInput->inputCodeNames[MENU_KEY_CODE],
                                  global->fontMedium, KEY_NAME_COLOUR);
    keyName->textFlags = KEY_NAME_FLAGS;
    addChild(keyName);
    addBackButton(*this);
}
