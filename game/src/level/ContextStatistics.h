#pragma once
#include "level/Overlay.h"

class LevelStats;

// The running level's statistics over the frozen level: one row per scored part with its count and
// points, the time against the par time, and the total. Built once when it opens.
class ContextStatistics : public Overlay {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float PANEL_WIDTH = 700.0f;
    static constexpr float PANEL_HEIGHT = 400.0f;
    static constexpr float TITLE_Y = 150.0f;
    static constexpr float LABEL_X = -300.0f;
    static constexpr float VALUE_X = 150.0f;
    static constexpr float POINTS_X = 300.0f;
    static constexpr float PROMPT_Y = -190.0f;
    static constexpr float RULER_SCALE_X = 2.34375f;
    static constexpr uint32_t FULL_MARKS_COLOUR = 0xFFCCFF00u;

    // Closed by either input code of the ALTFIRE binding or any tap.
    ContextStatistics();

    void renderContents() override;

    // Sends the build to the peers and builds the page here.
    void build();
    // The page from the level controller's run record, scored now.
    void local_build();
    // The page from a run record, scored now.
    void buildFrom(LevelStats& run);

  private:
    float addRow(float y, int labelId, const std::u16string& value, int points, bool bFull);
};
