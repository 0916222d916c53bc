#pragma once
#include "menus/ContextMenu.h"

#include <cstdint>
#include <functional>
#include <string>

class GameConfiguration;
class MenuButton;

// The local high-score table: one row per level with the best run's player, points, time and rating;
// the row of the last improved level pulses green. "More options..." opens the table's actions.
class ContextHighscores : public ContextMenu {
  public:
    static constexpr uint32_t TOP_ROW_COLOUR = 0xFFFFFFFFu;
    static constexpr uint32_t BOTTOM_ROW_COLOUR = 0xFF00FFFFu;
    static constexpr uint32_t HIGHLIGHT_DARK = 0xFF80FF00u;
    static constexpr uint32_t HIGHLIGHT_LIGHT = 0xFFC0FF80u;
    static constexpr double HIGHLIGHT_PULSE_RATE = 16.0;
    static constexpr float FIRST_ROW_Y = 150.0f;
    static constexpr float ROW_STEP = 30.0f;
    static constexpr float LEVEL_X = -300.0f;
    static constexpr float NAME_X = -290.0f;
    static constexpr float POINTS_X = 100.0f;
    static constexpr float TIME_X = 200.0f;
    static constexpr float RATING_X = 300.0f;
    static constexpr int RIGHT_ALIGNED = 0x8;
    static constexpr int LEFT_ALIGNED_CACHED = 0x202;
    static constexpr const char16_t* NO_NAME = u"...";

    // One text of the table, as drawn.
    struct TableText {
        float x;
        float y;
        uint32_t colour;
        int flags;
        std::u16string text;
    };
    using TextSink = std::function<void(const TableText&)>;

    ContextHighscores();
    void tickContents(double time, double dt) override;
    void renderContents() override;

    // The table's texts, row by row, with the given highlighted row (-1 or anything outside 0..9: none).
    void drawTable(const GameConfiguration& configuration, int highlightedRow, const TextSink& sink) const;
    static uint32_t highlightColourAt(double time);

    uint32_t highlightColour = TOP_ROW_COLOUR;
    MenuButton* optionsButton = nullptr;
};
