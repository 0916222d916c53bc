/*
 * Compresses an image in memory to JPEG and writes it to an open file through a fixed buffer.
 * compress sets up the library, feeds it rows in batches and finishes; meanwhile the library calls
 * the static destination functions, which reach the object through client_data.
 */
#include "image/JpegCompressor.h"

#include "io/FileStream.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t OUTPUT_BUFFER_BYTES = 65536;
constexpr int ROWS_PER_WRITE = 16;

} // namespace

JpegCompressor& JpegCompressor::ownerOf(j_compress_ptr info) {
    return *static_cast<JpegCompressor*>(info->client_data);
}

void JpegCompressor::startDestination(j_compress_ptr info) {
    JpegCompressor& owner = ownerOf(info);
    owner.destination.next_output_byte = owner.buffer.data();
    owner.destination.free_in_buffer = owner.buffer.size();
}

boolean JpegCompressor::writeFullBuffer(j_compress_ptr info) {
    JpegCompressor& owner = ownerOf(info);
    // libjpeg calls this with the buffer full and its own pointer and free count not updated, so
    // the whole buffer is written regardless of them.
    owner.file.write(owner.buffer.data(), static_cast<int32_t>(owner.buffer.size()));
    startDestination(info);
    return TRUE;
}

void JpegCompressor::writeRest(j_compress_ptr info) {
    JpegCompressor& owner = ownerOf(info);
    // Only the tail is left here: 100,000 bytes of output make one full write of 65,536 and a rest
    // of 34,464.
    const size_t used = owner.buffer.size() - owner.destination.free_in_buffer;
    owner.file.write(owner.buffer.data(), static_cast<int32_t>(used));
}

JpegCompressor::JpegCompressor(FileStream& file) : file(file), buffer(OUTPUT_BUFFER_BYTES) {
    compressor.err = &trap.manager;
    // Kept by the library through its creation; the destination callbacks find this object by it.
    compressor.client_data = this;
    destination.init_destination = startDestination;
    destination.empty_output_buffer = writeFullBuffer;
    destination.term_destination = writeRest;
}

JpegCompressor::~JpegCompressor() {
    jpeg_destroy_compress(&compressor);
}

bool JpegCompressor::compress(const UColor* pixels, int32_t width, int32_t height, int quality) {
    // A library error jumps back here from any call below, skipping destructors, so locals in this
    // function, setUp and writeRows must not need one.
    if (setjmp(trap.jump)) {
        return false;
    }
    setUp(width, height, quality);
    jpeg_start_compress(&compressor, TRUE);
    writeRows(pixels, width, height);
    jpeg_finish_compress(&compressor);
    return true;
}

void JpegCompressor::setUp(int32_t width, int32_t height, int quality) {
    jpeg_create_compress(&compressor);
    // Set after creation, which clears the structure except for err and client_data.
    compressor.dest = &destination;
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    // The pixels as held, 0xAARRGGBB in the machine's byte order; the file holds R, G, B.
    compressor.input_components = 4;
    // Pixel 0xFF102030 lies in memory as 30 20 10 FF on a little-endian machine. The colour space
    // must be set before jpeg_set_defaults, which derives the file's colour space from it.
    compressor.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
}

void JpegCompressor::writeRows(const UColor* pixels, int32_t width, int32_t height) {
    JSAMPROW rows[ROWS_PER_WRITE];
    // The library advances next_scanline by the rows it took, so each round resumes there; 40 rows
    // go in as 16, 16 and 8.
    while (compressor.next_scanline < static_cast<JDIMENSION>(height)) {
        const JDIMENSION first = compressor.next_scanline;
        const JDIMENSION count =
            std::min<JDIMENSION>(ROWS_PER_WRITE, static_cast<JDIMENSION>(height) - first);
        for (JDIMENSION i = 0; i < count; ++i) {
            // libjpeg takes rows as writable pointers but only reads input rows.
            rows[i] =
                reinterpret_cast<JSAMPROW>(const_cast<UColor*>(pixels + (size_t(first) + i) * size_t(width)));
        }
        jpeg_write_scanlines(&compressor, rows, count);
    }
}
