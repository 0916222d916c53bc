/*
 * Builds small TGA, BMP and JPEG files as bytes, loads them through MemoryImageFile and compares
 * the decoded 32-bit pixels with what went in. The usual path is a file written into the fixture's
 * folder, a constructor call with its bare name, and a copy of the pixels taken for comparison.
 * Rejected input ends in a fatal error, whose text is captured and searched for the expected
 * reason. The byte counter memoryImageFileBytes is global, so tests read it first and check the
 * change, not an absolute value. Later tests cover saving, purging, halving, dithering and
 * rectangle operations on images built in memory.
 */
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "support/ImageTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

// The image must hold pixels: a header-only or purged one has a null pointer here. The product is
// formed in 32 bits before it is widened, which is enough for the largest accepted picture, as
// 16384 x 16384 is 2^28.
std::vector<UColor> pixelsOf(const MemoryImageFile& image) {
    return std::vector<UColor>(image.pImageData.get(),
                               image.pImageData.get() + size_t(image.width * image.height));
}

std::vector<UColor> uniform(size_t count, UColor color) {
    return std::vector<UColor>(count, color);
}

// The copy has no bound of its own, so the list must not be longer than width * height. A shorter
// list would leave the remaining pixels at the zero a new image starts with.
std::unique_ptr<MemoryImageFile> imageOf(int32_t width, int32_t height, const std::vector<UColor>& pixels) {
    auto image = std::make_unique<MemoryImageFile>(width, height);
    std::copy(pixels.begin(), pixels.end(), image->pImageData.get());
    return image;
}

} // namespace

class MemoryImageFileTest : public ArchiveTest {
  protected:
    // The base set-up runs first, so nothing it does can overwrite the flag set after it.
    void SetUp() override {
        ArchiveTest::SetUp();
        ryx->pFileManager->bDiskOnly = true;
    }

    // The name is relative to the fixture's folder, and tests pass the same bare name to the
    // constructor.
    void write(const std::string& name, const Bytes& bytes) { writeFileBytes(folder / name, bytes); }
};

// Two rows are the fewest in which a missing flip would show. The pixels are listed top row first,
// while the accepted TGA layout stores the bottom row first.
TEST_F(MemoryImageFileTest, TgaRowsAreFlippedAndKeepAlpha) {
    const std::vector<UColor> pixels = patternPixels(3, 2);
    write("sprite.tga", TgaFile{3, 2, pixels}.bytes());
    const int64_t before = memoryImageFileBytes;
    const MemoryImageFile image(0, u"sprite.tga");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_TRUE(image.bHasAlpha);
    EXPECT_EQ(pixelsOf(image), pixels);
    EXPECT_EQ(image.data, nullptr) << "the file's bytes are let go after decoding";
    // The counter grows by the decoded pixels alone, 3 * 2 * 4 = 24 bytes, since the file's own
    // buffer is already gone.
    EXPECT_EQ(memoryImageFileBytes, before + 3 * 2 * 4);
}

TEST_F(MemoryImageFileTest, BmpRowsArePaddedAndOpaque) {
    const std::vector<UColor> pixels = {0x00123456, 0x80ABCDEF, 0xFF010203};
    const Bytes file = BmpFile{1, 3, pixels}.bytes();
    // The 54 bytes are the 14-byte file header and the 40-byte info header that stand before the
    // rows.
    ASSERT_EQ(file.size(), 54u + 3 * 4) << "a row of one pixel is 3 bytes and 1 byte of padding";
    write("column.bmp", file);
    const MemoryImageFile image(0, u"column.bmp");
    EXPECT_FALSE(image.bHasAlpha);
    // The inputs carry alpha 00, 80 and FF, and all come back as FF: a 24-bit row has no room for
    // alpha, so 0x80ABCDEF can only return as 0xFFABCDEF.
    EXPECT_EQ(pixelsOf(image), (std::vector<UColor>{0xFF123456, 0xFFABCDEF, 0xFF010203}));
}

TEST_F(MemoryImageFileTest, JpegDecodesOpaqueColour) {
    // Neither side is a multiple of the 8-pixel JPEG block, so the partly used blocks at the right
    // and bottom edges are decoded as well.
    write("flat.jpg", jpegFile(17, 9, JCS_RGB, 3, 0x80));
    const MemoryImageFile image(0, u"flat.jpg");
    EXPECT_EQ(image.width, 17);
    EXPECT_EQ(image.height, 9);
    EXPECT_FALSE(image.bHasAlpha);
    for (UColor color : pixelsOf(image)) {
        EXPECT_EQ(color >> 24, 0xFFu);
        for (int shift : {0, 8, 16}) {
            // JPEG is lossy, so even a flat colour may come back a step or two away from 0x80.
            EXPECT_NEAR(int((color >> shift) & 0xFF), 0x80, 2);
        }
    }
}

TEST_F(MemoryImageFileTest, HeaderOnlyGivesSizeAndAlphaWithoutPixels) {
    write("a.tga", TgaFile{5, 4, uniform(20, 0)}.bytes());
    write("b.bmp", BmpFile{6, 3, uniform(18, 0)}.bytes());
    write("c.jpg", jpegFile(7, 2, JCS_RGB, 3));
    const struct {
        std::u16string name;
        int32_t width, height;
        bool alpha;
    } cases[] = {{u"a.tga", 5, 4, true}, {u"b.bmp", 6, 3, false}, {u"c.jpg", 7, 2, false}};
    const int64_t before = memoryImageFileBytes;
    for (const auto& c : cases) {
        const MemoryImageFile image(MEMORYIMAGEFILE_HEADER_ONLY, c.name);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bHasAlpha, c.alpha);
        EXPECT_EQ(image.pImageData, nullptr);
        // Checked while the image is still alive, which shows that reading a header adds nothing
        // to the count, rather than adding and later removing it.
        EXPECT_EQ(memoryImageFileBytes, before);
    }
}

TEST_F(MemoryImageFileTest, FormatComesFromTheFirstKnownExtensionInTheName) {
    // The contents are TGA although the name ends in .jpg, so the load works only if the earlier
    // extension decides.
    write("both.tga.jpg", TgaFile{1, 1, {0x12345678}}.bytes());
    EXPECT_EQ(MemoryImageFile(0, u"both.tga.jpg").pImageData[0], 0x12345678u);
    // The bytes are a valid JPEG, so it is the upper-case extension alone that is refused: the
    // match is case-sensitive.
    write("upper.JPG", jpegFile(1, 1, JCS_RGB, 3));
    EXPECT_NE(
        fatalErrorOf([] { MemoryImageFile(0, u"upper.JPG"); }).find("Unknown image format (upper.JPG)."),
        std::string::npos);
}

// Each case starts from a file that would load and spoils one property, so that the message can be
// tied to that property. Sizes are part of the expected text, so a change to the helpers' layout
// changes these numbers too.
TEST_F(MemoryImageFileTest, MalformedFilesAreFatalWithTheirReason) {
    // The change is applied to the fields before they are turned into bytes, so the header says
    // what the case wants while the four pixels stay as they were.
    const auto tga = [](auto change) {
        TgaFile file{2, 2, uniform(4, 0)};
        change(file);
        return file.bytes();
    };
    const auto bmp = [](auto change) {
        BmpFile file{2, 2, uniform(4, 0)};
        change(file);
        return file.bytes();
    };
    // Takes its bytes by value, so the shared valid file stays whole for the later cases.
    const auto cut = [](Bytes bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // Overwrites four bytes of a finished file. In a BMP header, offset 10 holds the start of the
    // pixels, 18 the width and 22 the height, which lets a case lie about one of them without
    // changing the data.
    const auto patched = [](Bytes bytes, size_t offset, int32_t value) {
        putInt32(bytes, offset, value);
        return bytes;
    };
    // Sizes the messages depend on: the TGA is 18 + 2 * 2 * 4 = 34 bytes. The BMP is 54 + 2 * 8 =
    // 70, because a row of two pixels takes 6 bytes and is padded to 8.
    const Bytes validTga = tga([](TgaFile&) {});
    const Bytes validBmp = bmp([](BmpFile&) {});
    const Bytes validJpg = jpegFile(16, 16, JCS_RGB, 3);
    // The negative and oversized TGAs are cut to their 18-byte headers, so they prove that
    // dimensions are checked before the length; otherwise they would be reported as too short. In
    // far.bmp the pixel offset -1 is read as unsigned 4294967295, and adding the 16 bytes of rows
    // gives 4294967311, a sum that needs more than 32 bits to avoid wrapping round to 15.
    const struct {
        std::string name;
        Bytes bytes;
        // Searched for as a substring, so it may be the start of a longer message or the name of
        // the reporting function.
        std::string message;
    } cases[] = {
        {"short.tga", cut(validTga, 17), "TGA file 'short.tga' is too short: 17 bytes, 18 needed."},
        {"rle.tga", tga([](TgaFile& f) { f.imageType = 10; }), "TGA is compressed."},
        {"rgb.tga", tga([](TgaFile& f) { f.depth = 24; }), "TGA depth is not 32 bits"},
        {"topdown.tga", tga([](TgaFile& f) { f.descriptor = 0x28; }), "TGA is flipped vertically."},
        {"empty.tga", tga([](TgaFile& f) { f.width = 0; }), "Image 'empty.tga' has an invalid size (0x2)."},
        {"negative.tga", cut(tga([](TgaFile& f) { f.height = -2; }), 18),
         "Image 'negative.tga' has an invalid size (2x-2)."},
        {"huge.tga", cut(TgaFile{16385, 2, uniform(2 * 16385, 0)}.bytes(), 18),
         "Image 'huge.tga' is too large (16385x2; at most 16384 pixels a side)."},
        {"cut.tga", cut(validTga, validTga.size() - 1),
         "TGA file 'cut.tga' is too short: 33 bytes, 34 needed."},
        {"short.bmp", cut(validBmp, 53), "BMP file 'short.bmp' is too short: 53 bytes, 54 needed."},
        {"deep.bmp", bmp([](BmpFile& f) { f.bitCount = 32; }), "Only 24-bit BMPs are supported."},
        {"rle.bmp", bmp([](BmpFile& f) { f.compression = 1; }), "BMP file 'rle.bmp' is compressed"},
        {"topdown.bmp", patched(validBmp, 22, -2), "BMP file 'topdown.bmp' is stored top-down"},
        {"flat.bmp", patched(validBmp, 22, 0), "Image 'flat.bmp' has an invalid size (2x0)."},
        {"wide.bmp", patched(validBmp, 18, 100000), "Image 'wide.bmp' is too large (100000x2;"},
        {"cut.bmp", cut(validBmp, validBmp.size() - 1),
         "BMP file 'cut.bmp' is too short: 69 bytes, 70 needed."},
        {"far.bmp", patched(validBmp, 10, -1),
         "BMP file 'far.bmp' is too short: 70 bytes, 4294967311 needed."},
        {"cut.jpg", cut(validJpg, validJpg.size() / 2), "Should not ever be called."},
        {"text.jpg", bytesOf("not a picture"), "Not a JPEG file"},
        {"empty.jpg", Bytes(), "Function: my_error_exit()"},
        {"grey.jpg", jpegFile(4, 4, JCS_GRAYSCALE, 1), "Not implemented."},
        {"cmyk.jpg", jpegFile(4, 4, JCS_CMYK, 4), "JPEG file 'cmyk.jpg' holds CMYK colour"},
        {"huge.jpg", jpegFile(16385, 1, JCS_RGB, 3), "Image 'huge.jpg' is too large (16385x1;"},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        // The image is a temporary inside the callback, so the constructor itself must fail; no
        // method is called on it.
        const std::string error = fatalErrorOf([&c] { MemoryImageFile(0, utf8ToWide(c.name)); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// libjpeg would paper over both with a warning and decode every declared pixel from nothing.
TEST_F(MemoryImageFileTest, JpegDataThatCannotHoldItsPixelsIsFatalAndNamesTheFile) {
    const Bytes valid = jpegFile(256, 256, JCS_RGB, 3, 0x40);
    // The marker that opens a baseline JPEG frame header, the segment that declares the picture's
    // size.
    const uint8_t startOfFrame[] = {0xFF, 0xC0};
    const auto frameHeader =
        std::search(valid.begin(), valid.end(), std::begin(startOfFrame), std::end(startOfFrame));
    ASSERT_NE(frameHeader, valid.end());
    // Skips the 2-byte marker, the 2-byte segment length and the 1-byte sample precision. The
    // height follows in two bytes, then the width in two more.
    const size_t sizeOffset = size_t(frameHeader - valid.begin()) + 5;
    Bytes huge = valid;
    // JPEG stores sizes high byte first: the height 8214 is written as 20 16 and the width 8968 as
    // 23 08. Both stay below the limit of 16384 a side, so the side check cannot fire before the
    // comparison with the file's length.
    for (const auto& [offset, value] : {std::pair{sizeOffset, 8214}, std::pair{sizeOffset + 2, 8968}}) {
        huge[offset] = uint8_t(value >> 8);
        huge[offset + 1] = uint8_t(value);
    }
    // The entropy-coded data cut short, the end marker still there.
    Bytes cutData(valid.begin(), valid.end() - 40);
    // The forty bytes cut off include the original end marker, so it is put back. Without it the
    // decoder would run out of input, which is the different failure that cut.jpg covers.
    cutData.insert(cutData.end(), {0xFF, 0xD9});
    const struct {
        std::string name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"huge.jpg", huge,
         "JPEG file 'huge.jpg' declares 8968x8214 pixels, more than its " + std::to_string(huge.size()) +
             " bytes can hold."},
        {"cutdata.jpg", cutData, "JPEG file 'cutdata.jpg' could not be decoded: Corrupt JPEG data"},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        const std::string error = fatalErrorOf([&c] { MemoryImageFile(0, utf8ToWide(c.name)); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // Both errors must come from the loader itself, which knows the file's name, and not from
        // one of the callbacks handed to libjpeg.
        EXPECT_NE(error.find("Function: MemoryImageFile::loadJPG()"), std::string::npos) << error;
    }
}

// The reported function tells two stages apart. Half a file makes libjpeg ask for more input than
// there is, and the input callback fails; a greyscale file is readable but is refused by the
// loader.
TEST_F(MemoryImageFileTest, JpegFailuresReportTheirFunction) {
    const Bytes valid = jpegFile(16, 16, JCS_RGB, 3);
    write("cut.jpg", Bytes(valid.begin(), valid.begin() + ptrdiff_t(valid.size() / 2)));
    EXPECT_NE(fatalErrorOf([] { MemoryImageFile(0, u"cut.jpg"); }).find("Function: kb_fill_input_buffer()"),
              std::string::npos);
    write("grey.jpg", jpegFile(4, 4, JCS_GRAYSCALE, 1));
    EXPECT_NE(
        fatalErrorOf([] { MemoryImageFile(0, u"grey.jpg"); }).find("Function: MemoryImageFile::loadJPG()"),
        std::string::npos);
}

TEST_F(MemoryImageFileTest, SavedFilesReadBack) {
    const std::vector<UColor> pixels = patternPixels(5, 3);
    const auto image = imageOf(5, 3, pixels);
    // Saving takes the full path, whereas the loads below find the same files by bare name.
    image->saveTGA(wide(folder / "copy.tga"));
    image->saveBMP(wide(folder / "copy.bmp"));
    image->saveJPG(MEMORYIMAGEFILE_JPEG_SCREENSHOT_QUALITY, wide(folder / "copy.jpg"));

    EXPECT_EQ(pixelsOf(MemoryImageFile(0, u"copy.tga")), pixels) << "TGA keeps every byte, alpha included";
    EXPECT_EQ(readFileBytes(folder / "copy.tga").size(), 18u + 5 * 3 * 4);

    std::vector<UColor> opaque = pixels;
    for (UColor& color : opaque) {
        // Forces alpha to FF, since that is how a picture returns from a format that stores none.
        color |= 0xFF000000u;
    }
    EXPECT_EQ(pixelsOf(MemoryImageFile(0, u"copy.bmp")), opaque);
    const Bytes bmp = readFileBytes(folder / "copy.bmp");
    // Five pixels take 15 bytes, padded to 16, so three rows bring the file to 102 bytes.
    ASSERT_EQ(bmp.size(), 54u + 3 * 16);
    // The header must agree with the file: offset 2 holds the total size and offset 10 the start
    // of the pixels.
    EXPECT_EQ(readInt32LE(bmp.data() + 2), 54 + 3 * 16);
    EXPECT_EQ(readInt32LE(bmp.data() + 10), 54);

    // Just the size is compared here, because lossy compression changes the pattern's pixels.
    const MemoryImageFile jpeg(0, u"copy.jpg");
    EXPECT_EQ(jpeg.width, 5);
    EXPECT_EQ(jpeg.height, 3);
}

TEST_F(MemoryImageFileTest, JpegKeepsASmoothImageClose) {
    std::vector<UColor> pixels;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            // Red runs from 0x40 to 0x7C and green from 0x60 to 0x7E, so no channel spills into
            // its neighbour. Blue stays at 0x90, at least 20 above red, so swapped channels would
            // miss the tolerance of 6 below.
            pixels.push_back(0xFF000000u | UColor(0x40 + 4 * x) << 16 | UColor(0x60 + 2 * y) << 8 | 0x90);
        }
    }
    imageOf(16, 16, pixels)->saveJPG(90, wide(folder / "smooth.jpg"));
    const std::vector<UColor> decoded = pixelsOf(MemoryImageFile(0, u"smooth.jpg"));
    ASSERT_EQ(decoded.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(decoded[i] >> 24, 0xFFu);
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(int((decoded[i] >> shift) & 0xFF), int((pixels[i] >> shift) & 0xFF), 6) << i;
        }
    }
}

TEST_F(MemoryImageFileTest, SavingIntoAMissingFolderDoesNothing) {
    const MemoryImageFile image(2, 2);
    // All three saves share one callback, so a fatal error from any of them fails the comparison.
    EXPECT_EQ(fatalErrorOf([&] {
                  image.saveTGA(wide(folder / "none/a.tga"));
                  image.saveBMP(wide(folder / "none/a.bmp"));
                  image.saveJPG(MEMORYIMAGEFILE_JPEG_SCREENSHOT_QUALITY, wide(folder / "none/a.jpg"));
              }),
              "");
    EXPECT_FALSE(std::filesystem::exists(folder / "none"));
}

TEST_F(MemoryImageFileTest, NewImagesAreTransparentBlackAndCounted) {
    // The inner block ends the image's life before the last check, so the destructor has to give
    // back the 64 * 32 * 4 = 8192 bytes.
    const int64_t before = memoryImageFileBytes;
    {
        const MemoryImageFile image(64, 32);
        EXPECT_EQ(pixelsOf(image), uniform(64 * 32, 0));
        EXPECT_TRUE(image.bHasAlpha);
        EXPECT_EQ(memoryImageFileBytes, before + 64 * 32 * 4);
    }
    EXPECT_EQ(memoryImageFileBytes, before);
}

namespace {

// Whether the page holding the address is mapped in the process.
bool isMapped(const void* address) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    // mincore accepts only a page-aligned start. The mask works because a page size is a power of
    // two: with 4096-byte pages, 0x12345678 becomes 0x12345000.
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) & ~(page - 1));
    // The call fails for an unmapped page, and that result is the answer. The residency byte is a
    // required output and is not read, so a page that is mapped but swapped out still counts as
    // mapped.
    return mincore(start, 1, &resident) == 0;
}

} // namespace

// The pixels take 256 * 256 * 4 = 262144 bytes. Freeing an 8 MiB block first makes the heap likely
// to keep a block of that size, so the test needs pixels that go straight back to the system. The
// last pixel is read before the purge; afterwards the old address is used just to ask about its
// page and is not dereferenced. Exit code 0 needs both a correct decode and an unmapped page.
TEST_F(MemoryImageFileTest, ABigDecodedPictureHandsItsMemoryBackToTheSystemWhenPurged) {
    write("big.tga", TgaFile{256, 256, uniform(256 * 256, 0xFF336699)}.bytes());
    // In a child: the heap keeps blocks as big as the biggest of its own it has freed, for good.
    EXPECT_EXIT(
        {
            std::free(std::malloc(size_t(8) << 20));
            MemoryImageFile image(0, u"big.tga");
            const UColor* pixels = image.pImageData.get();
            const bool bDecoded = pixels[256 * 256 - 1] == 0xFF336699u;
            image.purge();
            std::exit(bDecoded && !isMapped(pixels) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MemoryImageFileTest, PurgedImageReloadsFromItsFile) {
    write("tile.tga", TgaFile{2, 1, {0x11111111, 0x22222222}}.bytes());
    const int64_t before = memoryImageFileBytes;
    MemoryImageFile image(0, u"tile.tga");
    image.onRYXmodeChange(MODE_OK, MODE_FROZEN);
    EXPECT_NE(image.pImageData, nullptr) << "only a lost device purges";
    image.onRYXmodeChange(MODE_PAUSED, MODE_FROZEN);
    EXPECT_EQ(image.pImageData, nullptr);
    // A purge takes the pixels off the count at once, although the object lives on.
    EXPECT_EQ(memoryImageFileBytes, before);
    // The pixels are read again from tile.tga, so the file has to be there still.
    image.unpurge();
    EXPECT_EQ(pixelsOf(image), (std::vector<UColor>{0x11111111, 0x22222222}));
    EXPECT_EQ(memoryImageFileBytes, before + 8);

    // With delayed loading on, a delayed image starts without pixels, yet its file is verified in
    // the constructor: the missing gone.tga fails there and not at first use.
    ryx->bEnableDelayedLoad = true;
    const MemoryImageFile delayed(MEMORYFILE_DELAYED, u"tile.tga");
    EXPECT_EQ(delayed.pImageData, nullptr);
    EXPECT_NE(
        fatalErrorOf([] { MemoryImageFile(MEMORYFILE_DELAYED, u"gone.tga"); }).find("verification failed"),
        std::string::npos);
}

TEST_F(MemoryImageFileTest, HalvingAveragesEachBlock) {
    // Blue sums to 0 + 255 + 255 + 0 = 510, and a quarter of that is 127.5, which is cut to 0x7F.
    // The average rounds down.
    const auto blue = imageOf(2, 2, {0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF000000});
    blue->halveSize();
    EXPECT_EQ(pixelsOf(*blue), (std::vector<UColor>{0xFF00007F}));

    // The one whole block is made of pixels 0, 1, 3 and 4: a zero and three of 0x04080C10. Per
    // channel that gives 12/4, 24/4, 36/4 and 48/4, or 0x0306090C. The white pixel 8 lies in the
    // dropped row and column and would brighten the result if it were counted.
    std::vector<UColor> nine = uniform(9, 0x04080C10);
    nine[0] = 0x00000000;
    nine[8] = 0xFFFFFFFF;
    const auto odd = imageOf(3, 3, nine);
    const int64_t before = memoryImageFileBytes;
    odd->halveSize();
    EXPECT_EQ(odd->width, 1);
    EXPECT_EQ(odd->height, 1);
    EXPECT_EQ(pixelsOf(*odd), (std::vector<UColor>{0x0306090C})) << "the last row and column are dropped";
    // The 3 x 3 buffer of 36 bytes is replaced by a single pixel of 4 bytes.
    EXPECT_EQ(memoryImageFileBytes, before - 36 + 4);
    EXPECT_NE(logText().find("Halving texture size (original size: 3x3)"), std::string::npos);
}

TEST_F(MemoryImageFileTest, DitheringCarriesErrorAcrossRowEnds) {
    // Worked by hand: the second row's first pixel rounds up only with the error that ran off both edges.
    const auto image = imageOf(2, 2, uniform(4, 0x5A0C0C0C));
    image->ditherDiffusion12bpp();
    // The first 0x0C becomes 0x00 and not the nearer 0x10, so channels round down to a multiple of
    // 16 and the remainder is passed on. Alpha 0x5A is no such multiple and comes through
    // unchanged, so it takes no part in the dithering.
    EXPECT_EQ(pixelsOf(*image), (std::vector<UColor>{0x5A000000, 0x5A101010, 0x5A101010, 0x5A000000}));
}

TEST_F(MemoryImageFileTest, DitheringKeepsExactValuesAndMixesNeighbours) {
    // 0x80 is already a multiple of 16, so there is no error to spread and the picture must not
    // change.
    const auto exact = imageOf(8, 8, uniform(64, 0xFF808080));
    exact->ditherDiffusion12bpp();
    EXPECT_EQ(pixelsOf(*exact), uniform(64, 0xFF808080));

    const auto grey = imageOf(64, 64, uniform(64 * 64, 0xFF888888));
    grey->ditherDiffusion12bpp();
    const std::vector<UColor> pixels = pixelsOf(*grey);
    // 0x88 lies midway between the levels 0x80 and 0x90. Comparing sets demands that both appear
    // and nothing else does; the three channels are equal, so they step together.
    EXPECT_EQ(std::set<UColor>(pixels.begin(), pixels.end()), (std::set<UColor>{0xFF808080, 0xFF909090}));

    // At 5 bits a channel the levels are 8 apart, which puts 0x84 between 0x80 and 0x88.
    const auto fine = imageOf(64, 64, uniform(64 * 64, 0x80848484));
    fine->ditherDiffusion15bpp();
    for (UColor color : pixelsOf(*fine)) {
        EXPECT_TRUE(color == 0x80808080 || color == 0x80888888) << std::hex << color;
    }
}

TEST_F(MemoryImageFileTest, ClearAndBlitStayInsideTheirImages) {
    const auto target = imageOf(4, 3, uniform(12, 0xFF000000));
    // The corners are listed as left, top, bottom, right, with the last two exclusive. This one
    // covers x 1 to 2 in row 1, and reading it as left, top, right, bottom would give a different
    // area.
    const PixelRect middle{1, 1, 2, 3};
    // With true as the second argument the area becomes 0x00FFFFFF, white with zero alpha.
    target->clear(&middle, true);
    EXPECT_EQ(target->pixel(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(target->pixel(2, 1), 0x00FFFFFFu);
    EXPECT_EQ(target->pixel(3, 1), 0xFF000000u);
    EXPECT_EQ(target->pixel(1, 2), 0xFF000000u);

    const auto source = imageOf(2, 2, {1, 2, 3, 4});
    const PixelRect bottomRow{0, 1, 2, 2};
    const PixelPoint corner{2, 2};
    // Copies the source's second row, 3 and 4, to the two rightmost pixels of the target's last
    // row, so it ends exactly at both edges.
    target->blit(source.get(), &bottomRow, &corner);
    EXPECT_EQ(target->pixel(2, 2), 3u);
    EXPECT_EQ(target->pixel(3, 2), 4u);
    // A null rectangle stands for the whole source and a null point for the target's top-left
    // corner.
    target->blit(source.get(), nullptr, nullptr);
    EXPECT_EQ(target->pixel(0, 0), 1u);
    EXPECT_EQ(target->pixel(1, 1), 4u);

    // Right is 3 in a source 2 pixels wide. Areas that stick out are fatal and are not clipped.
    const PixelRect beyond{0, 0, 2, 3};
    EXPECT_NE(fatalErrorOf([&] {
                  target->blit(source.get(), &beyond, nullptr);
              }).find("sourceRect->right <= sourceData->width"),
              std::string::npos);
    // Starting at x = 3, a source 2 pixels wide would end at 5 in a target 4 wide.
    const PixelPoint edge{3, 0};
    EXPECT_NE(fatalErrorOf([&] {
                  target->blit(source.get(), nullptr, &edge);
              }).find("destPoint->x + sourceRect->width() <= width"),
              std::string::npos);
    const PixelRect outside{2, 0, 4, 5};
    EXPECT_NE(fatalErrorOf([&] { target->clear(&outside, false); }).find("rect->right <= width"),
              std::string::npos);
}

TEST_F(MemoryImageFileTest, DecodesBytesAlreadyInMemory) {
    const Bytes file = TgaFile{1, 2, {0xAABBCCDD, 0x01020304}}.bytes();
    // No file of this name is written, so the pixels can come only from the buffer, which is
    // declared first and therefore outlives the image.
    const MemoryImageFile image(u"memory.tga", file.data(), file.size());
    EXPECT_EQ(pixelsOf(image), (std::vector<UColor>{0xAABBCCDD, 0x01020304}));
    EXPECT_EQ(image.imageName, u"memory.tga");
}
