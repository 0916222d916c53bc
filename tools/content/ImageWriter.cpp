/*
 * Copies the pixels into an engine image and saves it in the format that the file name selects,
 * flattening transparency for JPEG only.
 */
#include "ImageWriter.h"

#include "ContentError.h"
#include "image/MemoryImageFile.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <filesystem>

namespace {

// The integer division rounds down: channel 200 at alpha 128 becomes 100.
UColor overBlack(UColor color) {
    const uint32_t a = alphaOf(color);
    return makeColor(255, channelOf(color, 16) * a / 255, channelOf(color, 8) * a / 255,
                     channelOf(color, 0) * a / 255);
}

} // namespace

void ImageWriter::write(const Bitmap& bitmap, const std::string& path, int jpegQuality) {
    MemoryImageFile image(bitmap.width, bitmap.height);
    const bool bJpeg = isJpegName(path);
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
        image.pImageData[i] = bJpeg ? overBlack(bitmap.pixels[i]) : bitmap.pixels[i];
    }
    std::error_code error;
    // An old file must go first, or the existence check after saving would pass even when the save
    // failed.
    std::filesystem::remove(path, error);
    if (bJpeg) {
        image.saveJPG(jpegQuality, utf8ToWide(path));
    } else {
        image.saveTGA(utf8ToWide(path));
    }
    if (!std::filesystem::exists(path, error)) {
        throw ContentError(path + ": cannot be written");
    }
}
