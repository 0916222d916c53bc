/*
 * Checks the ini reader and writer: how lines become sections and keys, how typed values are
 * converted, and what a save puts on the disk. Many tests parse text straight from a buffer; the
 * others go through files in a temporary data folder. Lookups and setters change the object in
 * memory, and only save writes it out. A headless engine supplies the file manager and a log,
 * which the tests read back to see what was reported. The later tests cover files that cannot be
 * read or written, where the user's data must be kept.
 */
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/ByteBuffer.h"
#include "io/FileManager.h"
#include "io/FileUtils.h"
#include "io/MemoryIniFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

// Every byte of a literal that holds zero bytes, without its terminating zero.
template <size_t N> std::string literalBytes(const char (&literal)[N]) {
    // N includes the terminating zero. Building the string from the pointer alone would stop at
    // the first zero byte, which for the UTF-16 texts below is after three bytes.
    return std::string(literal, N - 1);
}

// Gives each test its own data folder and its own engine, whose log goes into that folder.
class MemoryIniFileTest : public ::testing::Test {
  protected:
    void SetUp() override { engine->pFileManager->bDiskOnly = true; }

    // Passes the bytes on undecoded, so the parser itself has to recognise byte order marks and
    // encodings.
    static MemoryIniFile fromText(const std::string& bytes) {
        ByteBuffer buffer;
        buffer.append(bytes.data(), int32_t(bytes.size()));
        return MemoryIniFile(buffer);
    }

    std::string logText() const { return readWholeFile(home.folder.file("test.log")); }

    // Declared before the engine, which takes its log path from here; members are built in this
    // order and destroyed in reverse, so the folder outlasts the engine.
    ScopedDataHome home;
    HeadlessRyx engine{HeadlessStartup{home.folder.wideFile("test.log")}};
};

// One text and a single lookup in it with the expected result.
struct ReadCase {
    const char* name;
    std::string text;
    std::u16string section;
    std::u16string key;
    std::u16string expectedValue;
};

TEST_F(MemoryIniFileTest, ReadsSectionsAndKeysByTheLineRules) {
    // A line is trimmed and then split at its first equals sign, and the parts are not trimmed
    // again: " key = value " gives "key " and " value". A line without an equals sign names a
    // section by dropping its first and last character, whatever they are, so ";note" selects
    // "not" and "x" selects the empty name.
    const ReadCase cases[] = {
        {"first value of a repeated key stays", "[Graphics]\nwidth=800\nwidth=1024\n", u"Graphics", u"width",
         u"800"},
        {"outer spaces trimmed, inner kept", " key = value \r\n", u"", u"key ", u" value"},
        {"tabs and CR trimmed", "\t[S]\t\r\n\tk=v\t\r\n", u"S", u"k", u"v"},
        {"value holds later equals signs", "[S]\nk=a=b\n", u"S", u"k", u"a=b"},
        {"empty key", "[S]\n=v\n", u"S", u"", u"v"},
        {"empty value", "[S]\nk=\n", u"S", u"k", u""},
        {"keys before any section", "k=v\n[S]\nk=w\n", u"", u"k", u"v"},
        {"brackets are not checked", ";note\nk=v\n", u"not", u"k", u"v"},
        {"one-character line names the empty section", "[S]\nx\nk=v\n", u"", u"k", u"v"},
        {"section selected again", "[A]\na=1\n[B]\nb=2\n[A]\nc=3\n", u"A", u"c", u"3"},
        {"names are case-sensitive", "[s]\nK=lower section\n[S]\nK=upper section\n", u"S", u"K",
         u"upper section"},
        {"last line without line end", "[S]\nk=v", u"S", u"k", u"v"},
        {"UTF-8 mark and text", "\xEF\xBB\xBF[S]\nname=\xC3\xA9t\xC3\xA9\n", u"S", u"name", u"\u00E9t\u00E9"},
        {"UTF-16 little-endian with its mark", literalBytes("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0\n\0"), u"S",
         u"k", u"\u00E9"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryIniFile ini = fromText(c.text);
        // Has to stop the test on failure, because getString treats a missing key as a fatal
        // error.
        ASSERT_TRUE(ini.hasKey(c.section, c.key));
        EXPECT_EQ(ini.getString(c.section, c.key), c.expectedValue);
    }
}

TEST_F(MemoryIniFileTest, LookupIsExact) {
    MemoryIniFile ini = fromText("[S]\nk=v\n");
    EXPECT_FALSE(ini.hasKey(u"s", u"k"));
    EXPECT_FALSE(ini.hasKey(u"S", u"K"));
    EXPECT_FALSE(ini.hasKey(u"S", u"k "));
    // The key exists in another section only; a lookup does not fall back from one section to
    // another.
    EXPECT_FALSE(ini.hasKey(u"", u"k"));
}

TEST_F(MemoryIniFileTest, TypedGettersConvertTheText) {
    // Numbers skip leading spaces and end at the first character that does not fit: "-7x" gives
    // -7, and "abc" gives 0 instead of an error. The keys for the truth values are named after the
    // text they hold.
    MemoryIniFile ini = fromText("[S]\nint=  42\nbad=abc\nneg=-7x\ndouble=0.25\n"
                                 "Yes=Yes\nY=Y\nyes=yes\nempty=\nYES=YES\nNo=No\n");
    EXPECT_EQ(ini.getInt(u"S", u"int"), 42);
    EXPECT_EQ(ini.getInt(u"S", u"bad"), 0);
    EXPECT_EQ(ini.getInt(u"S", u"neg"), -7);
    EXPECT_EQ(ini.getDouble(u"S", u"double"), 0.25);
    EXPECT_EQ(ini.getDouble(u"S", u"bad"), 0.0);
    // A capital Y at the start is common to the accepted texts; the lower-case "yes" counts as
    // false.
    for (const char16_t* key : {u"Yes", u"Y", u"YES"}) {
        EXPECT_TRUE(ini.getBool(u"S", key)) << wideToUtf8(key);
    }
    for (const char16_t* key : {u"yes", u"empty", u"No"}) {
        EXPECT_FALSE(ini.getBool(u"S", key)) << wideToUtf8(key);
    }
}

TEST_F(MemoryIniFileTest, SettersWriteTheirTextForms) {
    MemoryIniFile ini = fromText("[S]\nname=old\n");
    ini.setString(u"S", u"name", u"new");
    // Mind the order of arguments: setInt and setBool take the value first, setString and
    // setDouble take it last.
    ini.setInt(-12, u"S", u"int");
    ini.setDouble(u"S", u"double", 0.2);
    ini.setBool(true, u"S", u"on");
    // Section T does not exist yet; the setter creates it.
    ini.setBool(false, u"T", u"off");
    EXPECT_EQ(ini.getString(u"S", u"name"), u"new");
    EXPECT_EQ(ini.getString(u"S", u"int"), u"-12");
    // Doubles are written with a fixed number of decimals, and 0.2 reads back as exactly the same
    // double.
    EXPECT_EQ(ini.getString(u"S", u"double"), u"0.20000000");
    EXPECT_EQ(ini.getDouble(u"S", u"double"), 0.2);
    EXPECT_EQ(ini.getString(u"S", u"on"), u"Yes");
    EXPECT_EQ(ini.getString(u"T", u"off"), u"No");
    EXPECT_TRUE(ini.getBool(u"S", u"on"));
    EXPECT_FALSE(ini.getBool(u"T", u"off"));
}

TEST_F(MemoryIniFileTest, MissingKeyIsFatalInEveryGetter) {
    MemoryIniFile ini = fromText("[S]\nk=v\n");
    // While this object lives, a fatal error arrives as a thrown FatalError and the test can go
    // on.
    ScopedFatalErrorCatcher catcher;
    using Getter = void (*)(MemoryIniFile&);
    const Getter getters[] = {
        [](MemoryIniFile& file) { file.getString(u"S", u"missing"); },
        [](MemoryIniFile& file) { file.getInt(u"S", u"missing"); },
        [](MemoryIniFile& file) { file.getDouble(u"S", u"missing"); },
        [](MemoryIniFile& file) { file.getBool(u"S", u"missing"); },
    };
    for (Getter get : getters) {
        try {
            get(ini);
            // Records the failure without leaving the test, so the remaining getters are still
            // tried.
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& e) {
            // The message names getString for each getter, since the typed ones fetch their text
            // through it.
            EXPECT_NE(e.message.find(u"Error: Key 'missing' could not be found in section 'S'.\n"
                                     u" Function: MemoryIniFile::getString"),
                      std::u16string::npos)
                << wideToUtf8(e.message);
        }
    }
}

TEST_F(MemoryIniFileTest, SavesUtf8WithMarkAndCrLfIncludingSectionsCreatedByLookup) {
    const std::u16string path = home.folder.wideFile("user.ini");
    MemoryIniFile ini(path);
    ini.setString(u"Ryx", u"name", u"\u00E9");
    ini.setInt(1, u"Ryx", u"count");
    ini.setString(u"", u"top", u"level");
    // The key is missing, but the question itself creates the section, which then appears in the
    // saved file.
    EXPECT_FALSE(ini.hasKey(u"Empty", u"anything"));
    ASSERT_TRUE(ini.save());
    // Sections and keys come out in sorted order, not in the order they were set: the empty
    // section first, and count before name. A blank line ends each section, even an empty one.
    EXPECT_EQ(readWholeFile(home.folder.file("user.ini")), "\xEF\xBB\xBF"
                                                           "[]\r\ntop=level\r\n\r\n"
                                                           "[Empty]\r\n\r\n"
                                                           "[Ryx]\r\ncount=1\r\nname=\xC3\xA9\r\n\r\n");
}

TEST_F(MemoryIniFileTest, FileRoundTripsThroughSaveAndLoad) {
    const std::u16string path = home.folder.wideFile("user.ini");
    // The file starts as UTF-16 and without a final line end, while a save writes UTF-8, so one
    // round trip covers both encodings.
    writeWholeFile(home.folder.file("user.ini"), literalBytes("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0"));
    {
        MemoryIniFile ini(path);
        EXPECT_EQ(ini.fileName, path);
        EXPECT_EQ(ini.getString(u"S", u"k"), u"v");
        ini.setDouble(u"S", u"d", 1.5);
        ASSERT_TRUE(ini.save());
    }
    // The UTF-16 mark has been replaced by the three bytes of the UTF-8 mark.
    EXPECT_EQ(readWholeFile(home.folder.file("user.ini")).substr(0, 3), "\xEF\xBB\xBF");
    MemoryIniFile reloaded(path);
    EXPECT_EQ(reloaded.getString(u"S", u"k"), u"v");
    EXPECT_EQ(reloaded.getDouble(u"S", u"d"), 1.5);
}

TEST_F(MemoryIniFileTest, MissingFileGivesAnEmptyFileSilently) {
    // Taken after the engine has started, so whatever it logged by itself does not count.
    const std::string before = logText();
    MemoryIniFile ini(home.folder.wideFile("absent.ini"));
    EXPECT_FALSE(ini.hasKey(u"S", u"k"));
    EXPECT_EQ(logText(), before);
}

// A user file that cannot be read gives the defaults and is never saved over; one over the limit is
// moved aside first. Either way every setting takes its default.
TEST_F(MemoryIniFileTest, AUserFileThatIsNoReadableRegularFileGivesTheDefaults) {
    const std::string path = home.folder.file("FVL.cfg");
    const std::string kept = "'" + path + "' ";
    const std::string notSavedOver = ": running on the defaults, and the file is not saved over.";
    // Each case puts something at the path and states the expected log text, with an empty text
    // meaning that none is looked for, and whether a save may then write to that path.
    const struct {
        const char* name;
        std::function<void()> make;
        std::string logged;
        bool bSavedOver;
    } cases[] = {
        {"missing", [] {}, "", true},
        {"folder", [&] { std::filesystem::create_directory(path); },
         "UserFile::markUnreadable(): " + kept + "is not a regular file" + notSavedOver, false},
        {"pipe without a writer", [&] { mkfifo(path.c_str(), 0600); },
         "UserFile::markUnreadable(): " + kept + "is not a regular file" + notSavedOver, false},
        {"link to itself", [&] { std::filesystem::create_symlink("FVL.cfg", path); },
         "UserFile::markUnreadable(): " + kept + "exists but could not be read" + notSavedOver, false},
        {"over the limit",
         [&] { writeWholeFile(path, "[Ryx]\ndebugLevel=3\n" + std::string(MAX_USER_FILE_BYTES, ' ')); },
         "UserFile::setAside(): " + kept + "is larger than 4194304 bytes: moved to '" + path + ".damaged-",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case made or saved; creating a pipe or a link fails if the name
        // is taken.
        std::filesystem::remove_all(path);
        c.make();
        // Looks at the entry itself without following it; a link to itself could not be followed.
        const auto typeBefore = std::filesystem::symlink_status(path).type();
        const std::unique_ptr<MemoryIniFile> ini = MemoryIniFile::loadUserFile(utf8ToWide(path));
        EXPECT_EQ(ini->fileName, utf8ToWide(path));
        // The file over the limit holds debugLevel=3, so a 0 here shows that its content was not
        // used.
        EXPECT_EQ(ini->intSetting(u"Ryx", u"debugLevel", 0), 0);
        if (!c.logged.empty()) {
            EXPECT_NE(logText().find(c.logged), std::string::npos);
        }
        EXPECT_EQ(ini->save(), c.bSavedOver);
        if (c.bSavedOver) {
            // getInt has no default and is fatal for a missing key, so this passes only because
            // intSetting stored its default in the object and the save wrote it out.
            EXPECT_EQ(MemoryIniFile::loadUserFile(utf8ToWide(path))->getInt(u"Ryx", u"debugLevel"), 0);
        } else {
            EXPECT_EQ(std::filesystem::symlink_status(path).type(), typeBefore);
        }
    }
    std::filesystem::remove_all(path);
    // The two lines take 19 bytes, so the file has 19 + 4194304 - 20 = 4194303 bytes, one below
    // the limit, and is read normally. In the case above the same lines come on top of the full
    // limit.
    writeWholeFile(path, "[Ryx]\ndebugLevel=3\n" + std::string(MAX_USER_FILE_BYTES - 20, ' '));
    EXPECT_EQ(MemoryIniFile::loadUserFile(utf8ToWide(path))->getInt(u"Ryx", u"debugLevel"), 3);
}

TEST_F(MemoryIniFileTest, FailedSaveKeepsThePreviousFileAndIsLogged) {
    constexpr size_t LARGER_THAN_THE_DISK = 64 * 1024;
    const std::u16string path = home.folder.wideFile("user.ini");
    MemoryIniFile ini(path);
    ini.setString(u"S", u"k", u"first");
    ASSERT_TRUE(ini.save());
    const std::string saved = readWholeFile(home.folder.file("user.ini"));

    // A disk that fills up in the middle of the new file.
    ini.setString(u"S", u"k", std::u16string(LARGER_THAN_THE_DISK, u'x'));
    {
        // The value alone needs 65536 bytes and the limit is half of that, so writing fails
        // partway through.
        const ScopedFileSizeLimit fullDisk(LARGER_THAN_THE_DISK / 2);
        EXPECT_FALSE(ini.save());
    }
    EXPECT_EQ(readWholeFile(home.folder.file("user.ini")), saved);
    EXPECT_NE(logText().find("MemoryIniFile::save(): Could not save '" + home.folder.file("user.ini") + "'"),
              std::string::npos);
}

} // namespace
