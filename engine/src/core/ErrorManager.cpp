/*
 * Turns failed checks and reported errors into one text, logs it and ends the program. The raise
 * functions build the text and pass it through error to fail, which hands it to an installed sink
 * or else runs the closing steps in finishFatalError. Nested calls share the progress record: an
 * error raised during those steps comes back through fail and goes on with the steps not yet
 * begun. ScopedFatalErrorCatcher installs a sink that throws instead.
 */
#include "core/ErrorManager.h"

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/FileUtils.h"
#include "render/HResult.h"
#include "render/RyxGraphics.h"

#include <ryx/platform/System.h>
#include <ryx/platform/Window.h>

#include <cstdlib>

RuntimeClass ErrorManager::classRecord(u"ErrorManager", nullptr, nullptr);

namespace {

ErrorManager::FatalErrorSink fatalErrorSink = nullptr;

// What the fatal path has begun, so that an error raised inside it skips every step already started.
struct FatalErrorProgress {
    bool bActive = false;
    bool bScreenshotTaken = false;
    bool bPresentationRestored = false;
    bool bDeviceReleased = false;
    bool bMessageShown = false;
    bool bCrashLogCopied = false;
    bool bExiting = false;
    std::u16string firstText;
};
FatalErrorProgress progress;

void logError(const std::u16string& text) { logFunctionMessage(u"ErrorManager::error", text); }

// The crash picture, the desktop back from full screen, the device released: each step at most once.
void leaveGraphics() {
    RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    if (!graphics) {
        return;
    }
    if (!progress.bScreenshotTaken) {
        // The flag is set before the call, so an error inside it comes back here and moves on
        // instead of repeating the step. The picture comes first because the device is released
        // below.
        progress.bScreenshotTaken = true;
        graphics->saveScreenshot(nullptr, getCrashScreenshotPath());
    }
    if (!progress.bPresentationRestored && graphics->bFullScreen) {
        progress.bPresentationRestored = true;
        graphics->bFullScreen = false;
        graphics->restorePresentation(true);
    }
    if (!progress.bDeviceReleased) {
        progress.bDeviceReleased = true;
        graphics->dxDevice.reset();
        graphics->dxD3D.reset();
    }
}

[[noreturn]] void finishFatalError() {
    leaveGraphics();
    platform::showCursor(true);
    if (!progress.bMessageShown) {
        progress.bMessageShown = true;
        platform::showErrorBox("Error", wideToUtf8(progress.firstText));
    }
    logFunctionMessage(u"ErrorManager::error", u"Forced exit.");
    // The copy closes the log, so the exit line above has to be written before it.
    if (!progress.bCrashLogCopied) {
        progress.bCrashLogCopied = true;
        if (ryx && ryx->pLogger) {
            ryx->pLogger->copyToCrashLog();
        }
    }
    // std::exit runs static destructors and exit handlers, and calling it again from one of them
    // is undefined, so an error raised there ends through std::_Exit.
    if (progress.bExiting) {
        std::_Exit(-1);
    }
    progress.bExiting = true;
    std::exit(-1);
}

}  // namespace

ErrorManager::ErrorManager() { RYX_LOG(u"Starting..."); }

void ErrorManager::fail(const std::u16string& text) {
    if (progress.bActive) {
        logError(text);
        finishFatalError();
    }
    logError(text);
    // bActive stays false on this path, so a throwing sink can serve later errors too. A sink that
    // returns ends in exit code 1, since fail must not return.
    if (fatalErrorSink) {
        fatalErrorSink(text);
        std::exit(1);
    }
    progress.bActive = true;
    progress.firstText = text;
    if (ryx) {
        ryx->bShuttingDown = true;
    }
    finishFatalError();
}

std::u16string ErrorManager::hresultToString(int32_t result) {
    if (result >= 0) {
        return u"S_OK";
    }
    // The cast shows the bit pattern: -2147467259 is printed as 0x80004005.
    return formatString(u"%s (0x%08x)", getResultCodeName(result), static_cast<uint32_t>(result));
}

void ErrorManager::setSink(FatalErrorSink sink) { fatalErrorSink = sink; }

ErrorManager::FatalErrorSink ErrorManager::getSink() { return fatalErrorSink; }

void raiseAssertionFailure(const std::u16string& error, const char* statement, const std::u16string& function,
                     const char* file, int line) {
    // The texts go in as arguments, so the % of a condition such as n % 2 == 0 is not read as a
    // format.
    ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", error,
                        utf8ToWide(statement), function, getFileNamePart(utf8ToWide(file)), line);
}

void raiseError(const std::u16string& message, const std::u16string& function, const char* file, int line) {
    ErrorManager::error(u"Error: %s\n Function: %s()\n File: %s\n Line: %d", message, function,
                        getFileNamePart(utf8ToWide(file)), line);
}

FatalError::FatalError(const std::u16string& text) : std::runtime_error(wideToUtf8(text)), message(text) {}

namespace {
[[noreturn]] void throwFatalError(const std::u16string& text) { throw FatalError(text); }
}  // namespace

// The old sink is saved before the new one is set, so catchers can be nested if they end in
// reverse order.
ScopedFatalErrorCatcher::ScopedFatalErrorCatcher() : previous(ErrorManager::getSink()) {
    ErrorManager::setSink(throwFatalError);
}

ScopedFatalErrorCatcher::~ScopedFatalErrorCatcher() { ErrorManager::setSink(previous); }
