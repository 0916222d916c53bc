/*
 * Runs the platform functions against the real system: environment variables, files, the kernel,
 * the process table and started programs. Two scope guards keep the tests apart, one restoring an
 * environment variable and one deleting a temporary folder, and both do so even when an assertion
 * leaves the test early. Expected values come from tables where the test controls the input, and
 * from a second source such as uname or /proc where it does not. The opener tests put a small
 * script on the PATH and read back what it was given, and the error box tests record calls in a
 * shared vector that is cleared for each case.
 */
#include "ryx/platform/System.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable and puts the old value back when it goes out of scope.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name(name) {
        // The old value is copied before apply runs, because the pointer from getenv may no longer
        // be valid once setenv or unsetenv changes the variable.
        if (const char* old = std::getenv(name)) {
            oldValue = old;
        }
        apply(value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { apply(oldValue ? oldValue->c_str() : nullptr); }

  private:
    // Null means unset, which differs from an empty value; several tests depend on that
    // difference. The 1 makes setenv overwrite an existing value.
    void apply(const char* value) {
        if (value != nullptr) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::string name;
    // Empty when the variable was not set before, so the destructor removes it again instead of
    // leaving it set to an empty string.
    std::optional<std::string> oldValue;
};

// A fresh folder, removed with its content at the end of the test.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        // mkdtemp writes the chosen letters over the six X in place, so the pattern has to be a
        // writable string and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "frostvale-platform-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path = pattern;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    fs::path path;
};

void writeText(const fs::path& path, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text is written out
    // before the caller goes on. Binary mode and a std::string keep NUL bytes.
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a file that cannot be opened, so a comparison with expected text fails
// without a separate check.
std::string readText(const fs::path& path) {
    std::ifstream input(path, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

// Counts direct entries only, without "." and "..". The copy tests use it to detect leftover
// temporary files.
size_t entryCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// An XDG_DATA_HOME that is empty or relative is treated like an unset one, and HOME with
// "/.local/share" takes over. A closing slash is dropped, except for the root, where nothing would
// remain.
TEST(PlatformSystemTest, DataBaseFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home/", "/users/me", "/data/home"},
        {"/data/home", nullptr, "/data/home"},
        {"/", "/users/me", "/"},
        {"", "/users/me/", "/users/me/.local/share"},
        {nullptr, "/users/me", "/users/me/.local/share"},
        {"relative/data", "/users/me", "/users/me/.local/share"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(platform::getUserDataBase(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(PlatformSystemTest, DataBaseWithoutHomeUsesThePasswordEntry) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnvironment home("HOME", nullptr);
    // The same lookup that is expected of the function, so the test holds for whichever user runs
    // it. An account with no home folder leads to ".".
    const passwd* entry = getpwuid(getuid());
    const bool bHasHome = entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0';
    const std::string expected = bHasHome ? fs::path(entry->pw_dir).string() + "/.local/share" : ".";
    EXPECT_EQ(platform::getUserDataBase(), expected);
}

TEST(PlatformSystemTest, CreateFolderIsTrueOnlyWhenItMadeTheFolderWithDefaultPermissions) {
    TemporaryFolder temporary;
    const fs::path folder = temporary.path / "data";
    EXPECT_TRUE(platform::createFolder(folder.string()));
    EXPECT_FALSE(platform::createFolder(folder.string()));
    // The parent does not exist, so this also shows that parents are not created along the way.
    EXPECT_FALSE(platform::createFolder((temporary.path / "missing" / "child").string()));

    // umask can only be read by setting it, so the old value is put back at once. With a mask of
    // 022, for instance, the folder must have the mode 0755.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0777 & ~mask);
}

TEST(PlatformSystemTest, CopyFileReplacesTheTargetAndLeavesNothingBehind) {
    TemporaryFolder temporary;
    const fs::path source = temporary.path / "source.txt";
    const fs::path target = temporary.path / "target.txt";
    // The length 11 is 3 + 1 + 7. Without it the string would end at the NUL, and a copy that
    // stopped there would go unnoticed.
    writeText(source, std::string("new\0content", 11));
    writeText(target, "a longer old content that must vanish");

    EXPECT_TRUE(platform::copyFile(source.string(), target.string()));
    EXPECT_EQ(readText(target), std::string("new\0content", 11));
    EXPECT_EQ(readText(source), std::string("new\0content", 11));
    // Copying a file onto itself must succeed and keep the content; opening the target for
    // truncation first would empty the source.
    EXPECT_TRUE(platform::copyFile(source.string(), source.string()));
    EXPECT_EQ(readText(source), std::string("new\0content", 11));
    EXPECT_EQ(entryCount(temporary.path), 2u);
}

// Four ways to fail: no source, a folder as the source, a target in a folder that does not exist,
// and a folder as the target. After them the old text is intact, and the counts show that no
// partial file stayed in either folder.
TEST(PlatformSystemTest, FailedCopyKeepsTheOldTarget) {
    TemporaryFolder temporary;
    const fs::path target = temporary.path / "target.txt";
    writeText(target, "old");
    fs::create_directory(temporary.path / "folder");

    EXPECT_FALSE(platform::copyFile((temporary.path / "missing.txt").string(), target.string()));
    EXPECT_FALSE(platform::copyFile((temporary.path / "folder").string(), target.string()));
    EXPECT_FALSE(platform::copyFile(target.string(), (temporary.path / "no" / "target.txt").string()));
    EXPECT_FALSE(platform::copyFile(target.string(), (temporary.path / "folder").string()));
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(entryCount(temporary.path), 2u);
    EXPECT_EQ(entryCount(temporary.path / "folder"), 0u);
}

TEST(PlatformSystemTest, ReplaceFileMovesTheSourceOverTheTarget) {
    TemporaryFolder temporary;
    const fs::path source = temporary.path / "profile.tmp";
    const fs::path target = temporary.path / "profile.dat";
    writeText(source, "new");
    writeText(target, "old");

    EXPECT_TRUE(platform::replaceFile(source.string(), target.string()));
    EXPECT_EQ(readText(target), "new");
    EXPECT_FALSE(fs::exists(source));
    // The source is gone after the first call, so the second has nothing to move and must not harm
    // the target.
    EXPECT_FALSE(platform::replaceFile(source.string(), target.string()));
    EXPECT_EQ(readText(target), "new");
}

TEST(PlatformSystemTest, SyncAndRemoveReportMissingFiles) {
    TemporaryFolder temporary;
    const fs::path file = temporary.path / "settings.tmp";
    writeText(file, "data");

    EXPECT_TRUE(platform::syncFile(file.string()));
    EXPECT_TRUE(platform::removeFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(platform::syncFile(file.string()));
    EXPECT_FALSE(platform::removeFile(file.string()));
    // The folder is empty by now, so a call that also removes empty folders would succeed here.
    // removeFile has to refuse it.
    EXPECT_FALSE(platform::removeFile(temporary.path.string()));
    EXPECT_TRUE(fs::exists(temporary.path));
}

TEST(PlatformSystemTest, ProgramPathsAreThoseOfThisProcess) {
    const std::string executable = platform::getExecutablePath();
    EXPECT_EQ(fs::path(executable).filename(), program_invocation_short_name);
    EXPECT_TRUE(fs::path(executable).is_absolute());
    EXPECT_EQ(platform::getCurrentFolder(), fs::current_path().string());
}

TEST(PlatformSystemTest, LocaleComesFromTheFirstSetVariable) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "en_US", "de"}, {nullptr, "fr_FR.UTF-8", "en_US", "fr"},
        {"", "", "pt_BR.UTF-8", "pt"},           {"C", nullptr, "de_DE.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},         {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(platform::getUserLocaleIsoCode(), c.expected) << c.expected;
    }
}

TEST(PlatformSystemTest, SystemFactsMatchTheKernel) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    platform::OsVersion version;
    ASSERT_TRUE(platform::getOsVersion(version));
    EXPECT_EQ(version.systemName, names.sysname);
    EXPECT_EQ(version.release, names.release);
    // atoi stops at the first character that is not a digit, so a release such as "6.1.0" gives 6.
    EXPECT_EQ(version.major, static_cast<uint32_t>(std::atoi(names.release)));
    EXPECT_EQ(platform::getComputerName(), names.nodename);

    platform::MemoryStatus memory;
    ASSERT_TRUE(platform::getMemoryStatus(memory));
    EXPECT_GT(memory.totalPhys, 0u);
    EXPECT_LE(memory.availPhys, memory.totalPhys);
    EXPECT_LE(memory.memoryLoad, 100u);
}

TEST(PlatformSystemTest, ProcessListHoldsThisProcessWithItsParent) {
    // The kernel keeps a shortened process name, and comparing with it rather than with the
    // executable's file name also works for long names. The file ends in a newline, which is why
    // one is added below.
    const std::string ownName = readText("/proc/self/comm");
    const auto processes = platform::listProcesses();
    const auto self = std::find_if(processes.begin(), processes.end(),
                                   [](const platform::ProcessInfo& p) { return p.pid == getpid(); });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ(self->parentPid, getppid());
    EXPECT_EQ(self->exeName + "\n", ownName);
}

// A stand-in xdg-open that writes its arguments, one a line, to "arguments.txt" beside it.
void installFakeOpener(const fs::path& folder) {
    const fs::path script = folder / "xdg-open";
    writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments.tmp\"\n"
                      "mv \"$(dirname \"$0\")/arguments.tmp\" \"$(dirname \"$0\")/arguments.txt\"\n");
    fs::permissions(script, fs::perms::owner_all);
}

TEST(PlatformSystemTest, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
    TemporaryFolder temporary;
    installFakeOpener(temporary.path);
    // The temporary folder comes first so that its xdg-open is found before an installed one. The
    // system folders stay on the PATH because the script itself needs dirname and mv.
    ScopedEnvironment path("PATH", (temporary.path.string() + ":/usr/bin:/bin").c_str());
    // Holds a space, quotes, a semicolon, $() and backticks. A shell would split it or run touch,
    // and the file "pwned" checked below would give that away.
    const std::string url = "https://example.org/a b?q='x'&r=$(touch pwned);`id`";

    ASSERT_TRUE(platform::openUrl(url));
    const fs::path arguments = temporary.path / "arguments.txt";
    // The script may still be running when openUrl returns. The wait lasts up to 500 times 10 ms,
    // or 5 seconds; after that the comparison fails on the empty text.
    for (int i = 0; i < 500 && !fs::exists(arguments); ++i) {
        usleep(10'000);
    }
    EXPECT_EQ(readText(arguments), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(temporary.path / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(PlatformSystemTest, OpenUrlFailsWhenNothingCanBeStarted) {
    TemporaryFolder temporary;
    installFakeOpener(temporary.path);
    {
        ScopedEnvironment path("PATH", (temporary.path / "empty").c_str());
        EXPECT_FALSE(platform::openUrl("https://example.org/"));
    }
    // Now the opener can be found, so the two failures below come from the argument: an empty one,
    // and one that xdg-open would take for an option.
    ScopedEnvironment path("PATH", temporary.path.c_str());
    EXPECT_FALSE(platform::openUrl(""));
    EXPECT_FALSE(platform::openUrl("--help"));
}

// Log of presenter calls, shared by the two presenters and the test that reads it.
std::vector<std::string> presented;

bool acceptingPresenter(const std::string& caption, const std::string& text) {
    presented.push_back(caption + "|" + text);
    return true;
}

bool failingPresenter(const std::string& caption, const std::string& text) {
    presented.push_back(caption + "|" + text);
    return false;
}

// Standard error gets the text when no presenter is set, when the presenter returns false, or when
// the variable is set, even to an empty string. In the last case the presenter must not be called
// at all, while a failing one is called first and the text is then written as well.
TEST(PlatformSystemTest, ErrorBoxFallsBackToStandardError) {
    struct Case {
        platform::ErrorBoxPresenter presenter;
        const char* nonInteractive;
        bool bPresented;
        const char* expectedStandardError;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, "Fatal: it broke\n"},
        {failingPresenter, nullptr, true, "Fatal: it broke\n"},
        {acceptingPresenter, nullptr, true, ""},
        {acceptingPresenter, "", false, "Fatal: it broke\n"},
        {acceptingPresenter, "1", false, "Fatal: it broke\n"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment nonInteractive("FROSTVALE_NONINTERACTIVE_ERRORS", c.nonInteractive);
        presented.clear();
        platform::setErrorBoxPresenter(c.presenter);
        testing::internal::CaptureStderr();
        platform::showErrorBox("Fatal", "it broke");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expectedStandardError);
        EXPECT_EQ(presented,
                  c.bPresented ? std::vector<std::string>{"Fatal|it broke"} : std::vector<std::string>{});
    }
    // The presenter is global, so it is taken out again to keep it from later tests.
    platform::setErrorBoxPresenter(nullptr);
}

} // namespace
