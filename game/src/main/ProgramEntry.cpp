/*
 * Starts the program, runs the window's message loop and shuts down in order. Waiting messages
 * come first; with none waiting, idleStep builds the engine if needed and runs one frame. When the
 * game wants to quit, the loop posts a close message, so this takes the same path through
 * windowProc and onWindowClose as the user closing the window. The loop itself ends only on the
 * quit message. The engine and the game live in the globals ryx and global, which createRYX and
 * deleteRYX build and tear down, also for a restart.
 */
#include "ProgramEntry.h"

#include "WindowProcedure.h"
#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/FileUtils.h"
#include "language/Language.h"
#include "online/HttpWorkers.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/CrashHandler.h>
#include <ryx/platform/Http.h>
#include <ryx/platform/InstanceLock.h>
#include <ryx/platform/System.h>
#include <ryx/platform/Window.h>

#include <cstdio>
#include <vector>

std::u16string executableName;
platform::Window* mainWindow = nullptr;

namespace {

constexpr uint32_t BACKGROUND_SLEEP_MILLISECONDS = 100;
const char16_t* const LOCK_FILE_NAME = u"Frostvale.lock";

// Only web pages and the program's own documents are handed to the desktop's opener.
bool isOpenableUrl(const std::u16string& url) {
    // rfind with position 0 tests the prefix only, so an address further inside the text does not
    // count. The comparison is case-sensitive. A path under the program folder must also contain
    // no "..", which could lead back out of it.
    return url.rfind(u"http://", 0) == 0 || url.rfind(u"https://", 0) == 0 ||
           (url.rfind(getGameProgramFolder(), 0) == 0 && url.find(u"..") == std::u16string::npos);
}

std::unique_ptr<TextTable> createLanguage() {
    return std::make_unique<Language>();
}

// What went wrong before the log opened: on stderr at once, in the log when it opens.
std::vector<std::u16string> startupProblems;

void reportStartupProblem(const std::u16string& text) {
    std::fprintf(stderr, "%s\n", wideToUtf8(text).c_str());
    startupProblems.push_back(text);
}

void logStartupProblems() {
    for (const std::u16string& problem : startupProblems) {
        RYX_LOG_AS(u"main", u"%s", problem);
    }
    // Cleared so that a restart, which runs createRYX again, does not log the same problems twice.
    startupProblems.clear();
}

void openDataFolder() {
    std::u16string failure;
    if (!openUserDataFolder(failure)) {
        reportStartupProblem(
            formatString(u"WARNING: The data folder could not be created (%s). Running without "
                         u"log, configuration, saved files, single-instance lock and crash files.",
                         failure));
    }
}

void installCrashFilter() {
    if (!platform::installCrashHandler(wideToUtf8(getGameUserFolder()), wideToUtf8(getCrashMiniDumpName()),
                                       wideToUtf8(getCrashLogName()))) {
        reportStartupProblem(
            formatString(u"WARNING: No crash files can be written to '%s'.", getGameUserFolder()));
    }
}

void storeArguments(int argc, char** argv) {
    // argc may be 0, in which case the name is derived from an empty text.
    executableName = getFileNamePart(utf8ToWide(argc > 0 ? argv[0] : ""));
    for (int i = 1; i < argc; ++i) {
        commandLineArguments.push_back(utf8ToWide(argv[i]));
    }
}

// Runs the message loop until the quit message; its exit code.
int runMessageLoop(platform::Window& window) {
    for (;;) {
        if (window.peekMessage()) {
            platform::WindowMessage message;
            int exitCode = 0;
            if (!window.getMessage(message, exitCode)) {
                return exitCode;
            }
            window.dispatchMessage(message);
        } else if (!idleStep(&window)) {
            // Only posted here; the next pass finds it in the queue and dispatches it.
            platform::WindowMessage close;
            close.type = platform::WindowMessageType::Close;
            window.postMessage(close);
        }
    }
}

} // namespace

bool isAnotherInstanceRunning() {
    const std::u16string lockPath = getGameUserFolder() + LOCK_FILE_NAME;
    switch (platform::acquireInstanceLock(wideToUtf8(lockPath))) {
    case platform::InstanceLockState::Held:
        return false;
    case platform::InstanceLockState::HeldElsewhere:
        return true;
    case platform::InstanceLockState::Unavailable:
        // An unusable lock counts as no other instance, so a read-only or missing folder does not
        // keep the game from starting.
        break;
    }
    reportStartupProblem(formatString(
        u"WARNING: The lock '%s' could not be taken; a second copy will not be noticed.", lockPath));
    return false;
}

bool idleStep(platform::Window* window) {
    if (!ryx) {
        // The engine is not built until the window is in the foreground. Until then each pass
        // sleeps 100 milliseconds to spare the processor, and returning true keeps the loop alive.
        if (!window->isForeground()) {
            platform::sleepMilliseconds(BACKGROUND_SLEEP_MILLISECONDS);
            return true;
        }
        createRYX(window);
    }
    ryx->frame(global->contextManager.get());
    // Tested before the restart request, so quitting wins when both are set.
    if (global->contextManager->bQuit) {
        return false;
    }
    if (bRestartRequested) {
        // Only tears down; rebuilding is left to a later idleStep, which creates the engine when
        // ryx is null.
        deleteRYX();
        bRestartRequested = false;
    }
    return true;
}

void createRYX(platform::Window* window) {
    // Must be set before the engine is constructed, so that the factory is in place from the
    // start.
    Ryx::languageFactory = createLanguage;
    // The result is not stored here: the code that follows expects the constructor to have set
    // ryx.
    new Ryx(window);
    global = new MyGlobal;
    global->initPreLoader();
    // Has to wait until the engine exists, because earlier problems could not reach the log.
    logStartupProblems();
    RYX_LOG_AS(u"createRYX", u"Entering game loop.");
}

void deleteRYX() {
    if (ryx) {
        RYX_LOG_AS(u"deleteRYX", u"RYX shutting down...");
    }
    if (global) {
        // The game goes before the engine, the reverse of the order in createRYX, so its
        // destructor can still use the engine.
        delete global;
        global = nullptr;
    }
    delete ryx;
}

void onWindowClose() {
    // Nothing to tear down: the window was closed before the game was built, or this has already
    // run.
    if (!global) {
        return;
    }
    // Copied, because deleteRYX destroys the object that holds it.
    const std::u16string url = global->pendingUrl;
    deleteRYX();
    if (!url.empty() && isOpenableUrl(url)) {
        platform::openUrl(wideToUtf8(url));
    }
}

int main(int argc, char** argv) {
    storeArguments(argc, argv);
    platform::failWritesBeyondFileSizeLimit();
    // Comes first because the instance lock and the crash files both live in the user folder.
    openDataFolder();
    if (isAnotherInstanceRunning()) {
        // A second copy leaves before it installs a crash handler or creates a window. It exits
        // with 0, as does a failed window creation below.
        return 0;
    }
    installCrashFilter();
    std::unique_ptr<platform::Window> window = platform::Window::create("Frostvale", 50, 50, 100, 100);
    if (!window) {
        return 0;
    }
    // Set before the procedure is installed, since windowProc uses mainWindow without a null test.
    mainWindow = window.get();
    window->setProcedure(windowProc);
    window->showInFront();
    const int exitCode = runMessageLoop(*window);
    mainWindow = nullptr;
    // The workers must have finished before the HTTP layer they use is shut down.
    HttpWorkers::abortAndJoinAll();
    platform::shutdownHttp();
    return exitCode;
}
