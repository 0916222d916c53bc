#pragma once
#include <cstdint>
#include <map>
#include <string>

// How one bitmap font (or symbol texture) is made, one statement a line ('#' starts a comment):
//   face FILE          the letters' face (a path, or relative to /usr/share/fonts/truetype/)
//   symbols FILE       the face of symbol cells and of characters the letters' face lacks
//   size PIXELS        the FreeType pixel size
//   capitals ROW       capital letters start this many pixels below the cell top
//   lowercase ROW      where lower-case letters must start (checked, within a pixel)
//   outline PIXELS     a dark outline this wide around every glyph
//   cells FIRST LAST   the symbols of the cells, in order (code page 1252, or code points with identity)
//   identity           cells are code points themselves, not code page symbols
//   pages COUNT        the number of page images the cells fill
//   cell SYMBOL U+XXXX | blank WIDTH | bar WIDTH   one cell drawn from the symbols face, left empty, or a
//                      caret: a bar from the capitals' row to the baseline with a column of space after it
class FontRecipe {
  public:
    struct CellOverride {
        char32_t codePoint = 0;
        // Width of an empty cell; 0 for a drawn one.
        int32_t blankWidth = 0;
        // Width of a caret bar; 0 for none.
        int32_t barWidth = 0;
    };

    static constexpr const char* SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype/";

    // Throws ContentError naming the file and line of a fault.
    static FontRecipe parse(const std::string& text, const std::string& fileName);
    static FontRecipe readFile(const std::string& path);

    std::string face;
    std::string symbolFace;
    int pixelSize = 0;
    int capitalsRow = 0;
    // Negative: not checked.
    int lowercaseRow = -1;
    int outline = 0;
    int firstCell = 0;
    int lastCell = 255;
    bool bIdentity = false;
    int pages = 1;
    std::map<int, CellOverride> overrides;
};
