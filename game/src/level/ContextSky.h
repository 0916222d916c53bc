#pragma once
#include "level/ContextBlender.h"
#include "level/SkyPictureCache.h"

class Renderable;

// The back layer of a level: the sky picture on a camera that stays still while the game layer moves.
// It clears to dark blue while the level is edited, and to black while Right Shift is held and F9 goes
// down.
class ContextSky : public ContextBlender {
    RYX_DECLARE_CLASS()

  public:
    static constexpr uint32_t BLACK = 0xFF000000u;
    static constexpr uint32_t EDITING_BLUE = 0xFF000080u;
    static constexpr int RIGHT_SHIFT = 54;
    static constexpr int F9 = 67;

    ContextSky();

    void renderContents() override;

    // The layer's only child.
    Renderable* skySprite;
    SkyPictureCache pictureCache;

  private:
    bool hasOnlyTheSkySprite() const;
};
