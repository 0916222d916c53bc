/*
 * Stores a ground profile as two rows of heights over evenly spaced columns, answers height
 * queries by interpolating the top row and lets the editor reshape it. local_construct allocates
 * the arrays, lays one hull vertex per column and then shapes a valley. From there drags and
 * smoothing change heights through setHeights, which keeps normals, headings, total height and
 * hull in step. Code that indexes the arrays depends on isIndexed, or a similar check, having
 * passed first.
 */
#include "world/Terrain.h"

#include "core/Context.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/PropertyArray.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyRPC.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "render/VertexBuffer.h"
#include "util/MathUtils.h"
#include "world/Hull.h"
#include "world/HullVertex.h"
#include "world/RpcTerrainConstruct.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

BasicLink* createTerrain() {
    return new Terrain;
}

// The range that Control and S select: it takes in columns 0 to 999999 without needing the real
// count.
constexpr int SELECT_ALL_START = -1;
constexpr int SELECT_ALL_END = 999999;

// Both ends belong to the selection, and a start above the end holds no column.
bool inSelection(int column, int start, int end) {
    return start <= column && column <= end;
}

// Column counts up to this are exact as floats.
constexpr int EXACT_FLOAT_INTEGERS = 1 << 24;

// The left column of the pair around a fractional column position: the position truncated, raised to 0
// (a NaN too) and lowered to last, the second-to-last column (-1 for a single column).
int pairStart(float position, int last) {
    // With five columns last is 3: position 2.5 gives 2, and 4.0, the right end, gives 3, so the
    // pair still has a right column.
    const float lastColumn = static_cast<float>(last);
    if (last > EXACT_FLOAT_INTEGERS) [[unlikely]] {
        // lastColumn is last rounded: at or beyond it the pair is the last one.
        if (position >= lastColumn) {
            return last;
        }
        // lastColumn may have been rounded up, so a position below it can still truncate to more
        // than last; the min catches that.
        return position > 0.0f ? std::min(static_cast<int>(position), last) : 0;
    }
    // lastColumn is last exactly: clamped as a float, one truncation gives the pair without a branch.
    return static_cast<int>(std::min(position > 0.0f ? position : 0.0f, lastColumn));
}

} // namespace

RuntimeClass Terrain::classRecord(0x36040e15u, &ZynObject::classRecord, createTerrain);

Terrain::Terrain() {
    material = MATERIAL_SNOW;
    bHasInvXform = true;
}

Terrain::~Terrain() {
    freeArrays();
}

// Clearing the pointers allows a second call, as when the destructor follows local_construct, and
// keeps isIndexed false until new arrays are in place.
void Terrain::freeArrays() {
    for (int r = 0; r < ROWS; ++r) {
        delete[] heights[r];
        delete[] normals[r];
        delete[] headings[r];
        heights[r] = nullptr;
        normals[r] = nullptr;
        headings[r] = nullptr;
    }
}

void Terrain::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyInt(u"segments", Property::READ_ONLY, &segments));
    list->addChild(new PropertyInt(u"segmentWidth", Property::READ_ONLY, &segmentWidth));
    // All six array properties take the address of segments as their count, so the arrays must
    // always be as long as segments says.
    list->addChild(new PropertyArray<float>(u"heights[0]", 0, &heights[0], &segments));
    list->addChild(new PropertyArray<float>(u"heights[1]", 0, &heights[1], &segments));
    list->addChild(new PropertyArray<V3>(u"normals[0]", 0, &normals[0], &segments));
    list->addChild(new PropertyArray<V3>(u"normals[1]", 0, &normals[1], &segments));
    list->addChild(new PropertyArray<float>(u"headings[0]", 0, &headings[0], &segments));
    list->addChild(new PropertyArray<float>(u"headings[1]", 0, &headings[1], &segments));
    list->addChild(new PropertyFloat(u"totalWidth", 0, &totalWidth));
    list->addChild(new PropertyFloat(u"totalHeight", 0, &totalHeight));
    list->addChild(new PropertyRPC<RpcTerrainConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

bool Terrain::isIndexed() const {
    if (segments < 1) {
        return false;
    }
    for (int r = 0; r < ROWS; ++r) {
        if (!heights[r] || !normals[r] || !headings[r]) {
            return false;
        }
    }
    return true;
}

// Needs at least one column: with none the upper bound would be -1, below the lower bound, which
// std::clamp does not allow.
int Terrain::clampColumn(int column) const {
    return std::clamp(column, 0, segments - 1);
}

float Terrain::columnX(int column) const {
    // The product is taken in 64 bits because 100000 columns of width 30000 already make
    // 3000000000, more than an int holds.
    return static_cast<float>(static_cast<int64_t>(column) * segmentWidth) - totalWidth / 2;
}

V3 Terrain::getPoint(int row, int column) const {
    return {columnX(column), heights[row][clampColumn(column)], 0.0f};
}

void Terrain::construct(int32_t n, int32_t w) {
    RpcTerrainConstruct call(this, n, w);
    call.invoke();
}

// The caller must have checked pHull. The hull itself stays and is filled again by
// local_construct.
void Terrain::removeOutlinePoints() {
    pHull->segments.deleteChildren();
    pHull->vertices.deleteChildren();
    pHull->updateBoundingRadius();
}

void Terrain::local_construct(int32_t n, int32_t w) {
    EditorObject::local_construct();
    n = std::max(n, 1);
    w = std::max(w, 1);
    if (pHull) {
        removeOutlinePoints();
    }
    segments = n;
    segmentWidth = w;
    totalWidth = static_cast<float>(static_cast<int64_t>(n - 1) * w);
    freeArrays();
    for (int r = 0; r < ROWS; ++r) {
        heights[r] = new float[static_cast<size_t>(n)];
        normals[r] = new V3[static_cast<size_t>(n)];
        headings[r] = new float[static_cast<size_t>(n)];
    }
    for (int i = 0; i < n; ++i) {
        heights[TOP][i] = INITIAL_TOP;
        heights[BOTTOM][i] = 0.0f;
        normals[TOP][i] = {0.0f, 1.0f, 0.0f};
        normals[BOTTOM][i] = {0.0f, -1.0f, 0.0f};
        headings[TOP][i] = kHalfPi;
        headings[BOTTOM][i] = -kHalfPi;
    }
    // The hull needs its points before the valley loop, since setHeights moves an existing vertex
    // and never adds one.
    createHull();
    pHull->bEvenlySpaced = true;
    for (int i = 0; i < n; ++i) {
        const V3 p = getPoint(TOP, i);
        pHull->addHullPoint(p.x, p.y, p.z, true, u"Terrain::local_construct");
    }
    for (int i = 0; i < n; ++i) {
        // The cosine runs through one full turn: five columns get tops of 700, 400, 100, 400 and
        // 700. A single column takes t as 0, which avoids dividing by zero, and ends at 700.
        const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        setHeights(i, VALLEY_MIDDLE + VALLEY_DEPTH * std::cos(kTwoPi * t), KEEP);
    }
    raiseEdited();
}

void Terrain::setHeights(int column, float top, float bottom) {
    if (!isIndexed()) {
        return;
    }
    const int c = clampColumn(column);
    // KEEP is compared exactly, so -9999 cannot be set as a real height.
    if (top == KEEP) {
        top = heights[TOP][c];
    }
    if (bottom == KEEP) {
        bottom = heights[BOTTOM][c];
    }
    // The top wins: a top of 50 with a bottom of 80 stores 50 for both.
    if (bottom > top) {
        bottom = top;
    }
    heights[TOP][c] = top;
    heights[BOTTOM][c] = bottom;
    // A column's slope comes from its two neighbours, so a new height at c changes the normals of
    // c - 1 and c + 1. Column c itself depends on its own height only at an end, where the clamped
    // neighbour is c again.
    updateColumn(c - 1);
    updateColumn(c);
    updateColumn(c + 1);
    float highestTop = heights[TOP][0];
    float lowestBottom = heights[BOTTOM][0];
    for (int i = 1; i < segments; ++i) {
        highestTop = std::max(highestTop, heights[TOP][i]);
        lowestBottom = std::min(lowestBottom, heights[BOTTOM][i]);
    }
    // The height counts from local y 0, or from the lowest bottom if that is below 0: a top of 700
    // gives 700 over a bottom of 30 and 750 over one of -50.
    totalHeight = highestTop - std::min(0.0f, lowestBottom);
    if (pHull && c < pHull->countVertices()) {
        HullVertex* vertex = pHull->getVertex(c);
        vertex->vertex = getPoint(TOP, c);
        vertex->notifyLinks();
    }
}

void Terrain::updateColumn(int column) {
    if (!isIndexed()) {
        return;
    }
    const int i = clampColumn(column);
    // The slope is taken across two segments, from the left neighbour to the right one. With a
    // width of 10 and a rise of 20, d and span are both 20, the normal is about (-0.71, 0.71) and
    // the heading is a quarter of pi by either formula.
    const float span = 2.0f * static_cast<float>(segmentWidth);
    for (int r = 0; r < ROWS; ++r) {
        const float d = heights[r][clampColumn(i + 1)] - heights[r][clampColumn(i - 1)];
        normals[r][i] = V3{-d, span, 0.0f}.normalize();
        headings[r][i] =
            r == TOP ? std::atan2(d, span) : std::atan2(normals[r][i].y, normals[r][i].x) - kHalfPi;
    }
}

void Terrain::getHeightAt(float x, float* outY, float* outHeading) const {
    const float* top = heights[TOP];
    // Only the top row is read here, so only its arrays are tested, and the headings just when a
    // heading is asked for.
    if (segments < 1 || !top || (outHeading && !headings[TOP])) [[unlikely]] {
        if (outY) {
            *outY = position.y;
        }
        if (outHeading) {
            *outHeading = 0.0f;
        }
        return;
    }
    // The column pair around x: s from 0 to n - 2 (-1 for a single column, whose pair is column 0 twice).
    const float halfWidth = totalWidth / 2;
    // Five columns 10 apart are 40 wide. An x 5 right of the position gives t = 0.625 and a column
    // position of 2.5, so s is 2, the pair lies at 0 and 10, and f is 0.5.
    const float lx = x - position.x;
    float t = 0.0f;
    if (totalWidth != 0.0f) [[likely]] {
        t = (lx + halfWidth) / totalWidth;
    }
    const int s = pairStart(static_cast<float>(segments - 1) * t, segments - 2);
    // For a single column s is -1, so left and right both become 0 and the result is that column's
    // height whatever f is.
    const int left = std::max(s, 0);
    const int right = s + 1;
    const int64_t sx = static_cast<int64_t>(s) * segmentWidth;
    const float x0 = static_cast<float>(sx) - halfWidth;
    const float x1 = static_cast<float>(sx + segmentWidth) - halfWidth;
    float f = 0.0f;
    if (x1 != x0) [[likely]] {
        f = (lx - x0) / (x1 - x0);
    }
    // Beyond the ends f is held at 0 or 1, which continues the end height; the first comparison
    // also turns a NaN into 0.
    f = f > 0.0f ? f : 0.0f;
    f = f < 1.0f ? f : 1.0f;
    if (outY) [[likely]] {
        *outY = top[left] + (top[right] - top[left]) * f + position.y;
    }
    if (outHeading) [[unlikely]] {
        *outHeading = lerpAngleClamped(headings[TOP][left], headings[TOP][right], f);
    }
}

int Terrain::columnAtLocalX(float x) const {
    if (segments < 1) {
        return 0;
    }
    const float column =
        remapClamped(0.0f, static_cast<float>(segments - 1), -totalWidth / 2, totalWidth / 2, x);
    // Converting a NaN to int is undefined, so it becomes column 0. The truncation picks the
    // column on the left: 2.7 gives 2.
    return std::isnan(column) ? 0 : static_cast<int>(column);
}

int Terrain::columnAtWorldX(float x) {
    return columnAtLocalX(world2local({x, 0.0f, 0.0f}).x);
}

void Terrain::clearSelections() {
    // Start lies above end, so nothing is selected, and the min and max in shapeByDrag take over
    // the first range as it is: dragging over 3 to 5 gives exactly 3 to 5.
    topSelectionStart = bottomSelectionStart = EMPTY_SELECTION_START;
    topSelectionEnd = bottomSelectionEnd = EMPTY_SELECTION_END;
}

bool Terrain::handleEvent(Event& event) {
    if (event.type == Event::FOCUS_GAINED) {
        clearSelections();
    }
    RyxInput* input = ryx->pRyxInput.get();
    // shapeByDrag and smooth index the arrays without a check of their own, so a terrain without
    // columns must leave here.
    if (!input || !isIndexed()) {
        return ZynObject::handleEvent(event);
    }
    if (event.type == Event::POINTER_MOVED &&
        (input->isKeyDownWithModifiers(KEY_A, RyxInput::MODIFIERS_NONE) ||
         input->isKeyDownWithModifiers(KEY_Z, RyxInput::MODIFIERS_NONE) ||
         input->isKeyDownWithModifiers(KEY_D, RyxInput::MODIFIERS_NONE))) {
        shapeByDrag();
    } else if (event.type == Event::KEY && input->isKeyDownWithModifiers(KEY_D, RyxInput::MODIFIERS_SHIFT)) {
        clearSelections();
    } else if (event.type == Event::KEY && input->getKeyPressed() == KEY_S) {
        if (input->modifiers == RyxInput::MODIFIERS_CONTROL) {
            topSelectionStart = bottomSelectionStart = SELECT_ALL_START;
            topSelectionEnd = bottomSelectionEnd = SELECT_ALL_END;
        }
        // S smooths with any modifiers; Control only widens the selection to all columns first.
        smooth();
    }
    return ZynObject::handleEvent(event);
}

void Terrain::shapeByDrag() {
    RyxInput& input = *ryx->pRyxInput;
    const Context* context = findContext();
    const V3 p = world2local(context->previousMousePosition);
    const V3 q = world2local(context->mousePosition);
    int ca = columnAtLocalX(p.x);
    float ya = p.y;
    int cb = columnAtLocalX(q.x);
    float yb = q.y;
    // The heights are swapped along with the columns, so each end keeps its own height when the
    // drag goes left.
    if (ca > cb) {
        std::swap(ca, cb);
        std::swap(ya, yb);
    }
    const bool bTop = input.isKeyDown(KEY_A);
    const bool bBottom = input.isKeyDown(KEY_Z);
    const bool bSelect = input.isKeyDown(KEY_D);
    if (bTop || bSelect) {
        topSelectionStart = std::min(topSelectionStart, ca);
        topSelectionEnd = std::max(topSelectionEnd, cb);
    }
    if (bBottom || bSelect) {
        bottomSelectionStart = std::min(bottomSelectionStart, ca);
        bottomSelectionEnd = std::max(bottomSelectionEnd, cb);
    }
    for (int c = ca; c <= cb; ++c) {
        // Columns passed between two mouse positions are filled in by interpolation, so a fast
        // drag leaves no gaps: from 100 at column 2 to 200 at column 4, column 3 gets 150. Within
        // one column there is no range to interpolate over and ya is used.
        const float y = ca == cb ? ya
                                 : remapClamped(ya, yb, static_cast<float>(ca), static_cast<float>(cb),
                                                static_cast<float>(c));
        if (bTop) {
            setHeights(c, y, KEEP);
        }
        if (bBottom) {
            setHeights(c, KEEP, y);
        }
    }
    raiseEdited();
}

void Terrain::smooth() {
    // Works in place from left to right, so each column sees its left neighbour already smoothed:
    // tops 0, 100, 0, 100, 0 become 0, 0, 50, 25, 0. The end columns lack a neighbour and keep
    // their heights.
    for (int c = 1; c < segments - 1; ++c) {
        float top = heights[TOP][c];
        float bottom = heights[BOTTOM][c];
        if (inSelection(c, topSelectionStart, topSelectionEnd)) {
            top = (heights[TOP][c - 1] + heights[TOP][c + 1]) * 0.5f;
        }
        if (inSelection(c, bottomSelectionStart, bottomSelectionEnd)) {
            bottom = (heights[BOTTOM][c - 1] + heights[BOTTOM][c + 1]) * 0.5f;
        }
        setHeights(c, top, bottom);
    }
    // Each pass widens the selections by a column on both sides, so repeated smoothing spreads
    // into the surroundings.
    --topSelectionStart;
    ++topSelectionEnd;
    --bottomSelectionStart;
    ++bottomSelectionEnd;
    raiseEdited();
}

std::vector<Vertex> Terrain::buildRowVertices() const {
    std::vector<Vertex> strip;
    if (!isIndexed()) {
        return strip;
    }
    const auto n = static_cast<size_t>(segments);
    strip.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const auto column = static_cast<int>(i);
        const float x = columnX(column);
        strip[i] = {x, heights[TOP][column], 0.0f, COLOUR_TOP_ROW, 0.0f, 0.0f};
        // The bottom row is filled from the back: with three columns, column 2 lands at index 3
        // and column 0 at index 5, so the line turns down at the right end.
        strip[2 * n - 1 - i] = {x, heights[BOTTOM][column], 0.0f, COLOUR_BOTTOM_ROW, 0.0f, 0.0f};
    }
    return strip;
}

void Terrain::drawHandles() {
    Renderable sprite;
    sprite.pSkin = FIND_RESOURCE(Skin, u"editor_symbols:2");
    const int selections[ROWS][2] = {{topSelectionStart, topSelectionEnd},
                                     {bottomSelectionStart, bottomSelectionEnd}};
    for (int i = 0; i < segments; ++i) {
        for (int r = 0; r < ROWS; ++r) {
            // Handles are placed by position alone, whereas the lines in renderObject follow the
            // full transform.
            sprite.position = position + V3{columnX(i), heights[r][i], 0.0f};
            sprite.color =
                inSelection(i, selections[r][0], selections[r][1]) ? COLOUR_SELECTED : COLOUR_HANDLE;
            sprite.update();
            sprite.render();
        }
    }
    sprite.pSkin = nullptr;
}

void Terrain::renderObject() {
    ZynObject::renderObject();
    if (!isEditMode() || !isIndexed()) {
        return;
    }
    ContextEditor* editor = findGameController()->editor;
    if (editor->bCleanView) {
        return;
    }
    const std::vector<Vertex> strip = buildRowVertices();
    VertexBuffer lines(static_cast<int>(strip.size()));
    std::copy(strip.begin(), strip.end(), lines.vertexData.get());
    lines.upload();
    // The strip is in local coordinates, so the world transform has to be set before it is drawn.
    ryx->pRyxGraphics->dxDevice->setTransform(D3DTS_WORLD, xform);
    lines.draw(nullptr, LINE_STRIP, 0, static_cast<int>(strip.size()));
    if (editor->getEditedObject() == this) {
        drawHandles();
    }
}
