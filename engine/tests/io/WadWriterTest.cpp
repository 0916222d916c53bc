/*
 * Checks the archive writer from the single byte up to whole archives: record layout, name
 * scrambling, the choice between raw and compressed storage, and the limits on names. Archives are
 * written into the test's folder and then either compared byte by byte or read back through the
 * engine's file manager. The last tests use a separate file manager in creation mode, which
 * collects the files it opens from disk and writes them out per archive. Byte comparisons depend
 * on the random generator being seeded alike before writing and before building the expected
 * fields.
 */
#include "core/Ryx.h"
#include "io/ArchiveTestSupport.h"
#include "io/FileManager.h"
#include "io/MemoryFile.h"
#include "io/WadWriter.h"
#include "util/Random.h"

namespace {

// Repeats a 31-character line until the size is reached: byte 31 is again the 's' of byte 0. The
// repetition lets the data shrink far below the 98 percent limit.
Bytes compressibleText(size_t size) {
    const std::string line = "snow falls on the frozen lake; ";
    Bytes bytes;
    while (bytes.size() < size) {
        bytes.push_back(static_cast<uint8_t>(line[bytes.size() % line.size()]));
    }
    return bytes;
}

// Steps a linear congruential generator and keeps the top byte, since the low bits of such a
// generator repeat in short cycles. The 32-bit overflow is defined for unsigned values, and the
// same seed gives the same bytes on every run.
Bytes noise(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// The name field the writer makes: 80 filler draws, then the name and its zero byte, all scrambled.
std::array<uint8_t, WADDISKENTRY_FILENAME_BYTESIZE> expectedNameField(std::string_view name) {
    // Takes 80 draws from the shared generator per call, so calls must follow the order of the
    // archive's entries, starting from the seed used for writing.
    std::array<uint8_t, WADDISKENTRY_FILENAME_BYTESIZE> field{};
    for (uint8_t& byte : field) {
        byte = static_cast<uint8_t>(randomNext() % 255);
    }
    std::copy(name.begin(), name.end(), field.begin());
    // Needs a name of at most 79 bytes, or this index lies past the field.
    field[name.size()] = 0;
    for (uint8_t& byte : field) {
        byte ^= 0xA7;
    }
    return field;
}

} // namespace

using WadWriterTest = ArchiveTest;

TEST_F(WadWriterTest, NameScrambleByteKeepsItsDefault) {
    EXPECT_EQ(WadDiskEntry::nameScrambleByte(), 0xA7);
}

// The header takes 8 bytes and the three records 92 each, which ends at 284 and is padded to 288.
// Entry a ends at 293 and is padded to 296; bb ends at 304, already a multiple of eight; c adds
// one byte and no padding follows it, hence 305.
TEST_F(WadWriterTest, LaysOutThreeRawEntriesAtMultiplesOfEight) {
    WadWriter writer(u"layout.dat", false);
    writer.addFile(u"a", Bytes(5, 0x11));
    writer.addFile(u"bb", Bytes(8, 0x22));
    writer.addFile(u"c", Bytes(1, 0x33));
    // Seeded after the files are added, so the filler drawn while writing starts from a known
    // state.
    seedRandomGenerator(1234);
    ASSERT_TRUE(writer.write(wide(folder / "layout.dat")));

    const Bytes image = readFileBytes(folder / "layout.dat");
    ASSERT_EQ(image.size(), 305u);
    EXPECT_EQ(readInt32LE(&image[0]), 2);
    EXPECT_EQ(readInt32LE(&image[4]), 3);
    // Puts the generator back to where it stood before write(), so that expectedNameField()
    // repeats the same draws.
    seedRandomGenerator(1234);
    const struct {
        std::string_view name;
        int32_t offset, size;
    } expected[] = {{"a", 288, 5}, {"bb", 296, 8}, {"c", 304, 1}};
    for (size_t i = 0; i < 3; ++i) {
        // A record is an 80-byte name, then three 32-bit numbers: the offset and two sizes. The
        // sizes agree here because the entries are stored raw.
        const uint8_t* record = &image[8 + 92 * i];
        const auto field = expectedNameField(expected[i].name);
        EXPECT_TRUE(std::equal(field.begin(), field.end(), record)) << "name field of entry " << i;
        EXPECT_EQ(readInt32LE(record + 80), expected[i].offset);
        EXPECT_EQ(readInt32LE(record + 84), expected[i].size);
        EXPECT_EQ(readInt32LE(record + 88), expected[i].size);
    }
    EXPECT_EQ(Bytes(image.begin() + 284, image.begin() + 288), Bytes(4, 0));
    EXPECT_EQ(Bytes(image.begin() + 288, image.begin() + 293), Bytes(5, 0x11));
    EXPECT_EQ(Bytes(image.begin() + 293, image.begin() + 296), Bytes(3, 0));
    EXPECT_EQ(Bytes(image.begin() + 296, image.begin() + 304), Bytes(8, 0x22));
    EXPECT_EQ(image[304], 0x33);
}

// The limit itself does not count as a gain: 980 of 1000 is rejected while 979 is kept. An empty
// file stays raw too, as 0 is not below 98 percent of 0.
TEST_F(WadWriterTest, KeepsTheCompressedFormOnlyBelowNinetyEightPercent) {
    const struct {
        size_t compressed, fileSize;
        bool kept;
    } cases[] = {{98, 100, false}, {97, 100, true},   {99, 100, false},
                 {0, 0, false},    {979, 1000, true}, {980, 1000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(WadWriter::keepsCompressedForm(c.compressed, c.fileSize), c.kept)
            << c.compressed << " of " << c.fileSize;
    }
}

TEST_F(WadWriterTest, CompressesWhatPaysOffAndReadsBack) {
    // One input that shrinks well, one that does not, and later an empty one, to reach both
    // outcomes and the zero-size case in one archive.
    const Bytes text = compressibleText(5000);
    const Bytes random = noise(3000, 7);
    WadWriter writer(u"mixed.dat", true);
    writer.addFile(u"text.txt", text);
    writer.addFile(u"noise.bin", random);
    writer.addFile(u"empty", {});
    ASSERT_TRUE(writer.write(wide(folder / "mixed.dat")));

    FileManager& files = *ryx->pFileManager;
    files.useWad(wide(folder / "mixed.dat"));
    EXPECT_LT(files.wadTable.at(u"text.txt").storedSize, 5000);
    EXPECT_EQ(files.wadTable.at(u"text.txt").fileSize, 5000);
    // Equal to the full 3000 bytes: the noise did not fall below the limit and was stored raw.
    EXPECT_EQ(files.wadTable.at(u"noise.bin").storedSize, 3000);
    EXPECT_EQ(files.wadTable.at(u"empty").storedSize, 0);
    const struct {
        std::u16string name;
        const Bytes& content;
    } entries[] = {{u"text.txt", text}, {u"noise.bin", random}};
    for (const auto& entry : entries) {
        // Neither name exists as a loose file in the test's folder, so the content has to come out
        // of the archive, expanded where it was compressed.
        const MemoryFile file(0, entry.name);
        EXPECT_EQ(Bytes(file.data->data, file.data->data + file.data->size), entry.content);
    }
    EXPECT_EQ(MemoryFile(0, u"empty").data->size, 0);
}

TEST_F(WadWriterTest, RejectsNamesTheDirectoryCannotHold) {
    // The limit counts UTF-8 bytes and not characters. Each of these letters is one UTF-16 unit
    // but two bytes, so x with 39 of them makes 79 bytes and still leaves room for the zero byte.
    std::u16string accented;
    for (int i = 0; i < 40; ++i) {
        accented += u"\u00e9";
    }
    const struct {
        std::u16string name;
        std::string error;
    } cases[] = {
        {std::u16string(79, u'n'), ""},
        {std::u16string(80, u'n'), "Statement: i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE"},
        // 41 UTF-16 units, but 81 UTF-8 bytes with the zero byte.
        {u"x" + accented, "Statement: i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE"},
        {u"x" + accented.substr(1), ""},
        {u"\u00e9t\u00e9.txt", "must start with an ASCII character"},
    };
    for (const auto& c : cases) {
        WadWriter writer(u"names.dat", false);
        const std::string error = fatalErrorOf([&] { writer.addFile(c.name, bytesOf("x")); });
        // An empty expected text means that the name must be accepted without a fatal error.
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << wideToUtf8(c.name);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// The euro sign takes three bytes in UTF-8: 1 + 26 * 3 = 79, which with the zero byte fills the
// 80-byte field exactly.
TEST_F(WadWriterTest, LongestNameRoundTrips) {
    const std::u16string name = u"x" + std::u16string(26, u'\u20ac'); // 79 UTF-8 bytes
    WadWriter writer(u"long.dat", false);
    writer.addFile(name, bytesOf("euro"));
    ASSERT_TRUE(writer.write(wide(folder / "long.dat")));
    ryx->pFileManager->useWad(wide(folder / "long.dat"));
    EXPECT_EQ(MemoryFile(0, name).data->size, 4);
}

TEST_F(WadWriterTest, ReportsAnOutputThatCannotBeCreated) {
    WadWriter writer(u"nowhere.dat", false);
    writer.addFile(u"a", bytesOf("a"));
    // The parent folder does not exist. The failure comes back as a return value and not as a
    // fatal error.
    EXPECT_FALSE(writer.write(wide(folder / "missing" / "nowhere.dat")));
}

// Archive creation: files read from the disk are recorded for the current archive and written when
// the file manager goes.
TEST_F(WadWriterTest, CreationModeRecordsDiskReadsAndWritesEachArchive) {
    writeFileBytes(folder / "gfx/a.txt", bytesOf("alpha"));
    writeFileBytes(folder / "levels/b.lev", compressibleText(2000));
    writeFileBytes(folder / "FVL.cfg", bytesOf("config"));
    std::filesystem::create_directories(folder / "wad/win");

    // Separate from the engine's own manager and held by pointer, so the test decides when it is
    // destroyed and thereby writes its last archive.
    auto creator = std::make_unique<FileManager>();
    creator->bCreateWads = true;
    creator->bUseWad = false;
    creator->useWad(u"/opt/frostvale/FVL.dat");
    EXPECT_EQ(creator->currentWad, u"/opt/frostvale/FVL.dat");
    creator->openDisk(u"gfx/a.txt");
    // Opening the same file again must not add a second entry; it only leaves the log line checked
    // below.
    creator->openDisk(u"gfx/a.txt");
    // Reads made while this flag is set are not recorded, which keeps the configuration file out
    // of the archive.
    creator->bDiskOnly = true;
    creator->openDisk(u"FVL.cfg");
    creator->bDiskOnly = false;
    creator->useWad(u"/opt/frostvale/FVL.dat.levels");
    creator->openDisk(u"levels/b.lev");
    // gfx/a.txt and levels/b.lev share one table, although they belong to different archives.
    EXPECT_EQ(creator->wadTable.size(), 2u);
    EXPECT_NE(logText().find(
                  "FileManager::openDisk(): Skipping already existing file 'gfx/a.txt' in wad creation."),
              std::string::npos);

    // Writes only the entries recorded for the named archive and removes them, so the table drops
    // from two to one. The archive goes to wad/win under its file name, with .z added for the
    // compressed form.
    creator->saveSubWad(true, u"/opt/frostvale/FVL.dat.levels");
    EXPECT_TRUE(creator->bDiskOnly);
    EXPECT_EQ(creator->wadTable.size(), 1u);
    creator.reset(); // writes FVL.dat uncompressed
    EXPECT_TRUE(std::filesystem::exists(folder / "wad/win/FVL.dat.levels.z"));
    EXPECT_TRUE(std::filesystem::exists(folder / "wad/win/FVL.dat"));
    EXPECT_NE(logText().find("FileManager::saveSubWad(): Writing: WAD /opt/frostvale/FVL.dat (1 entries)."),
              std::string::npos);
    EXPECT_NE(logText().find("FileManager::saveSubWad(): Writing: gfx/a.txt (5/5 bytes)."),
              std::string::npos);

    FileManager& files = *ryx->pFileManager;
    files.useWad(u"wad/win/FVL.dat");
    files.useWad(u"wad/win/FVL.dat.levels.z");
    EXPECT_LT(files.wadTable.at(u"levels/b.lev").storedSize, 2000);
    EXPECT_EQ(MemoryFile(0, u"levels/b.lev").data->size, 2000);
    EXPECT_EQ(MemoryFile(0, u"gfx/a.txt").data->size, 5);
    // Confirms from the finished archives that the file read with bDiskOnly set was left out.
    EXPECT_FALSE(files.existsInWad(u"FVL.cfg"));
}

TEST_F(WadWriterTest, MissingOutputFolderWritesNothingButEmptiesTheTable) {
    writeFileBytes(folder / "a.txt", bytesOf("alpha"));
    FileManager creator;
    creator.bCreateWads = true;
    creator.bUseWad = false;
    creator.useWad(u"FVL.dat");
    creator.openDisk(u"a.txt");
    creator.saveSubWad(false, u"FVL.dat");
    // The entries are dropped even though the write failed, so none are left when the manager is
    // destroyed at the end of the test.
    EXPECT_TRUE(creator.wadTable.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "wad"));
    EXPECT_NE(logText().find("Failed to write WAD ./wad/win/FVL.dat."), std::string::npos);
}
