/*
 * Checks what becomes of a user file when it is read: which state it ends in, whether it may be
 * saved over, what is logged, and where a damaged file is moved. Each test gets its own data home
 * and a headless engine that logs to test.log in that same folder, so the tests compare files on
 * disk with lines in the log. The clock is fixed, which makes the dated names of moved files
 * predictable.
 */
#include "io/UserFile.h"
#include "core/HeadlessRyx.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr int64_t FIXED_TIME = 1'700'000'000;
constexpr const char* STAMP = "20231114-221320";

class UserFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The date in a moved file's name comes from this clock; with real time the expected name
        // built from STAMP would not match.
        platform::setCTimeSource([] { return FIXED_TIME; });
    }
    void TearDown() override { platform::setCTimeSource(nullptr); }

    std::string path() const { return home.folder.file("FVL.hst"); }
    std::u16string widePath() const { return home.folder.wideFile("FVL.hst"); }
    std::string logText() const { return readWholeFile(home.folder.file("test.log")); }

    // Declared before the engine because the engine's log path is taken from it. Members are
    // destroyed in reverse order, so the engine also goes before the home.
    ScopedDataHome home;
    HeadlessRyx engine{HeadlessStartup{home.folder.wideFile("test.log")}};
};

TEST_F(UserFileTest, AFileThatIsThereButCannotBeReadIsLeftAloneAndLoggedOnce) {
    const struct {
        const char* name;
        std::function<void()> make;
        UserFileState state;
        const char* logged;
    } cases[] = {
        {"missing", [] {}, UserFileState::Missing, nullptr},
        {"regular", [&] { writeWholeFile(path(), "abc"); }, UserFileState::Loaded, nullptr},
        {"folder", [&] { std::filesystem::create_directory(path()); }, UserFileState::Unreadable,
         "is not a regular file: running on the defaults, and the file is not saved over."},
        // Opening fails as it does without permission, also for root.
        {"link to itself", [&] { std::filesystem::create_symlink("FVL.hst", path()); },
         UserFileState::Unreadable,
         "exists but could not be read: running on the defaults, and the file is not saved over."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, be it a file, a folder or a link. A link is removed
        // itself and not followed, and a missing path is no error.
        std::filesystem::remove_all(path());
        c.make();
        // The log grows across the cases, so only the text added after this point belongs to the
        // current one.
        const std::string before = logText();
        UserFile file(widePath());
        const std::optional<std::vector<uint8_t>> content = file.read();
        EXPECT_EQ(file.state(), c.state);
        EXPECT_EQ(content.has_value(), c.state == UserFileState::Loaded);
        EXPECT_EQ(maySaveOver(file.state()), c.state != UserFileState::Unreadable);
        const std::string logged = logText().substr(before.size());
        if (c.logged) {
            EXPECT_NE(logged.find("UserFile::markUnreadable(): '" + path() + "' " + c.logged),
                      std::string::npos)
                << logged;
            // The first line break is also the last character, so exactly one line was added.
            EXPECT_EQ(logged.find('\n'), logged.size() - 1) << "one line";
            // symlink_status looks at the link itself; a check that followed it would fail on the
            // link to itself.
            EXPECT_TRUE(std::filesystem::symlink_status(path()).type() !=
                        std::filesystem::file_type::not_found);
        } else {
            EXPECT_EQ(logged, "");
        }
    }
}

TEST_F(UserFileTest, ADamagedFileMovesToADatedNameAndNoEarlierCopyIsReplaced) {
    const std::string copy = path() + ".damaged-" + STAMP;
    const std::string contents[] = {"first", "second", "third"};
    const std::string copies[] = {copy, copy + "-2", copy + "-3"};
    // The three rounds share one fixed second, so the dated name is taken from the second round on
    // and the suffixes -2 and -3 are needed.
    for (size_t i = 0; i < 3; ++i) {
        writeWholeFile(path(), contents[i]);
        UserFile file(widePath());
        ASSERT_TRUE(file.read());
        file.setAside(u"failed its check");
        EXPECT_EQ(file.state(), UserFileState::SetAside);
        EXPECT_EQ(file.damagedCopyPath(), utf8ToWide(copies[i]));
        EXPECT_NE(logText().find("UserFile::setAside(): '" + path() + "' failed its check: moved to '" +
                                 copies[i] + "'; the defaults apply."),
                  std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path()));
    }
    // Compared only after the last move, so a later copy that replaced an earlier one would show.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(readWholeFile(copies[i]), contents[i]);
    }
}

TEST_F(UserFileTest, AFileOverTheLimitIsSetAsideUnread) {
    writeWholeFile(path(), "12345");
    UserFile file(widePath());
    // Five bytes against a limit of four: read() sets the file aside on its own, with no call to
    // setAside() here.
    EXPECT_FALSE(file.read(4));
    EXPECT_EQ(file.state(), UserFileState::SetAside);
    EXPECT_EQ(readWholeFile(path() + ".damaged-" + STAMP), "12345");
    EXPECT_NE(logText().find("'" + path() + "' is larger than 4 bytes: moved to"), std::string::npos);
}

} // namespace
