/*
 * Converts between PNG files and 8-bit BGRA bitmaps through libpng's simplified API, turning its
 * failures into ContentError with the path and the library's message.
 */
#include "PngCodec.h"

#include "ContentError.h"

#include <png.h>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB");

Bitmap PngCodec::read(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw ContentError(path + ": " + image.message);
    }
    // Set after the header is read, so that libpng converts whatever the file holds to this
    // layout.
    image.format = PNG_FORMAT_BGRA;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        // Leaving before the finishing call means the read state must be released here.
        png_image_free(&image);
        throw ContentError(path + ": unusable image size");
    }
    Bitmap bitmap(int32_t(image.width), int32_t(image.height));
    // A row stride of 0 means tightly packed rows. This call frees the read state itself, even on
    // failure.
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), 0, nullptr)) {
        throw ContentError(path + ": " + image.message);
    }
    return bitmap;
}

void PngCodec::write(const std::string& path, const Bitmap& bitmap) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(bitmap.width);
    image.height = uint32_t(bitmap.height);
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bitmap.pixels.data(), 0, nullptr)) {
        throw ContentError(path + ": " + image.message);
    }
}
