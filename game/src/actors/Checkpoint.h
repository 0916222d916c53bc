#pragma once
#include "render/Renderable.h"
#include "world/VegetationBend.h"

#include <cstdint>

// A bending plant that swings aside as Santa walks through it; a save point (bSaveSnapshot) also
// becomes where he reappears after a death and shows a red flare. The level remembers the last save
// point touched, so the confirmation sounds only for a new one.
class Checkpoint : public VegetationBend {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float BEND_RANGE = 2.0f;
    static constexpr float FLARE_SCALE = 0.75f;
    static constexpr uint32_t FLARE_COLOUR = 0xa0ff0000;
    // Where the flare sits on the plant, in its skin.
    static constexpr float FLARE_X = 25.0f;

    Checkpoint();

    // VegetationBend's; outside edit mode, while in view, Santa's touch bends it and a save point
    // takes his respawn point.
    void tick(double time, double dt) override;
    // ZynObject's; a save point in view adds its flare.
    void renderObject() override;
    // VegetationBend's, then "bSaveSnapshot".
    void addPropertiesTo(PropertyContainer* list) override;

    Renderable flare;
    bool bSaveSnapshot = false;

  private:
    void onHeroThrough(Renderable& hero);
};
