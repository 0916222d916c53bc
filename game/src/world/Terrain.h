#pragma once
#include "render/Vertex.h"
#include "world/ZynObject.h"

#include <cstdint>
#include <vector>

// The ground of a level: n evenly spaced columns (segments) w apart (segmentWidth), each with a top
// height (row 0, the walkable surface) and a bottom height (row 1, the lower edge of the ground body),
// in local y. Column i lies at local x_i = i * w - W / 2 with W = (n - 1) * w (totalWidth), so the
// strip is centred on the position. Per column and row a unit normal and a heading (slope angle) are
// kept; the bottom never lies above the top.
//
// The terrain's hull is its top row, one vertex per column (vertex i is column i), marked evenly
// spaced so the collision query takes segments by x. The terrain draws nothing in play (decoration
// strips show the ground); in the editor it draws both rows and is shaped with A, Z and D drags and
// S smoothing.
//
// A terrain without columns (a loaded one with segments < 1) is never indexed: its height is its
// position's y, its heading 0, and editing and drawing skip it.
class Terrain : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int ROWS = 2;
    static constexpr int TOP = 0;
    static constexpr int BOTTOM = 1;
    // A height argument of setHeights that keeps the current height.
    static constexpr float KEEP = -9999.0f;
    static constexpr float INITIAL_TOP = 256.0f;
    static constexpr float VALLEY_MIDDLE = 400.0f;
    static constexpr float VALLEY_DEPTH = 300.0f;
    static constexpr int EMPTY_SELECTION_START = 999999;
    static constexpr int EMPTY_SELECTION_END = -1;
    static constexpr int KEY_A = 30;
    static constexpr int KEY_Z = 44;
    static constexpr int KEY_D = 32;
    static constexpr int KEY_S = 31;
    static constexpr uint32_t COLOUR_TOP_ROW = 0xffffffff;
    static constexpr uint32_t COLOUR_BOTTOM_ROW = 0xff808080;
    static constexpr uint32_t COLOUR_SELECTED = 0xffff0000;
    static constexpr uint32_t COLOUR_HANDLE = 0xffffffff;
    static constexpr int LINE_STRIP = 2;

    // Material snow, the inverse transform kept, no columns.
    Terrain();
    ~Terrain() override;

    // Focus, the height drags and smoothing; then ZynObject's handling.
    bool handleEvent(Event& event) override;
    // ZynObject's; in edit mode both rows as lines and, when edited, the column handles.
    void renderObject() override;
    // ZynObject's, then "segments", "segmentWidth" (read-only), the six arrays, "totalWidth",
    // "totalHeight" and "construct" (its two arguments written as 0).
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated: builds n columns w apart as a valley 700 high at the ends and 100 in the middle,
    // with the hull along the top row. Counts below 1 are raised to 1; a second construct replaces
    // the outline's points.
    void construct(int32_t n, int32_t w);
    void local_construct(int32_t n, int32_t w);
    // Sets one column (clamped); KEEP keeps a height; the bottom is lowered to the top. Moves the
    // hull's vertex of the column and recomputes the neighbouring normals and the total height.
    void setHeights(int column, float top, float bottom);
    // Both rows' normal and heading of one column (clamped).
    void updateColumn(int column);
    // The local point of a row at a column; beyond the ends the spacing continues at the end height.
    V3 getPoint(int row, int column) const;
    // The top row's world height and heading at a world x, by position only (rotation and scale are
    // ignored). Either output may be null.
    void getHeightAt(float x, float* outY, float* outHeading) const;
    // The column at or left of a local (world) x, clamped to the columns.
    int columnAtLocalX(float x) const;
    int columnAtWorldX(float x);
    // The local x of a column: i * w (64-bit) less half the total width.
    float columnX(int column) const;
    // Columns exist and their arrays are allocated.
    bool isIndexed() const;
    // The vertices of the editor's line strip: the top row left to right, then the bottom row back.
    std::vector<Vertex> buildRowVertices() const;

    int32_t segments = 0;
    int32_t segmentWidth = 0;
    float* heights[ROWS] = {nullptr, nullptr};
    V3* normals[ROWS] = {nullptr, nullptr};
    float* headings[ROWS] = {nullptr, nullptr};
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    int32_t topSelectionStart = 0;
    int32_t topSelectionEnd = 0;
    int32_t bottomSelectionStart = 0;
    int32_t bottomSelectionEnd = 0;

  private:
    int clampColumn(int column) const;
    void freeArrays();
    void removeOutlinePoints();
    void clearSelections();
    void shapeByDrag();
    void smooth();
    void drawHandles();
};
