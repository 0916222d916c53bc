#pragma once
#include "render/Renderable.h"

#include <cstdint>

class Texture;

// One bulb of a light cord, made by the cord on every copy of the level (neither saved nor
// replicated): a randomly chosen frame of "xmas_light_base" with the same frame of the lit or unlit
// light image over it, switching every quarter of a second, half a state behind the previous bulb.
class LightBulb : public Renderable {
  public:
    static constexpr uint32_t CYCLE_COLOURS[4] = {0xffff4000, 0xff80ff00, 0xff0080cc, 0xffcccc00};
    static constexpr double STATES_PER_SECOND = 4.0;
    static constexpr double STATE_LAG_PER_BULB = 0.5;

    // At a world point; a colour of 0 takes the four-colour cycle by index. Light images with fewer
    // frames than the base are a fatal error naming them.
    LightBulb(int32_t index, float x, float y, float z, uint32_t color);

    // Chooses the lit or unlit light image for the time.
    void tick(double time, double dt) override;
    // The base, then the light over it while the base is in view.
    void render() override;

    Renderable light;
    Texture* offTexture = nullptr;
    Texture* onTexture = nullptr;
    int32_t index = 0;
    int32_t frame = 0;
};
