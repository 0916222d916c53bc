/*
 * Produces TGA, BMP and JPEG files in memory, along with a pixel pattern to fill them. The TGA and
 * BMP structs take pixels top to bottom and write the rows in reverse, while their header fields
 * can be altered to describe other variants. JPEG data comes from libjpeg, with one repeated
 * sample value.
 */
#pragma once
// Image files made byte by byte for the image and skin information tests.

#include "io/ArchiveTestSupport.h"
#include "util/UColor.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

inline void appendInt16(Bytes& bytes, int32_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

// Overwrites four bytes already in the vector, so offset + 4 must not exceed its size.
inline void putInt32(Bytes& bytes, size_t offset, int32_t value) {
    writeInt32LE(bytes.data() + offset, value);
}

// An uncompressed 32-bit TGA with a bottom-left origin; rows given top to bottom.
struct TgaFile {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<UColor> pixels;
    uint8_t imageType = 2;
    // Changes only the header: bytes() writes four bytes per pixel whatever the depth says.
    uint8_t depth = 32;
    uint8_t descriptor = 0x08;

    Bytes bytes() const {
        // These 12 bytes and the 6 appended next form the 18-byte TGA header.
        Bytes file = {0, 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        appendInt16(file, width);
        appendInt16(file, height);
        file.push_back(depth);
        file.push_back(descriptor);
        for (int32_t y = height - 1; y >= 0; --y) {
            for (int32_t x = 0; x < width; ++x) {
                appendInt32(file, int32_t(pixels[size_t(y * width + x)]));
            }
        }
        return file;
    }
};

// A 24-bit bottom-up BMP; rows given top to bottom (alpha ignored).
struct BmpFile {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<UColor> pixels;
    // Like compression, this reaches the header only; the rows stay at 24 bits.
    int32_t bitCount = 24;
    int32_t compression = 0;

    Bytes bytes() const {
        // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
        const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
        // The 14-byte file header and 40-byte info header start as zeros, so fields not set below
        // stay 0.
        Bytes file(54);
        file[0] = 'B';
        file[1] = 'M';
        putInt32(file, 2, int32_t(54 + rowBytes * size_t(height)));
        putInt32(file, 10, 54);
        putInt32(file, 14, 40);
        putInt32(file, 18, width);
        putInt32(file, 22, height);
        file[26] = 1;
        file[28] = uint8_t(bitCount);
        putInt32(file, 30, compression);
        for (int32_t y = height - 1; y >= 0; --y) {
            for (int32_t x = 0; x < width; ++x) {
                const UColor color = pixels[size_t(y * width + x)];
                // Lowest byte first gives the blue, green, red order of BMP.
                file.push_back(uint8_t(color));
                file.push_back(uint8_t(color >> 8));
                file.push_back(uint8_t(color >> 16));
            }
            file.resize(file.size() + rowBytes - size_t(width) * 3);
        }
        return file;
    }
};

// A JPEG of the given colour space made by libjpeg itself; every sample is the same value.
inline Bytes jpegFile(int32_t width, int32_t height, J_COLOR_SPACE space, int components,
                      uint8_t sample = 0x80) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components), sample);
    // libjpeg advances next_scanline itself, so the same row is passed for every line.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Finishing sets the final buffer address and size, so the copy comes after it. The buffer
    // belongs to the caller and needs its own free.
    Bytes file(output, output + outputSize);
    jpeg_destroy_compress(&info);
    std::free(output);
    return file;
}

// Distinct opaque-and-translucent colours for checking positions and channels.
inline std::vector<UColor> patternPixels(int32_t width, int32_t height) {
    std::vector<UColor> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Pixel x 1, y 2 becomes 0x30224182. Up to x 7 and y 15 each part fits its byte;
            // beyond that alpha wraps or red spills into alpha.
            pixels.push_back(UColor(0x10 + 0x20 * x) << 24 | UColor(0x11 * y) << 16 | UColor(0x40 + x) << 8 |
                             UColor(0x80 + y));
        }
    }
    return pixels;
}
