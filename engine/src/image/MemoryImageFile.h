#pragma once
#include "io/MemoryFile.h"
#include "util/PixelPoint.h"
#include "util/PixelRect.h"
#include "util/UColor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Read only the header: width, height and alpha, no pixels.
constexpr int MEMORYIMAGEFILE_HEADER_ONLY = 2;
// The largest width or height of an image, read or made.
constexpr int32_t MEMORYIMAGEFILE_MAX_SIDE = 16384;
constexpr int MEMORYIMAGEFILE_JPEG_SCREENSHOT_QUALITY = 60;

// The bytes of all pixel arrays held, width x height x 4 each.
extern int64_t memoryImageFileBytes;

// An image held as 32-bit pixels (rows top to bottom, no padding). A named image reads its file
// through the file manager, decodes it (uncompressed 32-bit TGA, 24-bit BMP, JPEG) and lets the
// file's bytes go; it can drop its pixels (purge) and read them again (unpurge).
class MemoryImageFile : public MemoryFile {
  public:
    enum class Format { TGA, BMP, JPG };

    // A named image; with MEMORYFILE_DELAYED and delayed loading on, the pixels come with unpurge.
    MemoryImageFile(int flags, const std::u16string& name);
    // A named image decoded from its file's bytes already in memory.
    MemoryImageFile(const std::u16string& name, const uint8_t* fileBytes, size_t fileSize, int flags = 0);
    // An image made in memory, all pixels 0 (transparent black).
    MemoryImageFile(int width, int height);
    ~MemoryImageFile() override;

    // The format the name shows: the first of ".tga", ".bmp" and ".jpg" found in it, exact case.
    static Format formatOfName(const std::u16string& name);

    void unpurge();
    void purge();
    void onRYXmodeChange(int oldMode, int newMode) override;
    void onPurge() override;

    // Averages each 2 x 2 block into one pixel; an odd last column or row is dropped.
    void halveSize();
    // Fills the rectangle (null: the whole image) with 0x00FFFFFF or with 0.
    void clear(const PixelRect* rect, bool bWhite);
    // Copies a rectangle of another image (null: all of it) to a point (null: 0, 0).
    void blit(const MemoryImageFile* sourceData, const PixelRect* sourceRect, const PixelPoint* destPoint);
    // Floyd-Steinberg error diffusion down to 4 or 5 bits per colour channel; alpha is kept.
    void ditherDiffusion12bpp();
    void ditherDiffusion15bpp();

    // Each writes nothing when the file cannot be created.
    void saveBMP(const std::u16string& path) const;
    void saveTGA(const std::u16string& path) const;
    void saveJPG(int quality, const std::u16string& path) const;

    UColor pixel(int32_t x, int32_t y) const { return pImageData[size_t(y) * size_t(width) + size_t(x)]; }
    UColor& pixel(int32_t x, int32_t y) { return pImageData[size_t(y) * size_t(width) + size_t(x)]; }

    bool bHasAlpha = true;
    int32_t width = 0;
    int32_t height = 0;
    // Frees pixels of a block of their own.
    struct PixelsRelease {
        void operator()(UColor* pixels) const;
    };
    using Pixels = std::unique_ptr<UColor[], PixelsRelease>;
    // Zero-filled pixels; a big picture's lie on pages of their own, handed back to the system when freed.
    static Pixels allocatePixels(size_t count);

    // Null while purged.
    Pixels pImageData;
    std::u16string imageName;
    int32_t loadFlags = 0;
    // The array belongs to someone else: it is never freed or changed here.
    bool bForeignData = false;

  private:
    void decode(Format format, const uint8_t* bytes, size_t size);
    void loadTGA(const uint8_t* bytes, size_t size);
    void loadBMP(const uint8_t* bytes, size_t size);
    void loadJPG(const uint8_t* bytes, size_t size);
    bool headerOnly() const { return (loadFlags & MEMORYIMAGEFILE_HEADER_ONLY) != 0; }
    void checkSize(const char16_t* function) const;
    void checkFileLength(const char16_t* function, const char16_t* kind, size_t size, uint64_t needed) const;
    // Takes the pixels of a new size; the counter follows.
    void adoptPixels(Pixels pixels, int32_t newWidth, int32_t newHeight);
    void releasePixels();
    void ditherDiffusion(uint8_t mask, uint8_t remainderBits);
    size_t pixelCount() const { return size_t(width) * size_t(height); }
};
