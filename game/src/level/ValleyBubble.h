#pragma once
#include "render/Renderable.h"

#include <cstdint>
#include <string>

class NineSliceFrame;
class LevelStats;
class WorldMapMarker;

// The speech bubble of the world map: the statistics of a finished level in seven rows, with icons
// for full marks and new records. The frame grows from beside its marker towards the screen's centre,
// mirrored as needed; the texts are never mirrored.
class ValleyBubble : public Renderable {
  public:
    static constexpr int ROW_COUNT = 7;
    static constexpr float WIDTH = 250.0f;
    static constexpr float EXTRA_HEIGHT = 50.0f;
    static constexpr int ANCHOR_BOTTOM_LEFT = 1;
    static constexpr float MARKER_OFFSET_X = 18.0f;
    static constexpr float MARKER_OFFSET_Y = 10.0f;
    static constexpr float CENTRE_SHIFT_Y = 10.0f;
    static constexpr float LABEL_X = -100.0f;
    static constexpr float VALUE_RIGHT = 100.0f;
    static constexpr uint32_t TEXT_COLOUR = 0x80000000u;
    static constexpr uint32_t DIMMED_COLOUR = 0x40000000u;
    static constexpr int LABEL_TEXT_FLAGS = 0x12;
    static constexpr int VALUE_TEXT_FLAGS = 0x18;
    static constexpr int DEBUG_TEXT_FLAGS = 3;
    static constexpr float DEBUG_LINE_STEP = 10.0f;

    // One row as shown.
    struct Row {
        std::u16string label;
        std::u16string value;
        bool bDimmed;
        bool bFull;
        uint32_t iconColour;
        bool bRecord;
    };

    ValleyBubble();
    // Rebuilds the panel for the marker's level.
    void show(WorldMapMarker* marker);
    void render() override;

    // The seven rows of a level's record.
    static Row row(int k, const LevelStats& record);

    WorldMapMarker* marker = nullptr;
    NineSliceFrame* frame;

  private:
    void clearPanel();
    void placeFrame(const V3& at);
    void addRow(int k, float lineHeight);
    void centrePanel();
    void drawDebugLines();
};
