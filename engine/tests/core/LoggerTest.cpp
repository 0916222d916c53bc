/*
 * Checks the log file byte by byte: its mark, header, elapsed times and line ends, and what
 * becomes of it in a crash or when it cannot be opened. The fixture puts a hand-set millisecond
 * clock under the Logger and gives each test its own data folder. Tests that crash or might block
 * do so in a forked child, and the parent judges them by wait status and files.
 */
#include "core/Logger.h"
#include "io/FileUtils.h"
#include "support/TestSupport.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/CrashHandler.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reads the member on each call, so a test moves time just by assigning to now.
        // TearDown must take it out again, because the lambda points into this fixture.
        platform::setMillisecondSource([this] { return now; });
    }
    void TearDown() override {
        platform::setMillisecondSource(nullptr);
        commandLineArguments.clear();
    }

    std::vector<std::string> logLines(const std::string& path) {
        const std::string content = readWholeFile(path);
        std::vector<std::string> lines;
        // The first three bytes are the UTF-8 mark and belong to no line.
        size_t start = 3;
        // Only text closed by "\r\n" becomes a line; an unfinished rest at the end is dropped.
        for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(content.substr(start, end - start));
        }
        return lines;
    }

    uint32_t now = 5000;
    ScopedDataHome home;
};

TEST_F(LoggerTest, WritesMarkHeaderAndElapsedTimes) {
    commandLineArguments = {u"-safe", u"x"};
    const std::string path = home.folder.file("test.log");
    {
        Logger logger(home.folder.wideFile("test.log"));
        logger.write(u"same millisecond %d", 1);
        now += 1500;
        logger.write(u"later");
        // The clock stands at its highest value and then wraps to 9. In unsigned 32-bit arithmetic
        // 9 - 0xFFFFFFFF is 10, which gives the "+10" expected below; a wider or signed difference
        // would give a huge or negative time.
        now = 0xFFFFFFFFu;
        logger.write(u"before wrap");
        now = 9;
        logger.write(u"after wrap");
    }
    EXPECT_EQ(readWholeFile(path).substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = logLines(path);
    // Seven header lines, the two arguments among them, and four messages. A further header line
    // would shift the indices used below.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "\tApplication: FVL v1.11.p 32bit ");
    EXPECT_EQ(lines[1].rfind("\tExecuting ", 0), 0u);
    EXPECT_EQ(lines[3], "\tCommand-line parameter: [-safe]");
    EXPECT_EQ(lines[4], "\tCommand-line parameter: [x]");
    EXPECT_EQ(lines[5], "\tLog file: " + path);
    EXPECT_EQ(lines[6].rfind("\tLog date: ", 0), 0u);
    // No time has passed since the line before, so nothing stands in front of the tab.
    EXPECT_EQ(lines[7], "\tsame millisecond 1");
    EXPECT_EQ(lines[8], "+1500\tlater");
    EXPECT_EQ(lines[10], "+10\tafter wrap");
}

TEST_F(LoggerTest, CopyToCrashLogClosesTheLog) {
    const std::string path = home.folder.file("test.log");
    Logger logger(home.folder.wideFile("test.log"));
    logger.write(u"last line");
    logger.copyToCrashLog();
    const std::string log = readWholeFile(path);
    EXPECT_EQ(readWholeFile(home.dataFolder() + "crash.FVL.log"), log);
    // With the clock moved on, a write that still got through would add a "+100" line to the log.
    now += 100;
    logger.write(u"not written");
    EXPECT_EQ(readWholeFile(path), log);
    EXPECT_EQ(readWholeFile(home.dataFolder() + "crash.FVL.log"), log);
}

TEST_F(LoggerTest, ACrashCopiesTheOpenLog) {
    // The crash has to kill a whole process, so it happens in a child. The Logger is still open at
    // that moment, and the copy must nevertheless hold its last line.
    const pid_t child = fork();
    if (child == 0) {
        platform::installCrashHandler(home.folder.path, "crash.FVL.mdmp", "crash.FVL.log");
        Logger logger(home.folder.wideFile("test.log"));
        logger.write(u"last line before the crash");
        platform::raiseCrash();
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The handler must let the process die of the original signal and not turn the crash into a
    // normal exit.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string copy = readWholeFile(home.folder.file("crash.FVL.log"));
    EXPECT_NE(copy.find("\tlast line before the crash\r\n"), std::string::npos) << copy;
    EXPECT_EQ(copy, readWholeFile(home.folder.file("test.log")));
}

// A pipe without a reader in the log's place: the program runs without log instead of waiting for a
// reader (a child held up in opening it is ended by the alarm).
TEST_F(LoggerTest, APipeInPlaceOfTheLogRunsWithoutLog) {
    ASSERT_EQ(mkfifo(home.folder.file("test.log").c_str(), 0600), 0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        Logger logger(home.folder.wideFile("test.log"));
        logger.write(u"nothing happens");
        // _exit leaves without running the exit handlers and destructors inherited from the test
        // program; the status carries the result to the parent.
        _exit(logger.pStream == nullptr ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LoggerTest, UnwritableFolderRunsWithoutLog) {
    // The parent folders do not exist and are not created, so the stream stays null and write must
    // cope with that.
    Logger logger(home.folder.wideFile("missing/folder/test.log"));
    EXPECT_EQ(logger.pStream, nullptr);
    logger.write(u"nothing happens");
}

}  // namespace
