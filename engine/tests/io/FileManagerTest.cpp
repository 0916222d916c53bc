/*
 * Checks how archives are mounted, how names are looked up and how entries are read, from archives
 * and from disk. A test writes its files into the temporary folder, with WadWriter for sound
 * archives or archiveImage for hand-made ones, mounts them with useWad and reads them through
 * MemoryFile. useWad checks the header and directory, while compressed data is checked when an
 * entry is read, so the two kinds of damage show up at different calls. bDiskOnly and ryx->hq2x
 * decide where a name is looked up and must be set before the call they are to affect.
 */
#include "core/Ryx.h"
#include "io/ArchiveTestSupport.h"
#include "io/FileManager.h"
#include "io/MemoryFile.h"
#include "io/Stream.h"
#include "io/WadWriter.h"

#include <zlib.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// compressBound gives the worst case for the buffer; compress then overwrites size with the length
// it really used, and the buffer is cut down to that.
Bytes zlibOf(const Bytes& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    Bytes compressed(size);
    EXPECT_EQ(compress(compressed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    compressed.resize(size);
    return compressed;
}

// Loads the whole entry through the file manager, so the current lookup mode applies and a missing
// or damaged entry raises a fatal error here. The text is copied out before the file goes.
std::string contentOf(const std::u16string& name) {
    const MemoryFile file(0, name);
    return std::string(file.data->data, file.data->data + file.data->size);
}

} // namespace

class FileManagerTest : public ArchiveTest {
protected:
    // Looked up through the global engine on each call, so it must not be used after a test has
    // reset the engine.
    FileManager& files() { return *ryx->pFileManager; }

    // Writes an archive of raw entries with the engine's writer.
    std::u16string writeArchive(const std::string& fileName,
                                const std::vector<std::pair<std::u16string, std::string>>& entries) {
        WadWriter writer(utf8ToWide(fileName), false);
        for (const auto& [name, content] : entries) {
            writer.addFile(name, bytesOf(content));
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a path.
        EXPECT_TRUE(writer.write(wide(folder / fileName)));
        return wide(folder / fileName);
    }

    std::u16string writeImage(const std::string& fileName, const Bytes& image) {
        writeFileBytes(folder / fileName, image);
        return wide(folder / fileName);
    }
};

// Names are kept as they were written: the entry with the leading ./ is found with it and not
// without it, and a change of case is a miss.
TEST_F(FileManagerTest, MountsAnArchiveAndOpensItsEntries) {
    const std::u16string path =
        writeArchive("main.dat", {{u"gfx/gui/bar.tga", "bar"}, {u"./levels/a0.lev", "level"}});
    files().useWad(path);
    EXPECT_EQ(files().currentWad, path);
    EXPECT_EQ(contentOf(u"gfx/gui/bar.tga"), "bar");
    EXPECT_EQ(contentOf(u"./levels/a0.lev"), "level");
    // The archive itself is an entry of size 0; lookups are exact.
    EXPECT_TRUE(files().exists(path));
    EXPECT_EQ(files().wadTable.at(path).fileSize, 0);
    EXPECT_FALSE(files().exists(u"gfx/GUI/bar.tga"));
    EXPECT_FALSE(files().exists(u"levels/a0.lev"));

    // Starts at a value that no entry can have, so the 5 below must have been written by open.
    int32_t size = -1;
    const std::unique_ptr<Stream> stream = files().open(u"./levels/a0.lev", &size);
    EXPECT_EQ(size, 5);
}

TEST_F(FileManagerTest, OnlyEntriesStoredWholeInsideTheirArchiveAreMapped) {
    // At 9000 bytes this entry is longer than a usual 4096-byte memory page, and it lies behind
    // the directory and a.txt, so its mapping has to start at the right byte inside the file.
    const std::string big(9000, 'b');
    files().useWad(writeArchive("plain.dat", {{u"a.txt", "alpha"}, {u"b.txt", big}}));
    WadWriter packed(u"packed.dat", true);
    packed.addFile(u"c.txt", bytesOf(std::string(3000, 'c')));
    ASSERT_TRUE(packed.write(wide(folder / "packed.dat")));
    files().useWad(wide(folder / "packed.dat"));

    for (const auto& [name, content] : {std::pair{u"a.txt", std::string("alpha")}, {u"b.txt", big}}) {
        const auto region = files().mapStored(name);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(std::string(region->data(), region->data() + region->size()), content);
    }
    EXPECT_EQ(files().mapStored(u"c.txt"), nullptr) << "compressed";
    // The archive is still mounted and a.txt was mapped a moment ago; the mode alone makes the
    // lookup miss.
    files().bDiskOnly = true;
    EXPECT_EQ(files().mapStored(u"a.txt"), nullptr) << "looked up on disk";
    files().bDiskOnly = false;
}

// The two modes do not fall back on each other: a loose file is missing in archive mode, and a
// packed one is missing in disk mode. The error texts differ too, as a failed disk access also
// reports errno and the working folder.
TEST_F(FileManagerTest, ArchiveModeAndDiskOnlyModeLookInDifferentPlaces) {
    writeFileBytes(folder / "loose.txt", bytesOf("on disk"));
    files().useWad(writeArchive("main.dat", {{u"packed.txt", "in archive"}}));

    EXPECT_TRUE(files().exists(u"packed.txt"));
    EXPECT_FALSE(files().exists(u"loose.txt"));
    EXPECT_NE(fatalErrorOf([] {
                  MemoryFile(0, u"loose.txt");
              }).find("Error: WAD entry loose.txt not found.\n Function: FileManager::openWad()"),
              std::string::npos);
    EXPECT_NE(
        fatalErrorOf([this] { files().verifyFile(u"loose.txt"); }).find("File 'loose.txt' does not exist."),
        std::string::npos);

    files().bDiskOnly = true;
    EXPECT_TRUE(files().exists(u"loose.txt"));
    EXPECT_FALSE(files().exists(u"packed.txt"));
    EXPECT_EQ(contentOf(u"loose.txt"), "on disk");
    EXPECT_EQ(fatalErrorOf([this] { files().verifyFile(u"loose.txt"); }), "");
    // Read back from the system and not taken from folder, since the two spellings can differ
    // where the temporary folder is reached through a link.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_NE(
        fatalErrorOf([this] {
            files().verifyFile(u"gone.txt");
        }).find("File gone.txt verification failed (errno 2:No such file or directory, cwd " + cwd + ")"),
        std::string::npos);
    EXPECT_NE(fatalErrorOf([] { MemoryFile(0, u"gone.txt"); })
                  .find("Failed to open file 'gone.txt' (errno 2:No such file or directory, cwd " + cwd +
                        ")\n"
                        " Function: FileManager::openDisk()"),
              std::string::npos);
}

// A name that is already in the table is not replaced, whether the second record comes from the
// same archive or from a later one. The order of the useWad calls therefore decides which content
// a name gives.
TEST_F(FileManagerTest, FirstMountedArchiveAndFirstRecordWin) {
    const std::u16string main =
        writeArchive("main.dat", {{u"same.txt", "main"}, {u"dup.txt", "first"}, {u"dup.txt", "second"}});
    const std::u16string levels =
        writeArchive("main.dat.levels", {{u"same.txt", "levels"}, {u"only.txt", "only"}});
    files().useWad(main);
    files().useWad(levels);
    EXPECT_EQ(contentOf(u"same.txt"), "main");
    EXPECT_EQ(contentOf(u"dup.txt"), "first");
    EXPECT_EQ(contentOf(u"only.txt"), "only");
    EXPECT_EQ(files().wadTable.at(u"only.txt").wadFileName, levels);
}

TEST_F(FileManagerTest, UsingAnArchiveAgainOnlyMakesItCurrent) {
    const std::u16string main = writeArchive("main.dat", {{u"a", "a"}});
    const std::u16string levels = writeArchive("main.dat.levels", {{u"b", "b"}});
    files().useWad(main);
    files().useWad(levels);
    files().useWad(main);
    EXPECT_EQ(files().currentWad, main);
    EXPECT_EQ(files().openWads.countChildren(), 2);
    // Destroying the engine makes the file manager log its count. The log stays readable, since
    // the folder is removed later in TearDown, where resetting the empty engine pointer again does
    // nothing.
    engine.reset();
    EXPECT_NE(logText().find("FileManager::~FileManager(): 2 opened WAD files."), std::string::npos);
}

TEST_F(FileManagerTest, ReadsPlainAndScrambledNames) {
    // 8 header bytes and two records of 92 bytes put the data at 192; the hidden entry follows the
    // 5 bytes of the plain one at 197.
    const int32_t dataStart = directoryEnd(2);
    const Bytes image = archiveImage({RawRecord::plain("plain.txt", dataStart, 5, 5),
                                      RawRecord::plain("hidden.txt", dataStart + 5, 6, 6).scrambled()},
                                     bytesOf("plainhidden"));
    // Makes sure that the image really holds both forms: the first name starts with an ASCII byte,
    // and the second, one record of 92 bytes further on, has its high bit set by the scrambling.
    ASSERT_LT(image[8], 0x80);
    ASSERT_GE(image[8 + 92], 0x80);
    files().useWad(writeImage("names.dat", image));
    EXPECT_EQ(contentOf(u"plain.txt"), "plain");
    EXPECT_EQ(contentOf(u"hidden.txt"), "hidden");
}

TEST_F(FileManagerTest, CompressedEntryMustInflateToItsSize) {
    const Bytes text = bytesOf("hello hello hello hello hello hello");
    const Bytes stored = zlibOf(text);
    const auto storedSize = static_cast<int32_t>(stored.size());
    const int32_t size = static_cast<int32_t>(text.size());
    // The text is 35 bytes long. The first three cases share one good stream and change just the
    // claimed size: equal, one too many, one too few. The last keeps the length but fills it with
    // 0x55, whose low four bits are 5 where a zlib stream needs method 8.
    const struct {
        int32_t fileSize;
        Bytes data;
        std::string error;
    } cases[] = {
        {size, stored, ""},
        {size + 1, stored, "is damaged: it inflates to 35 bytes instead of 36."},
        {size - 1, stored, "is damaged: it inflates to more bytes than its size."},
        {size, Bytes(stored.size(), 0x55), "is damaged: its zlib stream is broken."},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case needs an entry name of its own, because all the archives stay mounted and the
        // first one to hold a name wins.
        const std::string name = "entry" + std::to_string(n);
        const std::string archive = "inflate" + std::to_string(n++) + ".dat";
        const std::u16string archivePath = writeImage(
            archive, archiveImage({RawRecord::plain(name, directoryEnd(1), c.fileSize, storedSize)}, c.data));
        // Mounting is outside the catcher on purpose: the directory is well formed in all four
        // cases, and the damage is found when the entry is read.
        files().useWad(archivePath);
        const std::string error = fatalErrorOf([&] { MemoryFile(0, utf8ToWide(name)); });
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(contentOf(utf8ToWide(name)), std::string(text.begin(), text.end()));
        } else {
            EXPECT_NE(error.find("WAD entry " + name + " in '" + wideToUtf8(archivePath) + "' " + c.error),
                      std::string::npos)
                << error;
            EXPECT_NE(error.find("Function: FileManager::openWad()"), std::string::npos) << error;
        }
    }
}

TEST_F(FileManagerTest, VersionOtherThanTwoIsAnAssertion) {
    // The image is just the 8 header bytes with a count of 0, so nothing but the version can stop
    // the mount.
    const std::u16string path = writeImage("v3.dat", archiveImage({}, {}, 3));
    const std::string error = fatalErrorOf([&] { files().useWad(path); });
    EXPECT_NE(error.find("Error: Assertion failed.\n Statement: wadVersion == WAD_VERSION\n Function: "
                         "FileManager::useWad()"),
              std::string::npos)
        << error;
}

TEST_F(FileManagerTest, DamagedDirectoriesAreFatal) {
    // One record ends the directory at 8 + 92 = 100, so with the five data bytes the images of one
    // record are 105 bytes long.
    const int32_t start = directoryEnd(1);
    const Bytes five = bytesOf("12345");
    std::array<uint8_t, WADDISKENTRY_FILENAME_BYTESIZE> unterminated;
    // Every byte of the name field is used, which leaves no room for the ending zero. The
    // scrambled copy checks that the zero is looked for after the name has been unscrambled.
    unterminated.fill('n');
    const RawRecord noZero{unterminated, start, 5, 5};
    // The numbers sit just past a limit. Two records would need 8 + 2 * 92 = 192 bytes of a
    // 105-byte file. 2147483645 + 5 passes the 32-bit maximum of 2147483647, so a 32-bit sum would
    // turn negative and seem to fit. zlib cannot expand data by more than about 1032 to 1, so 5
    // bytes give at most 5160, and 5161 is refused before anything is inflated.
    const struct {
        const char* what;
        Bytes image;
        std::string error;
    } cases[] = {
        {"short header", Bytes{2, 0, 0}, "the header is cut short (3 bytes)."},
        {"header without count", Bytes{2, 0, 0, 0, 1, 0}, "the header is cut short (6 bytes)."},
        {"negative count", archiveImage({}, {}, WAD_VERSION, -1), "a directory of -1 entries does not fit"},
        {"count beyond the file", archiveImage({RawRecord::plain("a", start, 5, 5)}, five, WAD_VERSION, 2),
         "a directory of 2 entries does not fit in the file (105 bytes)."},
        {"huge count", archiveImage({}, {}, WAD_VERSION, INT32_MAX),
         "a directory of 2147483647 entries does not fit"},
        {"negative offset", archiveImage({RawRecord::plain("a", -8, 5, 5)}, five),
         "entry 0 has a negative offset or size"},
        {"negative size", archiveImage({RawRecord::plain("a", start, -1, 5)}, five),
         "entry 0 has a negative offset or size"},
        {"negative stored size", archiveImage({RawRecord::plain("a", start, 5, -5)}, five),
         "entry 0 has a negative offset or size"},
        {"data past the end", archiveImage({RawRecord::plain("a", start, 6, 6)}, five),
         "entry 0 (offset 100, 6 bytes) ends beyond the end of the file (105 bytes)."},
        {"32-bit wrap", archiveImage({RawRecord::plain("a", INT32_MAX - 2, 5, 5)}, five),
         "entry 0 (offset 2147483645, 5 bytes) ends beyond the end of the file (105 bytes)."},
        {"impossible inflated size", archiveImage({RawRecord::plain("a", start, 5 * 1032 + 1, 5)}, five),
         "entry 0 claims 5161 bytes from 5 compressed bytes, more than zlib can produce."},
        {"plain name without zero", archiveImage({noZero}, five),
         "the name of entry 0 has no terminating zero byte."},
        {"scrambled name without zero", archiveImage({noZero.scrambled()}, five),
         "the name of entry 0 has no terminating zero byte."},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new file for each case, so that none is taken for an archive that is already in use.
        const std::string fileName = "damaged" + std::to_string(n++) + ".dat";
        const std::u16string path = writeImage(fileName, c.image);
        const std::string error = fatalErrorOf([&] { files().useWad(path); });
        EXPECT_NE(error.find("WAD file '" + wideToUtf8(path) + "' is damaged: " + c.error), std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find("Function: FileManager::useWad()"), std::string::npos) << c.what;
    }
}

TEST_F(FileManagerTest, AFolderInPlaceOfAFileIsNamedAsSuch) {
    // On Linux a folder can be opened for reading without an error, so a successful open alone
    // does not show that there is a file.
    std::filesystem::create_directory(folder / "folder.dat");
    const std::string error = fatalErrorOf([&] { files().useWad(wide(folder / "folder.dat")); });
    EXPECT_NE(error.find("Failed to open file '" + (folder / "folder.dat").string() +
                         "': it is a folder or a device, not a file"),
              std::string::npos)
        << error;
}

// A pipe opens without waiting for a writer and is named as no file (a child held up in opening it is
// ended by the alarm).
TEST_F(FileManagerTest, APipeInPlaceOfAnArchiveIsNamedAsSuch) {
    const std::filesystem::path pipe = folder / "pipe.dat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The mount is tried in a child process, so that an open that waits for a writer cannot hang
    // the whole test run.
    const pid_t child = fork();
    if (child == 0) {
        // Set after the fork, because a child does not inherit a pending alarm.
        alarm(10);
        const std::string error = fatalErrorOf([&] { files().useWad(wide(pipe)); });
        // _exit skips destructors and the test's TearDown, which would otherwise remove the folder
        // that the parent is still using. The exit code carries the result: 0 when the message was
        // found.
        _exit(error.find("'" + pipe.string() + "': it is a folder or a device, not a file") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by the alarm has not exited normally, so it fails here with the signal's
    // number and not with a misleading exit code.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileManagerTest, ArchiveCutShortAfterMountingIsFatalOnRead) {
    const Bytes text(4000, 'z');
    WadWriter writer(u"cut.dat", true);
    writer.addFile(u"packed.txt", text);
    ASSERT_TRUE(writer.write(wide(folder / "cut.dat")));
    files().useWad(wide(folder / "cut.dat"));
    // Leaves the directory and four bytes of data, 104 bytes in all. The mount has already
    // accepted the full file, so the loss can only be noticed on reading.
    std::filesystem::resize_file(folder / "cut.dat", static_cast<uintmax_t>(directoryEnd(1)) + 4);
    const std::string error = fatalErrorOf([] { MemoryFile(0, u"packed.txt"); });
    EXPECT_NE(error.find("WAD entry packed.txt is cut short"), std::string::npos) << error;
}

TEST_F(FileManagerTest, DoubleResolutionUsesTheOverrideFolderAndArchiveSuffix) {
    writeFileBytes(folder / "art.tga", bytesOf("base"));
    writeFileBytes(folder / "override.hq2x/art.tga", bytesOf("double"));
    writeFileBytes(folder / "override.hq2x/extra.tga", bytesOf("extra"));
    files().bDiskOnly = true;

    // Both values mean normal resolution here: the override folder is ignored, and a file that
    // exists only there is not found.
    for (int hq2x : {0, 1}) {
        ryx->hq2x = hq2x;
        EXPECT_EQ(contentOf(u"art.tga"), "base");
        EXPECT_FALSE(FileManager::existsOnDisk(u"extra.tga"));
        EXPECT_EQ(FileManager::getOverridePath(u"art.tga"), u"art.tga");
    }
    // From 2 on this line, the override folder is searched first. A path that has no double in it
    // comes back unchanged, as missing.tga shows.
    ryx->hq2x = 2;
    EXPECT_EQ(contentOf(u"art.tga"), "double");
    EXPECT_TRUE(FileManager::existsOnDisk(u"extra.tga"));
    EXPECT_EQ(fatalErrorOf([] { FileManager::verifyFileDisk(u"extra.tga"); }), "");
    EXPECT_EQ(FileManager::getOverridePath(u"art.tga"), u"override.hq2x/art.tga");
    EXPECT_EQ(FileManager::getOverridePath(u"missing.tga"), u"missing.tga");

    files().bDiskOnly = false;
    const std::u16string doubled = writeArchive("main.dat.hq2x", {{u"big.tga", "big"}});
    // There is no main.dat in the folder, only main.dat.hq2x: useWad adds the suffix itself, and
    // currentWad then holds the suffixed path.
    files().useWad(wide(folder / "main.dat"));
    EXPECT_EQ(files().currentWad, doubled);
    EXPECT_EQ(contentOf(u"big.tga"), "big");
}

TEST_F(FileManagerTest, ListsArchiveContentsWhileTheDebugLockIsOpen) {
    WadWriter writer(u"listed.dat", true);
    writer.addFile(u"a.txt", bytesOf("aaaaa"));
    writer.addFile(u"b.txt", Bytes(1000, 'b'));
    ASSERT_TRUE(writer.write(wide(folder / "listed.dat")));
    ASSERT_TRUE(writer.write(wide(folder / "quiet.dat")));

    // Mounted with the lock still at its starting value, so the log must stay free of listings.
    files().useWad(wide(folder / "quiet.dat"));
    EXPECT_EQ(logText().find("WAD contents"), std::string::npos);

    ryx->bDebugLocked = false;
    const std::string path = (folder / "listed.dat").string();
    files().useWad(wide(folder / "listed.dat"));
    const std::string log = logText();
    // The data starts at 8 + 2 * 92 = 192. Five bytes are stored plain even though the writer was
    // asked to compress, hence 5/5 and OK. They end at 197, but b.txt starts at 200, so the writer
    // leaves a gap between entries.
    EXPECT_NE(log.find("FileManager::useWad(): " + path + " WAD contents: a.txt @ 192 (5/5 bytes) OK"),
              std::string::npos)
        << log;
    // Taken from the table because the compressed length depends on zlib. The record there is the
    // one from quiet.dat, which was mounted first; it fits because the same writer made both
    // archives.
    const int32_t stored = files().wadTable.at(u"b.txt").storedSize;
    EXPECT_NE(
        log.find(path + " WAD contents: b.txt @ 200 (" + std::to_string(stored) + "/1000 bytes) COMPRESSED"),
        std::string::npos);
    EXPECT_NE(log.find("FileManager::FileManager(): Starting..."), std::string::npos);
}
