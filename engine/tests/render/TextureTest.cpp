/*
 * Checks how textures choose their device size, load their pixels and give them up again. A
 * texture has a real size, that of the device texture, and a nominal size in which its users
 * measure; hq2x and scaleFactor set the two apart. Images too large for the device are either
 * halved or split into pieces linked under pPieces, and their frames then become tiled meshes. The
 * first tests and TextureFileTest look at sizes and frames without a device, while
 * TextureDeviceTest binds textures and reads their texels back.
 */
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "render/TiledTextureMesh.h"
#include "support/FatalErrorCapture.h"
#include "support/GraphicsTestSupport.h"
#include "support/ImageTestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct SizeCase {
    int hq2x;
    int flags;
    int requestedWidth;
    int requestedHeight;
    int realWidth;
    int realHeight;
};

// Each side is rounded up to a multiple of 256 and then capped at 256 * hq2x, or at 512 * hq2x
// with FLAG_ALLOW_512. At hq2x 2 with the flag, 600 becomes 768, while 2000 would become 2048 and
// is cut to 1024.
TEST(Texture, DeviceSizeRoundsUpToTheSimulatedLimitAndIsCapped) {
    HeadlessRyx engine;
    const SizeCase cases[] = {
        {1, 0, 100, 300, 256, 256}, {1, Texture::FLAG_ALLOW_512, 100, 300, 256, 512},
        {1, 0, 256, 256, 256, 256}, {1, 0, 257, 1, 256, 256},
        {2, 0, 100, 300, 256, 512}, {2, Texture::FLAG_ALLOW_512, 600, 2000, 768, 1024},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.requestedWidth << "x" << c.requestedHeight << " hq2x " << c.hq2x);
        engine->hq2x = c.hq2x;
        Texture texture(1, 1, 0);
        texture.createEmptyTexture(c.requestedWidth, c.requestedHeight, c.flags, true);
        EXPECT_EQ(texture.realWidth, c.realWidth);
        EXPECT_EQ(texture.realHeight, c.realHeight);
        // The nominal width leaves out the hq2x enlargement: 768 real texels at hq2x 2 count as
        // 384.
        EXPECT_EQ(texture.width, c.realWidth / c.hq2x);
        EXPECT_EQ(texture.dxTexture, nullptr);
    }
}

TEST(Texture, UVRectIsMeasuredAgainstTheNominalSize) {
    HeadlessRyx engine;
    engine->hq2x = 1;
    Texture texture(128, 128, 0);
    // The nominal size is set by hand so that it differs from the multiples of 256 used for device
    // sizes. 64 / 128 gives 0.5 and 32 / 128 gives 0.25; measured against 256 they would be half
    // that. The result is ordered left, top, bottom, right, like PixelRect.
    texture.width = 128;
    texture.height = 128;
    const auto uv = texture.getUVRect(0, 0, 64, 32);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
    EXPECT_FLOAT_EQ(uv[2], 0.25f);
    EXPECT_FLOAT_EQ(uv[3], 0.5f);
}

TEST(Texture, SizeLargerThanTheDeviceTextureIsFatal) {
    HeadlessRyx engine;
    // createEmptyTexture caps a size quietly, but this constructor insists that the request fits.
    // Without FLAG_ALLOW_512 the cap lies below 600.
    const std::string text = wideToUtf8(fatalTextOf([] { Texture texture(600, 10, 0); }));
    EXPECT_NE(text.find("Statement: realWidth >= requestedWidth"), std::string::npos);
}

TEST(Texture, BindLoadsOnFirstUseCountsOncePerFrameAndLosingTheDeviceFreesIt) {
    GraphicsTestEngine test(windowedConfig(200));
    test.engine->hq2x = 1;
    // deviceBytes is static and may already count other textures, so only the difference from here
    // is checked.
    const int64_t bytesBefore = Texture::deviceBytes;
    Texture texture(64, 32, 0);
    EXPECT_EQ(texture.dxTexture, nullptr);
    test.engine->frameCounter = 1;
    test.engine->stats.texturesUsed = 0;
    test.engine->stats.texturePixelsUsed = 0;
    // Ten binds within one frame count as one texture used. The pixel count and the bytes follow
    // the device size of 256 by 256, not the 64 by 32 asked for, at four bytes a texel.
    for (int i = 0; i < 10; ++i) {
        texture.bind();
    }
    ASSERT_NE(texture.dxTexture, nullptr);
    EXPECT_EQ(test.engine->stats.texturesUsed, 1);
    EXPECT_EQ(test.engine->stats.texturePixelsUsed, 256 * 256);
    EXPECT_EQ(Texture::deviceBytes - bytesBefore, 256 * 256 * 4);

    // Pausing keeps the device texture; only the change to MODE_FROZEN frees it and takes its
    // bytes off the total.
    texture.onRYXmodeChange(MODE_OK, MODE_PAUSED);
    EXPECT_NE(texture.dxTexture, nullptr);
    texture.onRYXmodeChange(MODE_PAUSED, MODE_FROZEN);
    EXPECT_EQ(texture.dxTexture, nullptr);
    EXPECT_EQ(Texture::deviceBytes, bytesBefore);

    // A new frame number makes the next bind count again, and the bind also brings the freed
    // texture back. The statistics were not reset, hence 2.
    test.engine->frameCounter = 2;
    texture.bind();
    EXPECT_NE(texture.dxTexture, nullptr);
    EXPECT_EQ(test.engine->stats.texturesUsed, 2);
    // A purge spares a texture bound in the current frame. By frame 4 it has gone unused long
    // enough to be freed.
    texture.onPurge();
    EXPECT_NE(texture.dxTexture, nullptr);
    test.engine->frameCounter = 4;
    texture.onPurge();
    EXPECT_EQ(texture.dxTexture, nullptr);
}

// Image files in a temporary folder, read from the disk; textures load on first use.
class TextureFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Delayed loading keeps the constructor from making a device texture, so the tests can
        // look at the sizes alone. At hq2x 1 the device limit is 256, or 512 with the flag.
        engine->hq2x = 1;
        engine->bEnableDelayedLoad = true;
        engine->pFileManager->bUseWad = false;
    }

    // An image of that size whose pixel (x, y) is texel(x, y).
    std::u16string writeImage(const std::string& name, int width, int height,
                              const std::function<UColor(int, int)>& texel) const {
        std::vector<UColor> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(texel(x, y));
            }
        }
        writeFileBytes(folder.file(name), TgaFile{width, height, pixels}.bytes());
        return folder.wideFile(name);
    }
    std::u16string writePlainImage(const std::string& name, int width, int height) const {
        return writeImage(name, width, height, [](int, int) { return 0xFF808080u; });
    }

    // The folder is declared before the engine because the engine's log path comes from it.
    // Members are destroyed in reverse order, so the folder also outlives the engine.
    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
};

// An image file with its flags, and the sizes expected of its texture. The nominal size is the
// real size times scaleFactor, and pieces is 0 where the image is not split.
struct FileSizeCase {
    int width;
    int height;
    int flags;
    int realWidth;
    int realHeight;
    int scaleFactor;
    int nominalWidth;
    int nominalHeight;
    size_t pieces;
};

// With FLAG_HALVE_TO_FIT a height of 300 becomes 150, which fits into 256; scaleFactor 2 then
// makes the nominal size 512. With FLAG_ALLOW_512 as well, 300 fits without halving. With neither
// flag the image is split, and a single column over 256 is enough for a second piece.
TEST_F(TextureFileTest, LargeImagesAreHalvedOrSplitToFitTheDeviceSize) {
    const FileSizeCase cases[] = {
        {100, 300, Texture::FLAG_HALVE_TO_FIT, 256, 256, 2, 512, 512, 0},
        {100, 300, Texture::FLAG_HALVE_TO_FIT | Texture::FLAG_ALLOW_512, 256, 512, 1, 256, 512, 0},
        {256, 256, 0, 256, 256, 1, 256, 256, 0},
        {257, 256, Texture::FLAG_HALVE_TO_FIT, 256, 256, 2, 512, 512, 0},
        {257, 256, 0, 256, 256, 1, 256, 256, 2},
        {100, 300, 0, 256, 256, 1, 256, 256, 2},
    };
    for (const FileSizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " flags " << c.flags);
        Texture texture(c.flags, writePlainImage("image.tga", c.width, c.height));
        EXPECT_EQ(texture.realWidth, c.realWidth);
        EXPECT_EQ(texture.realHeight, c.realHeight);
        EXPECT_EQ(texture.scaleFactor, c.scaleFactor);
        EXPECT_EQ(texture.width, c.nominalWidth);
        EXPECT_EQ(texture.height, c.nominalHeight);
        size_t pieces = 0;
        for (BasicLink* piece = texture.pPieces->firstChild; piece; piece = piece->next) {
            ++pieces;
        }
        EXPECT_EQ(pieces, c.pieces);
        // Without an ini the image is one frame, which keeps the size of the image whether it was
        // halved, split or neither.
        ASSERT_EQ(texture.skins.size(), 1u);
        EXPECT_FLOAT_EQ(texture.skins[0]->width, float(c.width));
        EXPECT_FLOAT_EQ(texture.skins[0]->height, float(c.height));
        EXPECT_EQ(texture.dxTexture, nullptr);
    }
}

TEST_F(TextureFileTest, SplitFramesBecomeTiledMeshesOverNamedPieces) {
    const std::u16string name = writePlainImage("wide.tga", 600, 200);
    // The frame covers columns 250 to 259 and so crosses the seam at 254, which makes it a mesh of
    // two quads.
    writeFileBytes(folder.file("wide.tga.ini"), bytesOf("[Skin 0]\nleft=250\ntop=0\nwidth=10\nheight=100\n"));
    Texture texture(0, name);
    std::vector<std::u16string> names;
    for (BasicLink* piece = texture.pPieces->firstChild; piece; piece = piece->next) {
        names.push_back(static_cast<Texture*>(piece)->name);
    }
    // Pieces start 254 columns apart, not 256, because one texel on each side is kept for a
    // border. The image's height fits, so there is only one row of pieces.
    EXPECT_EQ(names, (std::vector<std::u16string>{name + u"@(0,0)", name + u"@(254,0)", name + u"@(508,0)"}));
    ASSERT_EQ(texture.skins.size(), 1u);
    auto* mesh = dynamic_cast<TiledTextureMesh*>(texture.skins[0]);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->count, 2);
    // Image columns 250 to 253 lie in the first piece, moved right by its border: 251 up to but
    // not including 255. Columns 254 to 259 are texels 1 to 6 of the second piece. That is 4 + 6 =
    // 10 columns, the width of the frame. The rows have no such offset.
    EXPECT_EQ(mesh->quads[0]->sourceRect, (PixelRect{251, 0, 100, 255}));
    EXPECT_EQ(mesh->quads[1]->sourceRect, (PixelRect{1, 0, 100, 7}));
    EXPECT_FLOAT_EQ(mesh->width, 10.0f);
    EXPECT_FLOAT_EQ(mesh->height, 100.0f);
}

TEST_F(TextureFileTest, ForcedAlphaOverridesAnImageWithout) {
    writeFileBytes(folder.file("sky.bmp"), BmpFile{8, 8, std::vector<UColor>(64)}.bytes());
    // The BMP brings no alpha of its own, so only the flag can turn bHasAlpha on.
    EXPECT_FALSE(Texture(0, folder.wideFile("sky.bmp")).bHasAlpha);
    EXPECT_TRUE(Texture(Texture::FLAG_FORCE_ALPHA, folder.wideFile("sky.bmp")).bHasAlpha);
}

TEST_F(TextureFileTest, MisuseAndMissingFilesAreFatal) {
    // A height of 300 is over the limit, so this texture has scaleFactor 2. Copying pixels into it
    // is refused, because image and device texels no longer match one to one.
    Texture halved(Texture::FLAG_HALVE_TO_FIT, writePlainImage("tall.tga", 4, 300));
    MemoryImageFile image(4, 4);
    const PixelRect rect{0, 0, 4, 4};
    EXPECT_NE(wideToUtf8(fatalTextOf([&] { halved.copyImageData(&image, &rect, nullptr); }))
                  .find("Statement: scaleFactor == 1"),
              std::string::npos);
    Texture empty(8, 8, 0);
    // In the order left, top, bottom, right this rectangle ends at column 5 of an image four wide.
    const PixelRect beyond{0, 0, 4, 5};
    EXPECT_NE(wideToUtf8(fatalTextOf([&] { empty.copyImageData(&image, &beyond, nullptr); })).find("Statement:"),
              std::string::npos);
    // This texture was made without FLAG_KEEP_SOURCE, so it has no source data to hand out.
    EXPECT_NE(wideToUtf8(fatalTextOf([&] { empty.getSavedSourceData(); })).find("pSavedSourceData != NULL"),
              std::string::npos);
    EXPECT_NE(fatalTextOf([&] { Texture missing(0, folder.wideFile("missing.tga")); }), u"<no fatal error>");
}

TEST_F(TextureFileTest, KeptSourceDataIsAvailableForPixelAccess) {
    const std::u16string name = writeImage("font.tga", 4, 2, [](int x, int y) { return 0xFF000000u | (y * 4 + x); });
    Texture texture(Texture::FLAG_KEEP_SOURCE, name);
    MemoryImageFile* source = texture.getSavedSourceData();
    ASSERT_NE(source, nullptr);
    // The texel function numbers the pixels row by row, four to a row, so (3, 1) is 1 * 4 + 3 = 7.
    EXPECT_EQ(source->pixel(3, 1), 0xFF000007u);
    Texture empty(8, 8, Texture::FLAG_KEEP_SOURCE);
    // For a texture made without a file the kept image has the device width of 256, not the 8
    // asked for.
    EXPECT_EQ(empty.getSavedSourceData()->width, 256);
}

// Texel (x, y) of a loaded texture.
UColor texelOf(Texture& texture, int x, int y) {
    D3DLOCKED_RECT locked;
    texture.dxTexture->lockRect(0, locked, nullptr, D3DLOCK_READONLY);
    // Pitch is in bytes and may be more than the width of a row, so the row is found with a byte
    // pointer before x counts in texels.
    const UColor texel =
        reinterpret_cast<const UColor*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch)[x];
    texture.dxTexture->unlockRect(0);
    return texel;
}

// These tests need a device, since they compare the texels that a bind puts into the device
// texture. Delayed loading leaves that work to the first bind, so a test can change the display
// settings or the file before it.
class TextureDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test.engine->hq2x = 1;
        test.engine->bEnableDelayedLoad = true;
        test.engine->pFileManager->bUseWad = false;
    }

    std::u16string writeImage(const std::string& name, int width, int height,
                              const std::function<UColor(int, int)>& texel) const {
        std::vector<UColor> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(texel(x, y));
            }
        }
        writeFileBytes(folder.file(name), TgaFile{width, height, pixels}.bytes());
        return folder.wideFile(name);
    }

    TemporaryFolder folder;
    GraphicsTestEngine test{windowedConfig(200)};
};

TEST_F(TextureDeviceTest, LostDeviceReleasesThePixelsAndTheNextBindReadsTheFileAgain) {
    const std::u16string name = writeImage("tile.tga", 8, 8, [](int, int) { return 0xFFFF0000u; });
    Texture texture(0, name);
    EXPECT_EQ(texture.dxTexture, nullptr);
    texture.bind();
    ASSERT_NE(texture.dxTexture, nullptr);
    EXPECT_EQ(texelOf(texture, 7, 7), 0xFFFF0000u);

    // The file changes from red to green while the texture is loaded. Green after the next bind
    // therefore shows that the pixels were read from the disk again and not kept in memory.
    writeImage("tile.tga", 8, 8, [](int, int) { return 0xFF00FF00u; });
    texture.onRYXmodeChange(MODE_PAUSED, MODE_FROZEN);
    EXPECT_EQ(texture.dxTexture, nullptr);
    texture.bind();
    ASSERT_NE(texture.dxTexture, nullptr);
    EXPECT_EQ(texelOf(texture, 0, 0), 0xFF00FF00u);
}

TEST_F(TextureDeviceTest, SixteenBitDisplaysGetDitheredPixelsUnlessTheFlagSaysNever) {
    const std::u16string name = writeImage("grey.tga", 8, 8, [](int, int) { return 0xFF818181u; });
    // The display depth and the dither depth are set before the binds, because the pixels are
    // converted when they are loaded. Both textures come from the same file and differ only in the
    // flag.
    test.graphics().displayBits = 16;
    test.engine->ditherDepth = 12;
    Texture dithered(0, name);
    Texture exact(Texture::FLAG_NEVER_DITHER, name);
    dithered.bind();
    exact.bind();
    EXPECT_EQ(texelOf(exact, 0, 0), 0xFF818181u);
    EXPECT_NE(texelOf(dithered, 0, 0), 0xFF818181u);
}

TEST_F(TextureDeviceTest, HalvedImageIsUploadedAtHalfSize) {
    const std::u16string name =
        writeImage("tall.tga", 4, 300, [](int, int y) { return y < 150 ? 0xFF0000FFu : 0xFFFFFFFFu; });
    Texture texture(Texture::FLAG_HALVE_TO_FIT, name);
    texture.bind();
    EXPECT_EQ(texture.scaleFactor, 2);
    EXPECT_EQ(texture.height, 512);
    // The colours change at row 150 of the file, so they change at row 75 after halving. Row 74
    // comes from rows 148 and 149 and row 75 from 150 and 151, so neither mixes the two colours.
    EXPECT_EQ(texelOf(texture, 1, 74), 0xFF0000FFu);
    EXPECT_EQ(texelOf(texture, 1, 75), 0xFFFFFFFFu);
}

TEST_F(TextureDeviceTest, SplitPiecesRepeatTheirNeighboursAndTheImageEdgeInABorder) {
    const std::u16string name = writeImage("wide.tga", 600, 200, [](int x, int) { return 0xFF000000u | x; });
    Texture texture(0, name);
    std::vector<Texture*> pieces;
    for (BasicLink* piece = texture.pPieces->firstChild; piece; piece = piece->next) {
        pieces.push_back(static_cast<Texture*>(piece));
    }
    ASSERT_EQ(pieces.size(), 3u);
    // Binding one piece loads its two neighbours as well, while the texture that owns them gets no
    // device texture.
    pieces[1]->bind();
    EXPECT_EQ(texture.dxTexture, nullptr);
    for (Texture* piece : pieces) {
        ASSERT_NE(piece->dxTexture, nullptr);
    }
    // The colour of a texel is its image column. Inside piece i, texel x shows column 254 * i + x
    // - 1: texel 255 of piece 1 is 254 + 254 = 508, which is also the first column of piece 2.
    // Where there is no neighbour the edge is repeated, so column 0 appears twice at the left, and
    // column 599 at texels 92 and 93 at the right.
    EXPECT_EQ(texelOf(*pieces[0], 0, 5), 0xFF000000u);
    EXPECT_EQ(texelOf(*pieces[0], 1, 5), 0xFF000000u);
    EXPECT_EQ(texelOf(*pieces[0], 255, 5), 0xFF000000u | 254);
    EXPECT_EQ(texelOf(*pieces[1], 0, 5), 0xFF000000u | 253);
    EXPECT_EQ(texelOf(*pieces[1], 255, 5), 0xFF000000u | 508);
    EXPECT_EQ(texelOf(*pieces[2], 0, 5), 0xFF000000u | 507);
    EXPECT_EQ(texelOf(*pieces[2], 92, 5), 0xFF000000u | 599);
    EXPECT_EQ(texelOf(*pieces[2], 93, 5), 0xFF000000u | 599);
}

} // namespace
