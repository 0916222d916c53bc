#pragma once
#include "core/FrameCounters.h"

#include <cstdint>
#include <string>
#include <vector>

class Console;
class FontGDI;
class Ryx;
class RyxInput;
struct RectF;

// The frame's debug display: statistics lines and graphs of the frame times and resident memory,
// selected by the bits of the engine's debugLevel and drawn over the console's view.
class DebugOverlay {
  public:
    static constexpr int LEVEL_FRAME_LINE = 1;
    static constexpr int LEVEL_DETAIL_LINES = 2;
    static constexpr int LEVEL_GRAPHS = 4;
    static constexpr int BUTTON_LINES = 4;
    static constexpr int JOYSTICK_LINES = 4;
    static constexpr int JOYSTICK_BUTTONS = 32;
    static constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFF;
    static constexpr uint32_t WORK_TIME_COLOUR = 0xFFFF0000;
    static constexpr uint32_t FRAME_PERIOD_COLOUR = 0x80FF0000;
    static constexpr uint32_t MEMORY_COLOUR = 0xFF00FF00;
    // Height of the memory graphs: the largest value shown reaches it.
    static constexpr float MEMORY_GRAPH_HEIGHT = 128.0f;

    // Keeps this frame's statistics counters before the console's own drawing adds to them.
    void saveCounters(const Ryx& engine);
    // The text lines the engine's debugLevel selects, top to bottom.
    std::vector<std::u16string> textLines() const;
    // The lines from the top left of the console's view down, then the graphs when selected.
    void draw(const Console& console, FontGDI& font) const;

    FrameCounters savedCounters;

  private:
    std::u16string frameLine() const;
    std::u16string clockLine() const;
    std::u16string timingLine() const;
    std::u16string countersLine() const;
    std::u16string residentLine() const;
    void addInputLines(std::vector<std::u16string>& lines, const RyxInput& input) const;
    std::u16string buttonLine(const RyxInput& input, int i) const;
    std::u16string joystickLine(const RyxInput& input, int j) const;
    // The last frames of the rings, oldest first, from the view's lower right corner leftwards: the work
    // time and the frame period in red, resident memory in green, then their labels.
    void drawGraphs(const RectF& view, FontGDI& font) const;
};
