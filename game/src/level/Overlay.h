#pragma once
#include "menus/ContextMenu.h"

#include <cstdint>

// A panel laid over the running level (hint, map, pause menu, statistics, how-to-play): a replicated
// menu screen that the level's root shows and, once the overlay asks for it, closes. Close requests
// are taken only on the role's network ticks and never in the overlay's first minOpenTime seconds.
class Overlay : public ContextMenu {
    RYX_DECLARE_CLASS()

  public:
    static constexpr double DEFAULT_MIN_OPEN_TIME = 0.1;
    static constexpr int ESCAPE_CODE = 1;

    // The first pointer contact counts as handled here, so the tap that closed it reaches no game object.
    ~Overlay() override;

    void tickContents(double time, double dt) override;

    bool bCloseRequested = false;
    double minOpenTime = DEFAULT_MIN_OPEN_TIME;
    int32_t closeKey1 = 0;
    int32_t closeKey2 = 0;
    bool bCloseOnTouch = false;
    bool bClosePending = false;

  protected:
    // Either input code of the FIRE binding went down this frame.
    static bool isFireHit();
    // The level controller's whole render, so the level shows behind the panel.
    static void renderLevelBehind();

  private:
    bool isCloseAsked() const;
    static bool isNetworkTick();
};
