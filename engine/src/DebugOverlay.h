#pragma once
#include "FrameCounters.h"

#include <string>
#include <vector>

class Ryx;
class RyxInput;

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

    // Keeps this frame's statistics counters before the console's own drawing adds to them.
    void saveCounters(const Ryx& engine);
    // The text lines the engine's debugLevel selects, top to bottom.
    std::vector<std::u16string> textLines() const;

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
};
