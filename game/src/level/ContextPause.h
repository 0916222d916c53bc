#pragma once
#include "level/Overlay.h"

class MenuButton;

// The in-level menu: resume, restart, end the level, options. Restart and end only write the role's
// result code, which ends the level runner.
class ContextPause : public Overlay {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float PANEL_SIZE = 384.0f;
    static constexpr int32_t RESULT_QUIT = 1;
    static constexpr int32_t RESULT_RESTART = 6;

    ContextPause();

    void tickContents(double time, double dt) override;
    // The level, the menu, then the stack's pointer over it.
    void renderContents() override;

    MenuButton* resumeButton;
    MenuButton* restartButton;
    MenuButton* quitButton;
    MenuButton* optionsButton;

  private:
    MenuButton* addButton(float y, int caption, int description);
    static void setResultCode(int32_t code);
};
