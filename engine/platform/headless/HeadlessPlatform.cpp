/*
 * Holds the process-wide headless switch and the one draw log.
 */
#include "ryx/platform/Headless.h"

namespace platform {
namespace {

bool bHeadlessPlatform = false;

HeadlessDrawLog& drawLog() {
    static HeadlessDrawLog log;
    return log;
}

} // namespace

void setHeadlessPlatform(bool bHeadless) {
    bHeadlessPlatform = bHeadless;
}

bool isHeadlessPlatform() {
    return bHeadlessPlatform;
}

HeadlessDrawLog& headlessDrawLog() {
    return drawLog();
}

void resetHeadlessDrawLog() {
    // Carried across the reset, since assigning a fresh log also overwrites this flag.
    const bool bRecording = drawLog().bRecording;
    drawLog() = HeadlessDrawLog();
    drawLog().bRecording = bRecording;
}

} // namespace platform
