/*
 * Builds the advanced graphics page over the live configuration and applies a chosen video mode
 * when the page closes for good. The constructor lists the modes first, because the mode spinner
 * takes its range and texts from that list. The widgets are given pointers to the settings and to
 * this object's own members, so there is no separate copy to write back. On the final
 * deactivation, chosenMode decides which mode, if any, goes to applyConfiguration.
 */
#include "menus/ContextAdvancedOptions.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/Checkbox.h"
#include "menus/ChoiceSpinner.h"
#include "menus/OptionScreenLayout.h"
#include "render/RyxGraphics.h"
#include "render/VideoMode.h"
#include "text/TextTable.h"

namespace {

// Two and a half rows up, in whole units.
int32_t firstRowY(int32_t rowHeight) {
    // The cast drops the fraction: a row height of 45 gives 112.5, so 112.
    return static_cast<int32_t>(static_cast<float>(rowHeight) * 2.5f);
}

} // namespace

ContextAdvancedOptions::ContextAdvancedOptions() {
    setUpOptionScreen(*this, StringId::ADVANCEDOPTIONS);
    listVideoModes();
    addWidgets();
    addBackButton(*this);
}

// With two modes of the current size the later one is chosen.
void ContextAdvancedOptions::listVideoModes() {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    if (!graphics) {
        return;
    }
    int32_t index = 0;
    for (const BasicLink* node = graphics->videoModes.firstChild; node; node = node->next, ++index) {
        const auto* mode = static_cast<const VideoMode*>(node);
        videoModeNames.push_back(mode->toString());
        if (mode->width == graphics->videoModeWidth && mode->height == graphics->videoModeHeight) {
            videoModeIndex = index;
            bCurrentModeListed = true;
        }
    }
    // Kept so that chosenMode can tell an untouched spinner from a choice. With modes listed but
    // none matching, both indices stay 0 and the spinner stands on a mode that is not the current
    // one.
    initialVideoModeIndex = videoModeIndex;
}

void ContextAdvancedOptions::addWidgets() {
    const TextTable& texts = *ryx->pLanguage;
    GameConfiguration& settings = global->configuration;
    const auto r = static_cast<float>(rowHeight);
    const auto y0 = static_cast<float>(firstRowY(rowHeight));
    // The sign can swap the two columns: a box at -x is left of the centre when horizontalSign is
    // 1 and right of it when it is -1.
    const float x = CHECKBOX_COLUMN_X * horizontalSign;
    // With no modes listed this is -1, and the range 0 to -1 holds no value.
    const auto lastMode = static_cast<int32_t>(videoModeNames.size()) - 1;
    addItem(new ChoiceSpinner(V3(0.0f, y0, 0.0f), &videoModeIndex, 0, lastMode, &videoModeNames,
                              texts.getText(StringId::VIDEOMODE), texts.getText(StringId::VIDEOMODEHINT)));
    const ValueRange& fps = GameConfiguration::MAX_FPS_RANGE;
    addItem(new Spinner(V3(0.0f, y0 - r, 0.0f), &settings.maxFps, fps.min, fps.max, MAX_FPS_STEP,
                        texts.getText(StringId::MAXIMUMFPS), texts.getText(StringId::MAXIMUMFPSHINT)));
    fullScreenCheckbox =
        new Checkbox(V3(-x, y0 - 2 * r, 0.0f), &settings.bFullScreen, texts.getText(StringId::FULLSCREEN),
                     texts.getText(StringId::FULLSCREENHINT));
    addItem(fullScreenCheckbox);
    letterboxCheckbox =
        new Checkbox(V3(x, y0 - 2 * r, 0.0f), &settings.bLetterbox, texts.getText(StringId::LETTERBOX),
                     texts.getText(StringId::LETTERBOXHINT));
    addItem(letterboxCheckbox);
    addItem(new Checkbox(V3(-x, y0 - 3 * r, 0.0f), &settings.bVSync, texts.getText(StringId::VSYNC),
                         texts.getText(StringId::VSYNCHINT)));
    addItem(new Checkbox(V3(-x, y0 - 4 * r, 0.0f), &settings.bBilinearFilter,
                         texts.getText(StringId::BILINEARFILTER),
                         texts.getText(StringId::BILINEARFILTERHINT)));
    addItem(new Checkbox(V3(-x, y0 - 5 * r, 0.0f), &settings.bShowFps, texts.getText(StringId::SHOWFPS),
                         texts.getText(StringId::SHOWFPSHINT)));
}

// Letterboxing can be changed only in full-screen mode.
void ContextAdvancedOptions::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    // Read again on each tick, so that toggling the full-screen box enables or disables this one
    // while the page stays open.
    letterboxCheckbox->bDisabled = !global->configuration.bFullScreen;
}

void ContextAdvancedOptions::onDeactivate(bool bFinal) {
    ContextMenu::onDeactivate(bFinal);
    if (!bFinal) {
        return;
    }
    const VideoMode* mode = chosenMode();
    // The call is made even when there is no mode to switch to, then with -1 for both sizes.
    global->applyConfiguration(mode ? mode->width : -1, mode ? mode->height : -1);
}

const VideoMode* ContextAdvancedOptions::chosenMode() const {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    // When no listed mode matched, index 0 is just the default, so leaving it alone must not count
    // as choosing the first mode. When one did match, an untouched spinner returns that mode.
    if (!graphics || (!bCurrentModeListed && videoModeIndex == initialVideoModeIndex)) {
        return nullptr;
    }
    int32_t index = 0;
    for (const BasicLink* node = graphics->videoModes.firstChild; node; node = node->next, ++index) {
        // Nodes are counted from 0 as in listVideoModes, so the index finds the right mode only
        // while the list keeps its order.
        if (index == videoModeIndex) {
            return static_cast<const VideoMode*>(node);
        }
    }
    return nullptr;
}
