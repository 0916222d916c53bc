/*
 * Crashes child processes on purpose and examines what they leave behind. signalEndingChild()
 * forks, the child installs the handler on a temporary folder and raises its signal, and the
 * parent then checks the signal that ended it and reads the dump and the copied log from that same
 * folder. Handlers are installed in the child in the crash tests, so the test runner keeps its
 * own.
 */
#include "support/TestSupport.h"

#include <ryx/platform/CrashHandler.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the body in a child process and returns the signal that ended it (0 when it exited).
template <class Body> int signalEndingChild(Body body) {
    // The child works on a copy of the process: its changes to memory and signal handlers stay
    // there, while files it writes are visible to the parent.
    const pid_t child = fork();
    if (child == 0) {
        body();
        // _exit skips the exit handlers and the flushing of inherited stdio buffers, both of which
        // belong to the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The wait status holds a signal number only for a process ended by one, so a normal exit has
    // to be told apart first.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

void writeNothingThroughNull() {
    // The pointer itself is volatile, so the compiler cannot see the null and drop the store.
    int* volatile nowhere = nullptr;
    *static_cast<volatile int*>(nowhere) = 1;
}

class PlatformCrashHandlerTest : public testing::Test {
  protected:
    void install() {
        ASSERT_TRUE(platform::installCrashHandler(folder.path, "crash.FVL.mdmp", "crash.FVL.log"));
    }

    TemporaryFolder folder;
};

TEST_F(PlatformCrashHandlerTest, InstallingWritesNothing) {
    const int signal = signalEndingChild([&] {
        install();
        writeWholeFile(folder.file("FVL.log"), "log line\r\n");
        platform::setCrashLogSource(folder.file("FVL.log"));
    });
    EXPECT_EQ(signal, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("crash.FVL.mdmp")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("crash.FVL.log")));
}

TEST_F(PlatformCrashHandlerTest, ACrashWritesTheDumpAndCopiesTheLogThenEndsBySignal) {
    const int signal = signalEndingChild([&] {
        install();
        writeWholeFile(folder.file("FVL.log"), "first\r\n");
        platform::setCrashLogSource(folder.file("FVL.log"));
        // Lines written after registration reach the copy too.
        std::ofstream(folder.file("FVL.log"), std::ios::app) << "second\r\n";
        writeNothingThroughNull();
    });
    EXPECT_EQ(signal, SIGSEGV);
    const std::string dump = readWholeFile(folder.file("crash.FVL.mdmp"));
    // SIGSEGV is 11 on Linux, and the faulting address below is the null pointer that was written
    // through.
    EXPECT_NE(dump.find("Signal: 11 (SIGSEGV)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Address: 0x0000000000000000"), std::string::npos);
    EXPECT_NE(dump.find("Registers:"), std::string::npos);
    EXPECT_NE(dump.find("Backtrace:"), std::string::npos);
    EXPECT_NE(dump.find("Memory map:"), std::string::npos);
    EXPECT_NE(dump.find("[stack]"), std::string::npos) << "the memory map is copied";
    // The source log is read when the crash happens, not when it is registered, so the later line
    // is in the copy.
    EXPECT_EQ(readWholeFile(folder.file("crash.FVL.log")), "first\r\nsecond\r\n");
}

TEST_F(PlatformCrashHandlerTest, AnAbortWithoutLogWritesOnlyTheDump) {
    const int signal = signalEndingChild([&] {
        install();
        // An empty path means that there is no log to copy, so the log file must not appear, not
        // even empty.
        platform::setCrashLogSource("");
        std::abort();
    });
    EXPECT_EQ(signal, SIGABRT);
    EXPECT_NE(readWholeFile(folder.file("crash.FVL.mdmp")).find("(SIGABRT)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("crash.FVL.log")));
}

TEST_F(PlatformCrashHandlerTest, ASentSignalStillEndsTheProcess) {
    const int signal = signalEndingChild([&] {
        install();
        // No instruction faults here, so a handler that merely returned would let the child carry
        // on and exit normally. It has to end the process by the signal itself.
        raise(SIGBUS);
    });
    EXPECT_EQ(signal, SIGBUS);
    EXPECT_TRUE(std::filesystem::exists(folder.file("crash.FVL.mdmp")));
}

// Pipes without a reader in the crash files' places: the crash still ends the process by its signal
// (a child held up in opening them is ended by the alarm instead).
TEST_F(PlatformCrashHandlerTest, PipesNamedLikeTheCrashFilesDoNotHoldUpTheCrash) {
    // Opening a pipe for writing blocks until a reader appears unless the open is non-blocking,
    // and nothing ever reads these.
    for (const char* name : {"crash.FVL.mdmp", "crash.FVL.log"}) {
        ASSERT_EQ(mkfifo(folder.file(name).c_str(), 0600), 0);
    }
    writeWholeFile(folder.file("FVL.log"), "log line\r\n");
    const int signal = signalEndingChild([&] {
        // Set inside the child because a forked process does not inherit a pending alarm. If it
        // fired, the child would end by SIGALRM and the check below would fail.
        alarm(10);
        install();
        platform::setCrashLogSource(folder.file("FVL.log"));
        writeNothingThroughNull();
    });
    EXPECT_EQ(signal, SIGSEGV);
}

TEST_F(PlatformCrashHandlerTest, InstallationNeedsAnOpenableFolderAndSaneNames) {
    // Refused in turn: a folder that does not exist, a name of 300 characters where Linux file
    // systems commonly allow 255 bytes, and an empty name.
    EXPECT_FALSE(platform::installCrashHandler(folder.file("missing"), "a", "b"));
    EXPECT_FALSE(platform::installCrashHandler(folder.path, std::string(300, 'x'), "b"));
    EXPECT_FALSE(platform::installCrashHandler(folder.path, "", "b"));
}

} // namespace
