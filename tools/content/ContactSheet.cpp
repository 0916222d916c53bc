/*
 * Lays out an archive's images in rows, left to right, and paints them on one bitmap. draw() works
 * in two passes: the first loads and places each tile, which settles the sheet's size, and the
 * second paints the tiles on the allocated sheet. drawTile() relies on the position and the label
 * space the first pass reserved.
 */
#include "ContactSheet.h"

#include "LabelPainter.h"

#include <algorithm>

namespace {

constexpr int32_t CHECKER_SIZE = 8;
// Frames smaller than this are outlined without their number.
constexpr int32_t NUMBERED_FRAME_WIDTH = 14;
constexpr int32_t NUMBERED_FRAME_HEIGHT = 11;

struct Tile {
    std::string name;
    Bitmap image;
    SkinInfo skins;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

void drawChecker(Bitmap& sheet, int32_t left, int32_t top, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The pattern starts at the tile's own corner: x 0 to 7 in the top row is dark, x 8 to
            // 15 light.
            const bool bDark = ((x / CHECKER_SIZE) + (y / CHECKER_SIZE)) % 2 == 0;
            if (sheet.contains(left + x, top + y)) {
                sheet.pixel(left + x, top + y) =
                    bDark ? ContactSheet::CHECKER_DARK : ContactSheet::CHECKER_LIGHT;
            }
        }
    }
}

void drawTile(Bitmap& sheet, const Tile& tile, const LabelPainter& labels) {
    labels.draw(sheet, tile.x, tile.y, tile.name, ContactSheet::NAME_COLOR);
    // The same label height plus 2 is part of tile.height in draw(); change both together or rows
    // will overlap.
    const int32_t top = tile.y + LabelPainter::LINE_HEIGHT + 2;
    drawChecker(sheet, tile.x, top, tile.image.width, tile.image.height);
    // Blended after the checkerboard so that it shows through, and before the outlines so that
    // they stay on top.
    sheet.blend(tile.image, tile.x, top);
    for (size_t i = 0; i < tile.skins.records.size(); ++i) {
        const SkinRecord& frame = tile.skins.records[i];
        sheet.outlineRect(tile.x + frame.left, top + frame.top, frame.width, frame.height,
                          ContactSheet::FRAME_COLOR);
        if (frame.width >= NUMBERED_FRAME_WIDTH && frame.height >= NUMBERED_FRAME_HEIGHT) {
            labels.draw(sheet, tile.x + frame.left + 2, top + frame.top + 1, std::to_string(i),
                        ContactSheet::INDEX_COLOR);
        }
    }
}

} // namespace

Bitmap ContactSheet::draw(const ArchiveReader& archive) {
    const LabelPainter labels;
    std::vector<Tile> tiles;
    int32_t x = MARGIN, y = MARGIN, rowHeight = 0, width = 0;
    for (const std::string& name : archive.names()) {
        if (!ArchiveReader::isImageName(name)) {
            continue;
        }
        Tile tile{name, archive.image(name), archive.skins(name)};
        tile.width = std::max(tile.image.width, labels.width(name));
        tile.height = tile.image.height + LabelPainter::LINE_HEIGHT + 2;
        // A tile must end by 1600 - 12 = 1588: at x 1000, a width of 600 starts a new row. The
        // first tile of a row is never moved, however wide, as a new row would not help it.
        if (x > MARGIN && x + tile.width > SHEET_WIDTH - MARGIN) {
            x = MARGIN;
            y += rowHeight + MARGIN;
            rowHeight = 0;
        }
        tile.x = x;
        tile.y = y;
        x += tile.width + MARGIN;
        rowHeight = std::max(rowHeight, tile.height);
        // x already includes the right margin here. A tile 2000 wide gives 12 + 2000 + 12 = 2024,
        // and the sheet grows to that.
        width = std::max(width, x);
        tiles.push_back(std::move(tile));
    }
    // Without tiles the rows take no height, so room is added for the one line of text.
    const int32_t footer = tiles.empty() ? LabelPainter::LINE_HEIGHT : 0;
    Bitmap sheet(std::max(width, SHEET_WIDTH), y + rowHeight + MARGIN + footer, BACKGROUND);
    if (tiles.empty()) {
        labels.draw(sheet, MARGIN, MARGIN, archive.path() + ": no images", NAME_COLOR);
    }
    for (const Tile& tile : tiles) {
        drawTile(sheet, tile, labels);
    }
    return sheet;
}
