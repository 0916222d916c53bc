#pragma once
#include "menus/ContextMenu.h"

#include <cstdint>
#include <string>
#include <vector>

class Checkbox;
class VideoMode;

// The advanced graphics page: video mode, frame-rate limit, full screen, letterbox (only in full
// screen), vertical sync, filtering and the frame-rate counter. The chosen mode is applied when the
// page is left, not when another screen covers it.
class ContextAdvancedOptions : public ContextMenu {
  public:
    static constexpr float CHECKBOX_COLUMN_X = 103.0f;
    static constexpr int32_t MAX_FPS_STEP = 5;

    ContextAdvancedOptions();

    void tickContents(double time, double dt) override;
    void onDeactivate(bool bFinal) override;

    std::vector<std::u16string> videoModeNames;
    int32_t videoModeIndex = 0;
    Checkbox* fullScreenCheckbox = nullptr;
    Checkbox* letterboxCheckbox = nullptr;

  private:
    void listVideoModes();
    void addWidgets();
    // The mode to switch to on leaving, or null to keep the current one: with no mode listed, or when
    // none matched the current mode and the choice was left alone.
    const VideoMode* chosenMode() const;

    bool bCurrentModeListed = false;
    int32_t initialVideoModeIndex = 0;
};
