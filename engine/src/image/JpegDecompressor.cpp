#include "image/JpegDecompressor.h"

#include <algorithm>
#include <csetjmp>

namespace {

constexpr int ROWS_PER_READ = 16;

// The whole file is in the buffer from the start: a request for more means the data ran out.
boolean kb_fill_input_buffer(j_decompress_ptr info) {
    reinterpret_cast<JpegErrorTrap*>(info->err)->fail("kb_fill_input_buffer", "Should not ever be called.");
}

// libjpeg papers over damaged data (a segment cut short, a bad marker) with a warning and made-up
// pixels, decoding the whole declared size from a few bytes. Images of the program's own are never
// damaged: a warning stops decoding as an error does. Trace messages (level 0 and up) stay quiet.
void failOnWarning(j_common_ptr info, int messageLevel) {
    if (messageLevel >= 0) {
        return;
    }
    JpegErrorTrap* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    info->err->format_message(info, trap->message);
    trap->function = "MemoryImageFile::loadJPG";
    std::longjmp(trap->jump, 1);
}

} // namespace

JpegDecompressor::JpegDecompressor(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {
    trap.manager.emit_message = failOnWarning;
    decompressor.err = &trap.manager;
}

JpegDecompressor::~JpegDecompressor() {
    jpeg_destroy_decompress(&decompressor);
}

// Each step sets the jump point before calling into the library; a library error lands there.
bool JpegDecompressor::create() {
    if (setjmp(trap.jump)) {
        return false;
    }
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, bytes, size);
    // The memory source's skip stops at the end of the data and then asks for more: that fails here.
    decompressor.src->fill_input_buffer = kb_fill_input_buffer;
    created = true;
    return true;
}

bool JpegDecompressor::readHeader() {
    if (!created && !create()) {
        return false;
    }
    if (setjmp(trap.jump)) {
        return false;
    }
    jpeg_read_header(&decompressor, TRUE);
    return true;
}

bool JpegDecompressor::start(J_COLOR_SPACE outColorSpace) {
    if (setjmp(trap.jump)) {
        return false;
    }
    decompressor.out_color_space = outColorSpace;
    jpeg_start_decompress(&decompressor);
    return true;
}

bool JpegDecompressor::readRows(uint8_t* firstRow, size_t rowBytes) {
    if (setjmp(trap.jump)) {
        return false;
    }
    JSAMPROW rows[ROWS_PER_READ];
    while (decompressor.output_scanline < decompressor.output_height) {
        const JDIMENSION first = decompressor.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(ROWS_PER_READ, decompressor.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = firstRow + (size_t(first) + i) * rowBytes;
        }
        jpeg_read_scanlines(&decompressor, rows, count);
    }
    return true;
}

bool JpegDecompressor::finish() {
    if (setjmp(trap.jump)) {
        return false;
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}
