/*
 * Builds a screen with a single spinner bound to the arrow placement in the global configuration.
 */
#include "menus/ContextControlsTouch.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/ChoiceSpinner.h"
#include "menus/OptionScreenLayout.h"
#include "text/TextTable.h"

ContextControlsTouch::ContextControlsTouch() {
    setUpOptionScreen(*this, StringId::DEVICE_TOUCHSCREEN);
    const ValueRange& placement = GameConfiguration::ARROW_PLACEMENT_RANGE;
    // The text shown is entry IOS_ENUMARROWPLACEMENT0 plus the value, so those ids must follow the
    // order of the values.
    addItem(new ChoiceSpinner(V3(0.0f, 0.0f, 0.0f), &global->configuration.arrowPlacement, placement.min,
                              placement.max, StringId::IOS_ENUMARROWPLACEMENT0,
                              ryx->pLanguage->getText(StringId::IOS_ARROWPLACEMENT), u""));
    addBackButton(*this);
}
