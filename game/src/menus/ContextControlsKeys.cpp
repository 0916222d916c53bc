/*
 * Builds one screen of key-binding buttons from a table, for either the primary or the alternative
 * code of each action. Each button is given a pointer to its code inside the global configuration,
 * so the two kinds of screen share the binding records but edit different fields of them.
 */
#include "menus/ContextControlsKeys.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/KeyBindingButton.h"
#include "menus/OptionScreenLayout.h"
#include "text/TextTable.h"

#include <array>

namespace {

// One button: its row above the centre (negative below), its caption and the index of its binding.
struct BindingRow {
    int rows;
    int captionId;
    GameConfiguration::KeyBindingIndex binding;
};

// Rows of the menu's row height from the centre, top to bottom.
constexpr std::array<BindingRow, 6> BINDING_ROWS = {{
    {2, StringId::CONTROLSUP, GameConfiguration::UP},
    {1, StringId::CONTROLSLEFT, GameConfiguration::LEFT},
    {0, StringId::CONTROLSRIGHT, GameConfiguration::RIGHT},
    {-1, StringId::CONTROLSFIRE, GameConfiguration::FIRE},
    {-2, StringId::CONTROLSALTFIRE, GameConfiguration::ALTFIRE},
    {-3, StringId::CONTROLSMAP, GameConfiguration::MAP},
}};

} // namespace

ContextControlsKeys::ContextControlsKeys(Column column) {
    setUpOptionScreen(*this, column == PRIMARY ? StringId::CONTROLS0 : StringId::CONTROLS2);
    const TextTable& texts = *ryx->pLanguage;
    for (const BindingRow& row : BINDING_ROWS) {
        // Must be a reference, since the button is given the address of a field; a copy would die
        // at the end of this pass.
        KeyBinding& binding = global->configuration.keyBindings[row.binding];
        int32_t* slot = column == PRIMARY ? &binding.primary : &binding.alternative;
        // With a row height of 40, row -3 lands at y = -120.
        auto* button = new KeyBindingButton(V3(0.0f, static_cast<float>(row.rows * rowHeight), 0.0f), slot,
                                            texts.getText(row.captionId), u"");
        button->setWidth(BUTTON_WIDTH);
        addItem(button);
    }
    addBackButton(*this);
}
