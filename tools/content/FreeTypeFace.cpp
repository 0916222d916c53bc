/*
 * Wraps one FreeType library instance and one face behind a private struct, so that FreeType's
 * headers stay out of the class's header. The constructor opens and sizes the face, after which
 * render copies each glyph out of FreeType's memory.
 */
#include "FreeTypeFace.h"

#include "ContentError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

struct FreeTypeFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face goes first, because closing the library also frees its faces. The null checks serve
    // a constructor that throws halfway, when this struct is already owned and gets destroyed.
    ~Library() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

FreeTypeFace::FreeTypeFace(const std::string& path, int pixelSize)
    : library(std::make_unique<Library>()), filePath(path) {
    if (FT_Init_FreeType(&library->library) != 0) {
        throw ContentError("FreeType cannot start");
    }
    if (FT_New_Face(library->library, path.c_str(), 0, &library->face) != 0) {
        throw ContentError(path + ": not a font face FreeType can open");
    }
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(library->face, 0, FT_UInt(pixelSize)) != 0) {
        throw ContentError(path + ": cannot be sized to " + std::to_string(pixelSize) + " pixels");
    }
}

// Defined here because unique_ptr needs the complete Library type to delete it.
FreeTypeFace::~FreeTypeFace() = default;

bool FreeTypeFace::hasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(library->face, codePoint) != 0;
}

RenderedGlyph FreeTypeFace::render(char32_t codePoint) const {
    FT_Face face = library->face;
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        throw ContentError(filePath + ": cannot render U+" + std::to_string(uint32_t(codePoint)));
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    RenderedGlyph glyph;
    glyph.width = int32_t(bitmap.width);
    glyph.rows = int32_t(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    // The advance is in 64ths of a pixel, and adding 32 rounds it to the nearest: 620 (9.69
    // pixels) gives 652 >> 6 = 10.
    glyph.advance = int32_t((face->glyph->advance.x + 32) >> 6);
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows));
    for (int32_t y = 0; y < glyph.rows; ++y) {
        // Rows lie pitch bytes apart, which can be more than the width.
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        for (int32_t x = 0; x < glyph.width; ++x) {
            glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] = row[x];
        }
    }
    return glyph;
}
