#pragma once
#include <ryx/platform/D3DTypes.h>
#include <ryx/platform/D3DXMath.h>

#include <functional>
#include <vector>

namespace platform {
class Direct3DDevice;
}
class GameController;
class RyxBase;
class TerrainDeco;

// The screen rows that the level's ground overwrites in the coming frame: where a terrain strip with
// opaque texels at full alpha, its columns straight up, is drawn. What is drawn before the ground (the
// sky, the backdrop) need not shade them: it is drawn band by band through the device's scissor
// rectangle, above and below the covered rows of each band of screen columns. The rows kept are those
// surely covered, a margin inside the strips' edges, so the picture is the same.
class GroundCover {
  public:
    // Screen columns are measured in groups of this many pixels.
    static constexpr int COLUMN_PIXELS = 16;
    // Pixels kept clear of every edge of a strip.
    static constexpr int EDGE_MARGIN = 2;
    // Neighbouring columns whose covered rows end within this many pixels of each other share a band.
    static constexpr int BAND_TOLERANCE = 32;
    static constexpr size_t MAX_BANDS = 10;

    // Measures the cover of the level's strips under its game camera; nothing is covered when the
    // level has no game layer, camera or device.
    void measure(GameController& level);
    // Calls draw once per uncovered part of the screen with the scissor rectangle set to it, or once
    // as it is when nothing is covered. The scissor state is put back afterwards.
    void drawAround(const std::function<void()>& draw) const;
    // Draws as drawAround of the level the object is part of, or once as it is outside a level.
    static void drawAroundLevelGround(const RyxBase& object, const std::function<void()>& draw);

  private:
    // Rows [top, bottom) of back-buffer columns [left, right); nothing is covered when top >= bottom.
    struct Band {
        int left, right, top, bottom;
        bool isCovered() const { return top < bottom; }
    };
    // A strip column on the screen: its x and the rows between its two edges.
    struct EdgePoint {
        float x, top, bottom;
        bool bNearAbove;
    };

    void addStrip(const TerrainDeco& strip, const D3DXMATRIX& viewProjection, float viewLeft, float viewRight);
    bool projectStrip(const TerrainDeco& strip, const D3DXMATRIX& toClip, int first, int count,
                      std::vector<EdgePoint>& points) const;
    // The rows of [left, right] that the strip's points surely cover; false when the strip does not
    // span those columns whole.
    static bool coveredRows(const std::vector<EdgePoint>& points, float left, float right, float& top,
                            float& bottom);
    void mergeBands(int tolerance);
    void drawIn(platform::Direct3DDevice& device, int left, int top, int right, int bottom,
                const std::function<void()>& draw) const;

    D3DVIEWPORT9 viewport{};
    std::vector<Band> columns;
    std::vector<Band> bands;
};
