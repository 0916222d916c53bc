#pragma once
#include "world/ZynObject.h"

#include <cstdint>

// A bonus item floating up and down at its rest point (only near the view). Santa touching it picks
// it up: its points and an item for the level, its value rising in its colour, sparkles, a pick-up
// sound pitched by kind, and it goes. In the editor 1 and 2 step its kind.
class Sweet : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int KIND_COUNT = 10;
    static constexpr float COLLISION_SENSITIVITY = 0.75f;
    static constexpr float BOB_HEIGHT = 4.0f;
    static constexpr float BOB_WAVELENGTH = 64.0f;
    static constexpr float BOB_RATE = 4.0f;
    static constexpr int GLINT_COUNT = 5;
    static constexpr float GLINT_MIN_SPEED = 15.0f;
    static constexpr float GLINT_MAX_SPEED = 40.0f;
    static constexpr double GLINT_AGE_RATE = 2.0;
    static constexpr float VALUE_RISE = 64.0f;
    static constexpr double VALUE_DURATION = 0.75;
    // Kind 4 plays the pick-up sound at its own pitch.
    static constexpr int UNPITCHED_KIND = 4;
    static constexpr int KEY_1 = 2;
    static constexpr int KEY_2 = 3;

    Sweet();

    // ZynObject's; outside edit mode and near the view it bobs about refPosition.
    void tick(double time, double dt) override;
    // Kind 2 up, 1 down; else ZynObject's.
    bool handleEvent(Event& event) override;
    // ZynObject's, sweetList as the level list, then the saved kind.
    void netPostReplicate() override;
    // Update, then the position becomes the rest point.
    void editorChanged() override;
    // ZynObject's, then "refPosition" and "type".
    void addPropertiesTo(PropertyContainer* list) override;

    // The kind clamped to the frames of "sweets" (at most ten), its frame, points and colour.
    void setType(int kind);
    // Santa takes it.
    void pickup();
    // The number of kinds that "sweets" has frames for: up to ten.
    static int kindCount();

    int32_t type = 0;
    int32_t points = 0;
    uint32_t colour = 0xffffffff;
    V3 refPosition;
};
