#include "image/JpegErrorTrap.h"

#include "core/Logger.h"

#include <cstring>

namespace {

// The manager is the trap's first member, so the trap starts where the manager does.
JpegErrorTrap* trapOf(j_common_ptr info) {
    return reinterpret_cast<JpegErrorTrap*>(info->err);
}

void my_error_exit(j_common_ptr info) {
    JpegErrorTrap* trap = trapOf(info);
    info->err->format_message(info, trap->message);
    trap->function = "my_error_exit";
    std::longjmp(trap->jump, 1);
}

// Warnings (damaged but readable data) go to the log instead of the standard error stream.
void logWarning(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    RYX_LOG_AS(u"MemoryImageFile::loadJPG", u"%hs", text);
}

} // namespace

JpegErrorTrap::JpegErrorTrap() {
    jpeg_std_error(&manager);
    manager.error_exit = my_error_exit;
    manager.output_message = logWarning;
}

void JpegErrorTrap::fail(const char* failingFunction, const char* text) {
    function = failingFunction;
    std::strncpy(message, text, sizeof message - 1);
    std::longjmp(jump, 1);
}
