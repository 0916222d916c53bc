/*
 * Checks the instance lock between real processes: forked children take and hold it, and a started
 * flock command tries it from outside. Together the tests tell apart its three answers: held by
 * this process, held by another, and unavailable.
 */
#include "support/TestSupport.h"

#include <ryx/platform/InstanceLock.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that takes the lock and holds it until killed.
class LockHoldingChild {
  public:
    // The parent blocks on the pipe until the child has tried the lock, so answer is settled when
    // the constructor returns. The child then sleeps in pause(), keeping the lock, and never
    // returns into the test program.
    explicit LockHoldingChild(const std::string& path) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        child = fork();
        if (child == 0) {
            close(ready[0]);
            const platform::InstanceLockState state = platform::acquireInstanceLock(path);
            const char answer = state == platform::InstanceLockState::Held            ? 'y'
                                : state == platform::InstanceLockState::HeldElsewhere ? 'n'
                                                                                      : '?';
            (void)!write(ready[1], &answer, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        (void)!read(ready[0], &answer, 1);
        close(ready[0]);
    }
    ~LockHoldingChild() { end(); }

    // SIGKILL gives the child no chance to unlock, so the release must come from its death, and
    // waitpid() ensures that has happened before returning. Setting child to -1 makes the
    // destructor's later call do nothing.
    void end() {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            child = -1;
        }
    }

    char answer = 0;

  private:
    pid_t child = -1;
};

// The open-file flags of this process's descriptor for the path, from /proc/self/fdinfo.
std::string flagsOfDescriptorFor(const std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path) {
            const std::string info = readWholeFile("/proc/self/fdinfo/" + entry.path().filename().string());
            const size_t start = info.find("flags:");
            // Skips the 6 characters of "flags:" and takes the rest of the line. The leading blank
            // does no harm, as std::stoul skips it.
            return info.substr(start + 6, info.find('\n', start) - start - 6);
        }
    }
    return "";
}

TEST(PlatformInstanceLockTest, ASecondProcessFindsTheLockTakenUntilTheFirstEnds) {
    TemporaryFolder folder;
    const std::string path = folder.file("Frostvale.lock");
    LockHoldingChild first(path);
    ASSERT_EQ(first.answer, 'y');
    {
        LockHoldingChild second(path);
        EXPECT_EQ(second.answer, 'n');
    }
    first.end();
    LockHoldingChild third(path);
    EXPECT_EQ(third.answer, 'y') << "the lock goes with the process that held it";
}

TEST(PlatformInstanceLockTest, TheLockIsKeptAndNotInheritedByPrograms) {
    TemporaryFolder folder;
    const std::string path = folder.file("Frostvale.lock");
    ASSERT_EQ(platform::acquireInstanceLock(path), platform::InstanceLockState::Held);
    EXPECT_EQ(platform::acquireInstanceLock(path), platform::InstanceLockState::Held)
        << "asking again keeps the lock";
    const std::string flags = flagsOfDescriptorFor(path);
    ASSERT_FALSE(flags.empty());
    // The kernel prints these flags in octal, hence base 8.
    EXPECT_NE(std::stoul(flags, nullptr, 8) & O_CLOEXEC, 0u);
    // A program started from here neither holds the lock nor gets it.
    const std::string command = "flock --nonblock --conflict-exit-code 3 '" + path + "' true";
    // flock exits with 3 only on a conflict; had it obtained the lock, it would run true and exit
    // with 0.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST(PlatformInstanceLockTest, AnUnusableLockFileIsToldApartFromAnotherCopy) {
    TemporaryFolder folder;
    // The parent folder does not exist, so the lock file cannot be created.
    EXPECT_EQ(platform::acquireInstanceLock(folder.file("missing/Frostvale.lock")),
              platform::InstanceLockState::Unavailable);
}

} // namespace
