/*
 * Checks the helpers that find and create the user's data folder, tell whether a file exists and
 * replace a file in one step. The tests work on real files in temporary folders and compare what
 * the disk holds afterwards, not only the return values. Those about the data folder point
 * XDG_DATA_HOME at a place of their own first, because the helpers take the folder from that
 * variable. Ended, running and own process ids stand in for crashed and live savers, and the last
 * test lets two threads save while a third reads.
 */
#include "io/FileUtils.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A process id that no process has any more.
pid_t idOfAnEndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        // Leaves at once, without running the exit handlers or flushing the output buffers that
        // the child inherited from the test process.
        _exit(0);
    }
    // Until its parent waits for it, an ended child stays in the process table and its id still
    // counts as in use.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(FileUtils, TheDataFolderIsCreatedWithEveryMissingLevelAndTheUsersPermissions) {
    ScopedDataHome home;
    // Neither "not-there" nor "data" exists yet, so two levels are missing even above the
    // application's own.
    const std::string base = home.folder.file("not-there/data");
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    // The mask is fixed so that the result does not depend on the shell that starts the tests:
    // 0777 without 022 is 0755. It belongs to the whole process, so it is put back right after the
    // call.
    const mode_t previousMask = umask(022);
    EXPECT_EQ(getUserDataFolder(), utf8ToWide(base + "/Norwick/FVL/1.11/"));
    umask(previousMask);
    for (const std::string& level : {home.folder.file("not-there"), base, base + "/Norwick/FVL/1.11"}) {
        struct stat info {};
        ASSERT_EQ(stat(level.c_str(), &info), 0) << level;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << level;
        // st_mode also carries the file type, so only the permission bits are compared.
        EXPECT_EQ(info.st_mode & 0777, 0755u) << level;
    }
    // The folder exists by now, and opening it again has to succeed as well.
    std::u16string failure;
    EXPECT_TRUE(openUserDataFolder(failure));
}

TEST(FileUtils, ADataFolderThatCannotBeMadeIsReportedWithItsReason) {
    ScopedDataHome home;
    // A regular file in the middle of the path makes creating the next level fail with ENOTDIR,
    // whatever rights the tests run with.
    writeWholeFile(home.folder.file("a-file"), "x");
    const std::string base = home.folder.file("a-file/data");
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    std::u16string failure;
    EXPECT_FALSE(openUserDataFolder(failure));
    // The message names the level that could not be made, not the full folder below it.
    EXPECT_EQ(failure, utf8ToWide("'" + base + "': Not a directory"));
}

TEST(FileUtils, OpeningTheDataFolderRemovesOnlyTemporaryFilesOfEndedProcesses) {
    ScopedDataHome home;
    std::u16string failure;
    // Asking for the folder also creates it, which the files written below rely on.
    ASSERT_TRUE(getUserDataFolder().size() > 0);
    const std::string folder = home.dataFolder();
    const std::string ended = std::to_string(idOfAnEndedProcess());
    // The parent is another process that is still running, so its temporary file may be in use.
    const std::string running = std::to_string(getppid());
    // A temporary name is the file's name, ".tmp-", the id of the saving process, "-" and a
    // number.
    const std::vector<std::string> removed = {"FVL.cfg.tmp-" + ended + "-0",
                                              "profiles.dat.tmp-" + ended + "-17"};
    // Each name misses one condition for removal: no temporary part, a running process, this
    // process itself, no number after the id, a number that is not one, and no id at all.
    const std::vector<std::string> kept = {"FVL.cfg",
                                           "FVL.cfg.tmp-" + running + "-3",
                                           "FVL.cfg.tmp-" + std::to_string(getpid()) + "-4",
                                           "notes.tmp-" + ended,
                                           "notes.tmp-" + ended + "-x",
                                           "FVL.cfg.tmp"};
    for (const std::string& name : removed) {
        writeWholeFile(folder + name, "left over");
    }
    for (const std::string& name : kept) {
        writeWholeFile(folder + name, "kept");
    }
    ASSERT_TRUE(openUserDataFolder(failure));
    for (const std::string& name : removed) {
        EXPECT_FALSE(fs::exists(folder + name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder + name)) << name;
    }
}

// Only a regular file exists: a folder opens for reading on POSIX, and opening a pipe for reading waits
// for a writer (this one has its own, so a fault shows as a failure rather than a hang).
TEST(FileUtils, OnlyARegularFileExists) {
    TemporaryFolder folder;
    writeWholeFile(folder.file("file"), "x");
    fs::create_directory(folder.file("folder"));
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    const int pipeEnds = open(folder.file("pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipeEnds, 0);
    // The relative target is resolved from the folder that holds the link, so this leads to the
    // regular file next to it.
    fs::create_symlink("file", folder.file("link"));
    EXPECT_TRUE(fileExists(folder.wideFile("file")));
    EXPECT_TRUE(fileExists(folder.wideFile("link")));
    EXPECT_FALSE(fileExists(folder.wideFile("folder")));
    EXPECT_FALSE(fileExists(folder.wideFile("pipe")));
    EXPECT_FALSE(fileExists(folder.wideFile("missing")));
    // The pipe keeps its writer until here; closing it before the checks would let a faulty check
    // wait for one.
    close(pipeEnds);
}

// A user file kept elsewhere through a link stays linked: the save replaces the linked file, beside
// it, and leaves no temporary file in either folder.
TEST(FileUtils, SavingThroughALinkReplacesTheLinkedFile) {
    TemporaryFolder data;
    TemporaryFolder elsewhere;
    writeWholeFile(elsewhere.file("FVL.hst"), "old");
    fs::create_symlink(elsewhere.file("FVL.hst"), data.file("FVL.hst"));
    ASSERT_TRUE(writeFileAtomically(data.wideFile("FVL.hst"), "new", 3));
    EXPECT_TRUE(fs::is_symlink(data.file("FVL.hst")));
    EXPECT_EQ(readWholeFile(elsewhere.file("FVL.hst")), "new");
    // Counting the entries finds a leftover under whatever name: one is the link here, and one is
    // the linked file in the other folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path), fs::directory_iterator()), 1);
}

// Two savers of one file and a reader: every read finds one of the two contents whole.
TEST(FileUtils, ConcurrentAtomicSavesNeverTearTheFile) {
    TemporaryFolder folder;
    const std::u16string path = folder.wideFile("settings.dat");
    // The contents differ in both length and letter, so a cut file or a mixture of the two equals
    // neither.
    const std::string first(1000, 'a');
    const std::string second(3000, 'b');
    // The reader may run before either thread has saved, so a whole file has to be there from the
    // start.
    ASSERT_TRUE(writeFileAtomically(path, first.data(), first.size()));
    // Starts at two instead of being raised by the threads, so the reading loop cannot end before
    // they have begun.
    std::atomic<int> saversRunning{2};
    std::atomic<int> failedSaves{0};
    const auto saver = [&](const std::string& content) {
        for (int i = 0; i < 300; ++i) {
            if (!writeFileAtomically(path, content.data(), content.size())) {
                ++failedSaves;
            }
        }
        // Comes after the last save, so the reader goes on for as long as anything is being
        // written.
        --saversRunning;
    };
    // std::thread copies its arguments, so each saver works on its own copy of the content. Both
    // belong to one process, so the process id alone could not keep their temporary names apart.
    std::thread one(saver, first);
    std::thread two(saver, second);
    int reads = 0;
    int torn = 0;
    while (saversRunning > 0) {
        const std::string content = readWholeFile(folder.file("settings.dat"));
        ++reads;
        torn += content != first && content != second;
    }
    // Both threads use the locals above by reference and have to end before these go out of scope.
    one.join();
    two.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1)
        << "no temporary file stays behind";
}

} // namespace
