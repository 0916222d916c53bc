/*
 * Checks when a MemoryFile reads its bytes, how many it holds and what it adds to the global
 * counter memoryFileBytes. The first tests read loose files from the test folder; the later ones
 * write a small archive with WadWriter, open it through the file manager and read entries by name.
 * Loading can happen in the constructor or on a later call to load, depending on a flag and an
 * engine switch. Failures are caught as the text of a fatal error.
 */
#include "core/Ryx.h"
#include "io/ArchiveTestSupport.h"
#include "io/FileManager.h"
#include "io/MemoryFile.h"
#include "io/WadWriter.h"

using MemoryFileTest = ArchiveTest;

TEST_F(MemoryFileTest, DelayedFileLoadsOnRequestAndCountsItsBytes) {
    writeFileBytes(folder / "ten.bin", Bytes(10, 7));
    ryx->pFileManager->bDiskOnly = true;
    ryx->bEnableDelayedLoad = true;
    // The counter is shared by all memory files, so the test compares with its value at the start,
    // not with zero.
    const int32_t before = memoryFileBytes;
    {
        MemoryFile file(MEMORYFILE_DELAYED, u"ten.bin");
        EXPECT_EQ(file.data, nullptr);
        EXPECT_EQ(memoryFileBytes, before);
        EXPECT_EQ(file.load(), 10);
        EXPECT_EQ(memoryFileBytes, before + 10);
        // A second load finds the data in place: it returns 0 and does not count the ten bytes
        // twice.
        EXPECT_EQ(file.load(), 0);
        EXPECT_EQ(memoryFileBytes, before + 10);
        // Frees the data and takes its bytes off the counter but keeps the name, which the next
        // load needs.
        file.unload();
        EXPECT_EQ(file.data, nullptr);
        EXPECT_EQ(file.fileName, u"ten.bin");
        EXPECT_EQ(memoryFileBytes, before);
        EXPECT_EQ(file.load(), 10);
        EXPECT_EQ(memoryFileBytes, before + 10);
    }
    // The file was still loaded when its scope ended, so the destructor has taken its ten bytes
    // off.
    EXPECT_EQ(memoryFileBytes, before);
}

TEST_F(MemoryFileTest, LoadsAtOnceUnlessDelayedLoadingApplies) {
    writeFileBytes(folder / "three.bin", Bytes(3, 1));
    ryx->pFileManager->bDiskOnly = true;
    // Loading is put off only if the caller passes the flag and the engine has delayed loading
    // enabled; the other three combinations load in the constructor.
    const struct {
        int flags;
        bool delayedLoadEnabled;
        bool loaded;
    } cases[] = {{MEMORYFILE_DELAYED, false, true},
                 {0, true, true},
                 {0, false, true},
                 {MEMORYFILE_DELAYED, true, false}};
    for (const auto& c : cases) {
        ryx->bEnableDelayedLoad = c.delayedLoadEnabled;
        const MemoryFile file(c.flags, u"three.bin");
        EXPECT_EQ(file.data != nullptr, c.loaded) << c.flags << " " << c.delayedLoadEnabled;
    }
}

TEST_F(MemoryFileTest, DelayedFileMustExist) {
    ryx->pFileManager->bDiskOnly = true;
    ryx->bEnableDelayedLoad = true;
    // Nothing calls load here, so the error comes from the constructor: a delayed file is checked
    // for existence at once, not at its first use.
    const std::string error = fatalErrorOf([] { MemoryFile(MEMORYFILE_DELAYED, u"absent.bin"); });
    EXPECT_NE(error.find("File absent.bin verification failed"), std::string::npos) << error;
}

TEST_F(MemoryFileTest, EmptyNameHoldsNothing) {
    const MemoryFile file(0, u"");
    ASSERT_NE(file.data, nullptr);
    // The data object exists even without a file, so its size can be read without a null check.
    EXPECT_EQ(file.data->size, 0);
}

TEST_F(MemoryFileTest, RawArchiveEntryIsReadToItsSizeOnly) {
    WadWriter writer(u"raw.dat", false);
    writer.addFile(u"first", bytesOf("12345"));
    writer.addFile(u"second", bytesOf("67890"));
    ASSERT_TRUE(writer.write(wide(folder / "raw.dat")));
    ryx->pFileManager->useWad(wide(folder / "raw.dat"));
    // A second entry follows in the archive, so a read that went on to the end of the file would
    // give more than "12345".
    const MemoryFile file(0, u"first");
    EXPECT_EQ(std::string(file.data->data, file.data->data + file.data->size), "12345");
}

TEST_F(MemoryFileTest, CompressedArchiveEntryIsHeldAtItsFileSize) {
    WadWriter writer(u"packed.dat", true);
    writer.addFile(u"snow.txt", Bytes(3000, 's'));
    ASSERT_TRUE(writer.write(wide(folder / "packed.dat")));
    ryx->pFileManager->useWad(wide(folder / "packed.dat"));
    // Makes sure that the entry really is compressed; otherwise the checks below would say nothing
    // about unpacking.
    ASSERT_LT(ryx->pFileManager->wadTable.at(u"snow.txt").storedSize, 3000);
    const int32_t before = memoryFileBytes;
    {
        const MemoryFile file(0, u"snow.txt");
        EXPECT_EQ(Bytes(file.data->data, file.data->data + file.data->size), Bytes(3000, 's'));
        // The counter takes the unpacked size, not the smaller stored one.
        EXPECT_EQ(memoryFileBytes, before + 3000);
    }
    EXPECT_EQ(memoryFileBytes, before);
}

TEST_F(MemoryFileTest, ShortReadIsFatal) {
    WadWriter writer(u"short.dat", false);
    writer.addFile(u"entry", Bytes(100, 9));
    ASSERT_TRUE(writer.write(wide(folder / "short.dat")));
    ryx->pFileManager->useWad(wide(folder / "short.dat"));
    // The cut comes after the archive was opened, so the entry is still listed with 100 bytes. 40
    // bytes remain behind the directory, and the message reports 36 as delivered, so four bytes
    // stand before the entry's data.
    std::filesystem::resize_file(folder / "short.dat", static_cast<uintmax_t>(directoryEnd(1)) + 40);
    const std::string error = fatalErrorOf([] { MemoryFile(0, u"entry"); });
    EXPECT_NE(error.find("File 'entry' delivered 36 of 100 bytes.\n Function: MemoryFile::load()"),
              std::string::npos)
        << error;
}
