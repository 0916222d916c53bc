#pragma once
#include "menus/NavigableItem.h"

#include <cstdint>

class LevelStats;

// The marker of one level on the world map: shown once the level is unlocked or finished, glinting and
// pulsing while it is the selected level, with the level's title above and its rating below.
class WorldMapMarker : public NavigableItem {
  public:
    static constexpr double GLINT_INTERVAL = 0.25;
    static constexpr int GLINT_COUNT = 5;
    static constexpr float GLINT_MIN_SPEED = 15.0f;
    static constexpr float GLINT_MAX_SPEED = 40.0f;
    static constexpr uint32_t GLINT_COLOUR = 0xFF0040FFu;
    static constexpr double GLINT_AGE_RATE = 2.0;
    static constexpr float RING_PULSE = 0.25f;
    static constexpr float RING_FREQUENCY = 8.0f;
    static constexpr float RATING_BELOW = 10.0f;
    static constexpr float TITLE_ABOVE = 10.0f;
    static constexpr uint32_t TITLE_COLOUR = 0xFF00FFFFu;
    static constexpr int RATING_TEXT_FLAGS = 5;
    static constexpr int TITLE_TEXT_FLAGS = 0x24;

    WorldMapMarker(int level, const V3& position);

    void tick(double time, double dt) override;
    void render() override;
    void getNavigationAnchor(V3& out, int index) override;

    // The selection ring's scale at t seconds of physical time.
    static float ringScale(double t);

    int32_t level;
    double glintTimer = 0;
    double glintInterval = GLINT_INTERVAL;

  private:
    const LevelStats& stats() const;
    bool isSelected() const;
    void emitGlints(double dt);
    void drawRing();
};
