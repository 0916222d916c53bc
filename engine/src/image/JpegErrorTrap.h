#pragma once
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

// The error manager of one libjpeg object. A library error never unwinds through the library: it
// keeps the message and jumps back to the step that set the jump point, which then reports failure.
struct JpegErrorTrap {
    JpegErrorTrap();
    JpegErrorTrap(const JpegErrorTrap&) = delete;
    JpegErrorTrap& operator=(const JpegErrorTrap&) = delete;

    // Stops with a message of the program's own, as a library error would.
    [[noreturn]] void fail(const char* function, const char* text);

    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    // The function the failure is reported from and its message.
    const char* function = "";
    char message[JMSG_LENGTH_MAX] = {};
};
