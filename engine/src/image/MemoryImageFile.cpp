/*
 * Decodes TGA, BMP and JPEG bytes into 32-bit pixels with the top row first, edits images and
 * writes them to files. File bytes go through decode to one of three loaders, which checks the
 * header, sets width and height, fills a new array and hands it to adoptPixels. That method and
 * releasePixels keep memoryImageFileBytes in step with the arrays held. A loader overwrites the
 * size before adoptPixels runs, so decode must be called while no pixels are held. Images with a
 * name can be purged and decoded again; the others keep their pixels until destroyed.
 */
#include "image/MemoryImageFile.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "image/JpegCompressor.h"
#include "image/JpegDecompressor.h"
#include "io/FileStream.h"
#include "io/LittleEndian.h"

#include <ryx/platform/LargeBlock.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

int64_t memoryImageFileBytes = 0;

namespace {

constexpr size_t TGA_HEADER_BYTES = 18;
constexpr uint8_t TGA_UNCOMPRESSED_TRUE_COLOUR = 2;
constexpr uint8_t TGA_TOP_LEFT_ORIGIN = 0x20;
constexpr uint8_t TGA_ALPHA_BITS_BOTTOM_LEFT = 0x08;
constexpr size_t BMP_FILE_HEADER_BYTES = 14;
constexpr size_t BMP_INFO_HEADER_BYTES = 40;
constexpr size_t BMP_HEADER_BYTES = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES;
constexpr uint16_t BMP_SIGNATURE = 0x4D42;
constexpr uint32_t BMP_UNCOMPRESSED = 0;
constexpr UColor OPAQUE = 0xFF000000u;
// Every 8x8 block of a Huffman-coded JPEG costs at least one bit: 64 pixels a bit.
constexpr uint64_t JPEG_MAX_PIXELS_PER_BYTE = 64 * 8;
constexpr UColor TRANSPARENT_WHITE = 0x00FFFFFFu;
constexpr bool LITTLE_ENDIAN_MACHINE = std::endian::native == std::endian::little;

// Signed, so a side of 32768 or more comes out negative and checkSize refuses it: 40000 reads as
// -25536.
int16_t readInt16(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

int32_t readInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(readLittleEndian32(bytes));
}

// B, G, R, A bytes to pixels and back; the same bytes as the array on a little-endian machine.
void copyBytesToPixels(UColor* target, const uint8_t* source, size_t count) {
    if constexpr (LITTLE_ENDIAN_MACHINE) {
        std::memcpy(target, source, count * sizeof(UColor));
    } else {
        for (size_t i = 0; i < count; ++i) {
            target[i] = readLittleEndian32(source + 4 * i);
        }
    }
}

void copyPixelsToBytes(uint8_t* target, const UColor* source, size_t count) {
    if constexpr (LITTLE_ENDIAN_MACHINE) {
        std::memcpy(target, source, count * sizeof(UColor));
    } else {
        for (size_t i = 0; i < count; ++i) {
            writeLittleEndian32(target + 4 * i, source[i]);
        }
    }
}

class ByteWriter {
  public:
    void u8(uint8_t value) { bytes.push_back(value); }
    // Writes the low 16 bits and drops the rest, so u32 can pass its whole value first: 0x12345678
    // becomes 78 56 34 12.
    void u16(uint32_t value) {
        u8(uint8_t(value));
        u8(uint8_t(value >> 8));
    }
    void u32(uint32_t value) {
        u16(value);
        u16(value >> 16);
    }
    void zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }

    std::vector<uint8_t> bytes;
};

// The int32_t length is wide enough for images within MEMORYIMAGEFILE_MAX_SIDE: 16384 x 16384
// pixels of 4 bytes and 18 header bytes make 1073741842.
void writeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    FileStream file(STREAM_WRITE, path);
    file.write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and give 18 & ~3 = 16,
// while 4 pixels stay at 12.
size_t bmpRowBytes(int32_t width) {
    return (size_t(width) * 3 + 3) & ~size_t(3);
}

// One channel (0 blue, 1 green, 2 red, 3 alpha) of a pixel.
uint32_t channel(UColor color, int index) {
    return (color >> (8 * index)) & 0xFF;
}

// Averages each channel by itself so that no sum carries into its neighbour; alpha does not weight
// the colours. The division rounds down: 255, 255, 255 and 254 add up to 1019 and give 254.
UColor averageOfFour(UColor a, UColor b, UColor c, UColor d) {
    UColor result = 0;
    for (int index = 0; index < 4; ++index) {
        const uint32_t sum = channel(a, index) + channel(b, index) + channel(c, index) + channel(d, index);
        result |= (sum / 4) << (8 * index);
    }
    return result;
}

} // namespace

// The base class gets just the delayed bit, while loadFlags keeps them all because headerOnly()
// reads it at each decode. Until a delayed image is unpurged, width and height are 0.
MemoryImageFile::MemoryImageFile(int flags, const std::u16string& name)
    : MemoryFile(flags & MEMORYFILE_DELAYED, name), imageName(name), loadFlags(flags) {
    if ((flags & MEMORYFILE_DELAYED) == 0 || !ryx->bEnableDelayedLoad) {
        unpurge();
    }
}

// Decodes at once, whatever flags says about delay. The loaders copy what they need, so fileBytes
// may go once the constructor returns. After a purge the image comes back through load(), not from
// these bytes.
MemoryImageFile::MemoryImageFile(const std::u16string& name, const uint8_t* fileBytes, size_t fileSize,
                                 int flags)
    : MemoryFile(0, u""), imageName(name), loadFlags(flags) {
    unload();
    fileName = name;
    decode(formatOfName(name), fileBytes, fileSize);
}

MemoryImageFile::MemoryImageFile(int width, int height) : MemoryFile(0, u"") {
    unload();
    RYX_ASSERT(width >= 0 && height >= 0 && width <= MEMORYIMAGEFILE_MAX_SIDE &&
               height <= MEMORYIMAGEFILE_MAX_SIDE);
    adoptPixels(allocatePixels(size_t(width) * size_t(height)), width, height);
}

// purge() skips an image without a name, so its pixels are given up in the branch below. Such an
// image must own them.
MemoryImageFile::~MemoryImageFile() {
    purge();
    if (imageName.empty()) {
        RYX_ASSERT(!bForeignData);
        releasePixels();
    }
}

// The order of the tests decides, not the place in the name: "a.jpg.tga" and "a.tga.jpg" both
// count as TGA.
MemoryImageFile::Format MemoryImageFile::formatOfName(const std::u16string& name) {
    if (name.find(u".tga") != std::u16string::npos) {
        return Format::TGA;
    }
    if (name.find(u".bmp") != std::u16string::npos) {
        return Format::BMP;
    }
    if (name.find(u".jpg") != std::u16string::npos) {
        return Format::JPG;
    }
    RYX_ERROR_AS(u"MemoryImageFile::unpurge", u"Unknown image format (%s).", name);
}

// load() must come first because decode reads data, and unload() last because the loaders read
// straight from those bytes. A header-only image gets no pixels, so each call reads its file
// again.
void MemoryImageFile::unpurge() {
    if (pImageData || imageName.empty()) {
        return;
    }
    load();
    decode(formatOfName(imageName), data->data, size_t(data->size));
    unload();
}

// Leaves nameless images alone, since there is no file to restore them from. Changes made by
// clear, blit, halveSize or dithering are lost, because unpurge decodes the file afresh.
void MemoryImageFile::purge() {
    if (!imageName.empty() && pImageData) {
        releasePixels();
    }
}

void MemoryImageFile::onRYXmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        purge();
    }
}

void MemoryImageFile::onPurge() {
    purge();
}

void MemoryImageFile::PixelsRelease::operator()(UColor* pixels) const {
    platform::freeBlock(pixels);
}

MemoryImageFile::Pixels MemoryImageFile::allocatePixels(size_t count) {
    auto* pixels = static_cast<UColor*>(platform::allocateBlock(count * sizeof(UColor)));
    if (pixels == nullptr) {
        throw std::bad_alloc();
    }
    return Pixels(pixels);
}

// releasePixels must run first: it takes the old size off the counter and reads it from width and
// height. Halving 256 x 256 takes off 262144 bytes and then adds 65536.
void MemoryImageFile::adoptPixels(Pixels pixels, int32_t newWidth, int32_t newHeight) {
    releasePixels();
    pImageData = std::move(pixels);
    width = newWidth;
    height = newHeight;
    memoryImageFileBytes += int64_t(pixelCount()) * 4;
}

void MemoryImageFile::releasePixels() {
    if (!pImageData) {
        return;
    }
    memoryImageFileBytes -= int64_t(pixelCount()) * 4;
    // release() gives up the pointer without calling PixelsRelease, so the owner's array survives.
    // Either way pImageData ends up null.
    if (bForeignData) {
        (void)pImageData.release();
    } else {
        pImageData.reset();
    }
}

void MemoryImageFile::decode(Format format, const uint8_t* bytes, size_t size) {
    switch (format) {
    case Format::TGA:
        loadTGA(bytes, size);
        break;
    case Format::BMP:
        loadBMP(bytes, size);
        break;
    case Format::JPG:
        loadJPG(bytes, size);
        break;
    }
}

// Has to pass before pixelCount() is used, because a negative side would become a huge size_t. Two
// sides of 16384 make 268435456 pixels, or 1 GiB.
void MemoryImageFile::checkSize(const char16_t* function) const {
    if (width <= 0 || height <= 0) {
        RYX_ERROR_AS(function, u"Image '%s' has an invalid size (%dx%d).", imageName, width, height);
    }
    if (width > MEMORYIMAGEFILE_MAX_SIDE || height > MEMORYIMAGEFILE_MAX_SIDE) {
        RYX_ERROR_AS(function, u"Image '%s' is too large (%dx%d; at most %d pixels a side).", imageName,
                     width, height, MEMORYIMAGEFILE_MAX_SIDE);
    }
}

void MemoryImageFile::checkFileLength(const char16_t* function, const char16_t* kind, size_t size,
                                      uint64_t needed) const {
    if (uint64_t(size) < needed) {
        RYX_ERROR_AS(function, u"%s file '%s' is too short: %I64d bytes, %I64d needed.", kind, imageName,
                     int64_t(size), int64_t(needed));
    }
}

// The length is checked twice: for 18 bytes before a header field is read, then for the pixels
// once the size is known. A 2 x 2 image needs 18 + 16 = 34 bytes.
void MemoryImageFile::loadTGA(const uint8_t* bytes, size_t size) {
    checkFileLength(u"MemoryImageFile::loadTGA", u"TGA", size, TGA_HEADER_BYTES);
    if (bytes[2] != TGA_UNCOMPRESSED_TRUE_COLOUR) {
        RYX_ERROR(u"TGA is compressed.");
    }
    if (bytes[16] != 32) {
        RYX_ERROR(u"TGA depth is not 32 bits");
    }
    if ((bytes[17] & TGA_TOP_LEFT_ORIGIN) != 0) {
        RYX_ERROR(u"TGA is flipped vertically.");
    }
    width = readInt16(bytes + 12);
    height = readInt16(bytes + 14);
    bHasAlpha = true;
    checkSize(u"MemoryImageFile::loadTGA");
    checkFileLength(u"MemoryImageFile::loadTGA", u"TGA", size, TGA_HEADER_BYTES + uint64_t(pixelCount()) * 4);
    if (headerOnly()) {
        return;
    }
    Pixels pixels = allocatePixels(pixelCount());
    // The file's rows run from the bottom up.
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
        const uint8_t* source = bytes + TGA_HEADER_BYTES + size_t(fileRow) * size_t(width) * 4;
        copyBytesToPixels(pixels.get() + size_t(height - 1 - fileRow) * size_t(width), source, size_t(width));
    }
    adoptPixels(std::move(pixels), width, height);
}

void MemoryImageFile::loadBMP(const uint8_t* bytes, size_t size) {
    checkFileLength(u"MemoryImageFile::loadBMP", u"BMP", size, BMP_HEADER_BYTES);
    if (readInt16(bytes + 28) != 24) {
        RYX_ERROR(u"Only 24-bit BMPs are supported.");
    }
    if (readLittleEndian32(bytes + 30) != BMP_UNCOMPRESSED) {
        RYX_ERROR(u"BMP file '%s' is compressed; only uncompressed BMPs are supported.", imageName);
    }
    width = readInt32(bytes + 18);
    height = readInt32(bytes + 22);
    bHasAlpha = false;
    // Caught ahead of checkSize, which would report a top-down file as having an invalid size.
    if (height < 0) {
        RYX_ERROR(u"BMP file '%s' is stored top-down; only bottom-up BMPs are supported.", imageName);
    }
    checkSize(u"MemoryImageFile::loadBMP");
    const uint32_t pixelOffset = readLittleEndian32(bytes + 10);
    const size_t rowBytes = bmpRowBytes(width);
    // Both terms are 64 bits wide, so a large pixelOffset cannot wrap the sum. A 5 x 2 image with
    // its pixels at 54 needs 54 + 2 * 16 = 86 bytes.
    checkFileLength(u"MemoryImageFile::loadBMP", u"BMP", size,
                    uint64_t(pixelOffset) + uint64_t(rowBytes) * height);
    if (headerOnly()) {
        return;
    }
    Pixels pixels = allocatePixels(pixelCount());
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
        const uint8_t* source = bytes + pixelOffset + size_t(fileRow) * rowBytes;
        UColor* target = pixels.get() + size_t(height - 1 - fileRow) * size_t(width);
        for (int32_t x = 0; x < width; ++x, source += 3) {
            // The file holds blue, green, red. Shifts build the value without regard to byte
            // order: hex bytes 10 20 30 become 0xFF302010.
            target[x] = OPAQUE | UColor(source[2]) << 16 | UColor(source[1]) << 8 | source[0];
        }
    }
    adoptPixels(std::move(pixels), width, height);
}

// Goes through header, start, rows and finish in that order; a false result means that
// jpeg.error() holds the message. The size checks sit before start so that no pixels are allocated
// for a file that fails them.
void MemoryImageFile::loadJPG(const uint8_t* bytes, size_t size) {
    JpegDecompressor jpeg(bytes, size);
    const auto failed = [this, &jpeg]() {
        RYX_ERROR_AS(utf8ToWide(jpeg.error().function), u"JPEG file '%s' could not be decoded: %hs",
                     imageName, jpeg.error().message);
    };
    if (!jpeg.readHeader()) {
        failed();
    }
    width = int32_t(jpeg.info().image_width);
    height = int32_t(jpeg.info().image_height);
    bHasAlpha = false;
    checkSize(u"MemoryImageFile::loadJPG");
    // Keeps a short file from asking for a huge array: 1000 bytes allow 512000 pixels, so 800 x
    // 600 passes and 1024 x 768 does not.
    if (uint64_t(pixelCount()) > uint64_t(size) * JPEG_MAX_PIXELS_PER_BYTE) {
        RYX_ERROR(u"JPEG file '%s' declares %dx%d pixels, more than its %I64d bytes can hold.", imageName,
                  width, height, int64_t(size));
    }
    if (headerOnly()) {
        return;
    }
    // Looked at before start(), which asks for a different output space. Until then libjpeg
    // proposes one from the file's own, such as RGB for the usual YCbCr files.
    switch (jpeg.info().out_color_space) {
    case JCS_RGB:
        break;
    case JCS_GRAYSCALE:
        RYX_ERROR(u"Not implemented.");
    case JCS_CMYK:
        RYX_ERROR(u"JPEG file '%s' holds CMYK colour; only colour and greyscale JPEGs are read.", imageName);
    default:
        RYX_ERROR(u"JPEG file '%s' has an unsupported colour space (%d components).", imageName,
                  jpeg.info().num_components);
    }
    // Decoded straight into the pixels: B, G, R and opaque alpha in the machine's order of a UColor.
    if (!jpeg.start(LITTLE_ENDIAN_MACHINE ? JCS_EXT_BGRA : JCS_EXT_ARGB)) {
        failed();
    }
    Pixels pixels = allocatePixels(pixelCount());
    if (!jpeg.readRows(reinterpret_cast<uint8_t*>(pixels.get()), size_t(width) * sizeof(UColor)) ||
        !jpeg.finish()) {
        failed();
    }
    adoptPixels(std::move(pixels), width, height);
}

void MemoryImageFile::halveSize() {
    RYX_LOG(u"Halving texture size (original size: %dx%d)", width, height);
    RYX_ASSERT(!bForeignData);
    RYX_ASSERT(pImageData != nullptr);
    // Rounding down keeps 2 * x + 1 and 2 * y + 1 inside the old image: a width of 5 gives 2, and
    // the last column read is 3.
    const int32_t newWidth = width / 2;
    const int32_t newHeight = height / 2;
    Pixels halved = allocatePixels(size_t(newWidth) * size_t(newHeight));
    for (int32_t y = 0; y < newHeight; ++y) {
        for (int32_t x = 0; x < newWidth; ++x) {
            halved[size_t(y) * size_t(newWidth) + size_t(x)] =
                averageOfFour(pixel(2 * x, 2 * y), pixel(2 * x + 1, 2 * y), pixel(2 * x, 2 * y + 1),
                              pixel(2 * x + 1, 2 * y + 1));
        }
    }
    adoptPixels(std::move(halved), newWidth, newHeight);
}

void MemoryImageFile::clear(const PixelRect* rect, bool bWhite) {
    RYX_ASSERT(!bForeignData);
    RYX_ASSERT(pImageData != nullptr);
    const PixelRect whole{0, 0, height, width};
    if (!rect) {
        rect = &whole;
    }
    // right and bottom are exclusive: left 2, right 5, top 1 and bottom 3 fill three columns of
    // two rows. An empty or reversed rectangle fills nothing.
    RYX_ASSERT(rect->left >= 0 && rect->top >= 0 && rect->right <= width && rect->bottom <= height);
    const UColor fill = bWhite ? TRANSPARENT_WHITE : 0;
    for (int32_t y = rect->top; y < rect->bottom; ++y) {
        for (int32_t x = rect->left; x < rect->right; ++x) {
            pixel(x, y) = fill;
        }
    }
}

void MemoryImageFile::blit(const MemoryImageFile* sourceData, const PixelRect* sourceRect,
                           const PixelPoint* destPoint) {
    RYX_ASSERT(!bForeignData);
    RYX_ASSERT(pImageData != nullptr && sourceData->pImageData != nullptr);
    const PixelRect wholeSource{0, 0, sourceData->height, sourceData->width};
    const PixelPoint origin{0, 0};
    if (!sourceRect) {
        sourceRect = &wholeSource;
    }
    if (!destPoint) {
        destPoint = &origin;
    }
    RYX_ASSERT(sourceRect->left >= 0 && sourceRect->top >= 0 && sourceRect->right <= sourceData->width &&
               sourceRect->bottom <= sourceData->height);
    RYX_ASSERT(destPoint->x >= 0 && destPoint->y >= 0 && destPoint->x + sourceRect->width() <= width &&
               destPoint->y + sourceRect->height() <= height);
    // Comes before the copy because a negative width would become a huge byte count in memmove.
    if (sourceRect->width() <= 0 || sourceRect->height() <= 0) {
        return;
    }
    for (int32_t row = 0; row < sourceRect->height(); ++row) {
        const UColor* source = sourceData->pImageData.get() +
                               size_t(sourceRect->top + row) * size_t(sourceData->width) +
                               size_t(sourceRect->left);
        std::memmove(&pixel(destPoint->x, destPoint->y + row), source,
                     size_t(sourceRect->width()) * sizeof(UColor));
    }
}

void MemoryImageFile::ditherDiffusion12bpp() {
    RYX_ASSERT(!bForeignData);
    ditherDiffusion(0xF0, 0x0F);
}

void MemoryImageFile::ditherDiffusion15bpp() {
    RYX_ASSERT(!bForeignData);
    ditherDiffusion(0xF8, 0x07);
}

// Error rows of width + 2 cells of four 8-bit counters (B, G, R, spare); cell k + 1 is pixel k's.
void MemoryImageFile::ditherDiffusion(uint8_t mask, uint8_t remainderBits) {
    RYX_ASSERT(pImageData != nullptr);
    // The extra cell at each end takes error that leaves the row, so cell - 1 and cell + 1 need no
    // edge test.
    const size_t cells = size_t(width) + 2;
    std::vector<uint8_t> current(cells * 4);
    std::vector<uint8_t> next(cells * 4);
    // Cells hold sixteenths of a colour step. A pixel inside the row collects at most 7 + 1 + 5 +
    // 3 = 16 shares of an error of 15, which is 240 and fits the byte.
    const auto add = [](std::vector<uint8_t>& row, size_t cell, int index, uint32_t amount) {
        row[cell * 4 + size_t(index)] = uint8_t(row[cell * 4 + size_t(index)] + amount);
    };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            UColor& color = pixel(x, y);
            const size_t cell = size_t(x) + 1;
            for (int index = 0; index < 3; ++index) {
                // The sum is capped so that it cannot spill into the next channel. With mask 0xF0
                // and no error waiting, 90 is stored as 80 and leaves 10: 70 goes to the next
                // pixel, which adds 70 / 16 = 4, and 30, 50 and 10 go to the row below.
                const uint32_t value =
                    std::min<uint32_t>(channel(color, index) + current[cell * 4 + size_t(index)] / 16, 255);
                color = (color & ~(0xFFu << (8 * index))) | (value & mask) << (8 * index);
                const uint32_t error = value & remainderBits;
                add(current, cell + 1, index, 7 * error);
                add(next, cell - 1, index, 3 * error);
                add(next, cell, index, 5 * error);
                add(next, cell + 1, index, error);
            }
        }
        // Error that ran off either edge continues on the next row's first pixel.
        for (int index = 0; index < 3; ++index) {
            add(next, 1, index, uint32_t(current[(cells - 1) * 4 + size_t(index)]) + next[size_t(index)]);
        }
        // Cleared before the swap, since this row is the next one to collect error.
        std::fill(current.begin(), current.end(), 0);
        std::swap(current, next);
    }
}

void MemoryImageFile::saveBMP(const std::u16string& path) const {
    RYX_ASSERT(pImageData != nullptr);
    const size_t rowBytes = bmpRowBytes(width);
    ByteWriter out;
    out.u16(BMP_SIGNATURE);
    out.u32(uint32_t(BMP_HEADER_BYTES + size_t(height) * rowBytes));
    out.u16(0);
    out.u16(0);
    out.u32(BMP_HEADER_BYTES);
    out.u32(BMP_INFO_HEADER_BYTES);
    out.u32(uint32_t(width));
    out.u32(uint32_t(height));
    out.u16(1);
    out.u16(24);
    // Compression, image size, both resolutions and both colour counts; 0 is valid for each in an
    // uncompressed file.
    out.zeros(6 * 4);
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            const UColor color = pixel(x, y);
            out.u8(uint8_t(channel(color, 0)));
            out.u8(uint8_t(channel(color, 1)));
            out.u8(uint8_t(channel(color, 2)));
        }
        out.zeros(rowBytes - size_t(width) * 3);
    }
    writeFile(path, out.bytes);
}

void MemoryImageFile::saveTGA(const std::u16string& path) const {
    RYX_ASSERT(pImageData != nullptr);
    ByteWriter out;
    out.u8(0);
    out.u8(0);
    out.u8(TGA_UNCOMPRESSED_TRUE_COLOUR);
    // Five bytes of colour map data and four of origin, which puts the width at offset 12, where
    // loadTGA reads it.
    out.zeros(5 + 4);
    out.u16(uint32_t(width) & 0xFFFF);
    out.u16(uint32_t(height) & 0xFFFF);
    out.u8(32);
    out.u8(TGA_ALPHA_BITS_BOTTOM_LEFT);
    out.bytes.resize(TGA_HEADER_BYTES + pixelCount() * 4);
    for (int32_t y = height - 1; y >= 0; --y) {
        uint8_t* target = out.bytes.data() + TGA_HEADER_BYTES + size_t(height - 1 - y) * size_t(width) * 4;
        copyPixelsToBytes(target, &pImageData[size_t(y) * size_t(width)], size_t(width));
    }
    writeFile(path, out.bytes);
}

void MemoryImageFile::saveJPG(int quality, const std::u16string& path) const {
    RYX_ASSERT(pImageData != nullptr);
    // Declared before jpeg, which is built on it, and so destroyed after it.
    FileStream file(STREAM_WRITE, path);
    if (!file.bOpen) {
        return;
    }
    JpegCompressor jpeg(file);
    if (!jpeg.compress(pImageData.get(), width, height, quality)) {
        RYX_ERROR_AS(utf8ToWide(jpeg.error().function), u"%hs", jpeg.error().message);
    }
}
