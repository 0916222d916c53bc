/*
 * Checks how MemoryIniFile parses, converts and saves settings. Most tests parse bytes from memory
 * through iniOf; the saving tests work on files in a temporary folder while a HeadlessRyx exists,
 * and compare the bytes left on disk.
 */
#include "ByteBuffer.h"
#include "FatalErrorCapture.h"
#include "FileManager.h"
#include "HeadlessRyx.h"
#include "MemoryIniFile.h"
#include "StringUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

MemoryIniFile iniOf(const std::string& bytes) {
    ByteBuffer buffer;
    buffer.append(bytes.data(), static_cast<int32_t>(bytes.size()));
    return MemoryIniFile(buffer);
}

TEST(MemoryIniFile, ReadingRules) {
    // The expectations fix several rules: the first of two equal keys wins, blanks around '='
    // belong to the key and the value while those at the line's ends do not, and a repeated
    // section adds to the earlier one. ";note" is no comment: it opens a section named without its
    // first and last characters, "not".
    MemoryIniFile ini = iniOf("top=1\r\n"
                              "[Graphics]\r\n"
                              "width=800\r\n"
                              "width=1024\r\n"
                              "  key = value  \r\n"
                              ";note\n"
                              "after=x\n"
                              "\n"
                              "[Graphics]\n"
                              "height=480\n");
    EXPECT_EQ(ini.getString(u"", u"top"), u"1");
    EXPECT_EQ(ini.getInt(u"Graphics", u"width"), 800);
    EXPECT_EQ(ini.getString(u"Graphics", u"key "), u" value");
    EXPECT_EQ(ini.getString(u"not", u"after"), u"x");
    EXPECT_EQ(ini.getInt(u"Graphics", u"height"), 480);
}

TEST(MemoryIniFile, TypedValues) {
    MemoryIniFile ini = iniOf("[S]\nlower=yes\nupper=Yes\nletter=Y\nempty=\nnumber=abc\n");
    // Case counts: "yes" is false, while "Yes" and "Y" are true.
    EXPECT_FALSE(ini.getBool(u"S", u"lower"));
    EXPECT_TRUE(ini.getBool(u"S", u"upper"));
    EXPECT_TRUE(ini.getBool(u"S", u"letter"));
    EXPECT_FALSE(ini.getBool(u"S", u"empty"));
    EXPECT_EQ(ini.getInt(u"S", u"number"), 0);
    ini.setDouble(u"S", u"d", 0.2);
    // Eight decimals are written, enough for 0.2 to read back equal.
    EXPECT_EQ(ini.getString(u"S", u"d"), u"0.20000000");
    EXPECT_DOUBLE_EQ(ini.getDouble(u"S", u"d"), 0.2);
    ini.setString(u"S", u"upper", u"No");
    EXPECT_FALSE(ini.getBool(u"S", u"upper"));
    ini.setInt(-7, u"S", u"i");
    ini.setBool(true, u"S", u"b");
    EXPECT_EQ(ini.getString(u"S", u"i"), u"-7");
    EXPECT_EQ(ini.getString(u"S", u"b"), u"Yes");
}

TEST(MemoryIniFile, MissingKeyIsFatal) {
    MemoryIniFile ini = iniOf("[S]\na=1\n");
    // rfind from position 0 can match only at the start, so the rest of the message is left open.
    EXPECT_EQ(fatalTextOf([&] { ini.getString(u"S", u"b"); })
                  .rfind(u"Error: Key 'b' could not be found in section 'S'.\n Function: MemoryIniFile::getString()", 0),
              0u);
}

TEST(MemoryIniFile, Utf16FileReadsLikeUtf8) {
    const std::u16string text = u"[S]\r\nname=caf\u00e9\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first, as the FF FE mark announces.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    MemoryIniFile ini = iniOf(bytes);
    EXPECT_EQ(ini.getString(u"S", u"name"), u"caf\u00e9");
}

TEST(MemoryIniFile, SavesUtf8WithMarkAndEmptyLookedUpSections) {
    TemporaryFolder folder;
    HeadlessRyx engine;
    engine->pFileManager->bDiskOnly = true;
    const std::u16string path = folder.wideFile("FVL.cfg");
    {
        MemoryIniFile ini(path);
        ini.setString(u"Ryx", u"warning", u"caf\u00e9");
        ini.setInt(0, u"Ryx", u"debugLevel");
        // Just asking for a key creates the section, which is why "Empty" appears in the saved
        // file.
        EXPECT_FALSE(ini.hasKey(u"Empty", u"x"));
        ini.save();
    }
    // Sections and keys come out sorted, not in the order they were set.
    EXPECT_EQ(readWholeFile(folder.file("FVL.cfg")),
              "\xEF\xBB\xBF[Empty]\r\n\r\n[Ryx]\r\ndebugLevel=0\r\nwarning=caf\xC3\xA9\r\n\r\n");
    MemoryIniFile again(path);
    EXPECT_EQ(again.getString(u"Ryx", u"warning"), u"caf\u00e9");
}

TEST(MemoryIniFile, FailedSaveKeepsThePreviousFile) {
    TemporaryFolder folder;
    HeadlessRyx engine;
    writeWholeFile(folder.file("FVL.cfg"), "previous");
    // The temporary file cannot be created where a folder of its name stands.
    std::filesystem::create_directories(folder.file("FVL.cfg.tmp"));
    // Starting from an absent name and switching fileName afterwards keeps "previous" from being
    // parsed as settings.
    MemoryIniFile ini(folder.wideFile("FVL.cfg.absent"));
    ini.fileName = folder.wideFile("FVL.cfg");
    ini.setInt(1, u"S", u"k");
    ini.save();
    // A save that cannot create its temporary file must leave the old one whole.
    EXPECT_EQ(readWholeFile(folder.file("FVL.cfg")), "previous");
}

}  // namespace
