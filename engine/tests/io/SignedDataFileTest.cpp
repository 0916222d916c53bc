/*
 * Checks the files that hold one record of fixed size, compressed and protected by a keyed MD5
 * digest. A file is a 64-byte header, with two texts and the digest, followed by the payload: the
 * record's length and its zlib data. The key is a hash of file name and version, so a file loads
 * only under the name and version it was saved with. Helpers build correctly signed files with bad
 * content, which lets the tests reach the checks behind the digest. Others cover failed saves,
 * files that are not regular and the moving aside of damaged ones.
 */
#include "io/SignedDataFile.h"
#include "core/HeadlessRyx.h"
#include "io/FileUtils.h"
#include "support/Bytes.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr uint32_t RECORD_SIZE = 300;

Bytes sampleRecord(uint8_t seed = 1) {
    Bytes record(RECORD_SIZE);
    for (size_t i = 0; i < record.size(); ++i) {
        // The values run from seed to seed + 22 and repeat every 23 bytes, so the record
        // compresses well. With seed 1, index 4 gives 1 + 28 % 23 = 6.
        record[i] = uint8_t(seed + i * 7 % 23);
    }
    return record;
}

Bytes compressed(const Bytes& data) {
    // Starts with room for the worst case; compress then sets length to the bytes it really used,
    // and the buffer is cut to that.
    uLongf length = compressBound(uLong(data.size()));
    Bytes out(length);
    EXPECT_EQ(compress(out.data(), &length, data.data(), uLong(data.size())), Z_OK);
    out.resize(length);
    return out;
}

// Puts the lowest byte first: 300, which is 0x12C, becomes 2C 01 00 00.
void appendLittleEndian32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(uint8_t(value >> (8 * i)));
    }
}

// A header with a correct digest in front of any payload.
Bytes signedImage(uint32_t key, const Bytes& payload) {
    // The text fields stay zero, which a load accepts because it does not check them.
    Bytes image(SignedDataFile::HEADER_SIZE);
    Md5Digest digest = md5DigestWithKey(key, payload.data(), payload.size());
    std::memcpy(image.data() + SignedDataFile::DIGEST_OFFSET, digest.data(), digest.size());
    image.insert(image.end(), payload.begin(), payload.end());
    return image;
}

// The length is passed separately from the data so that a test can state a wrong one.
Bytes payloadOf(uint32_t recordLength, const Bytes& compressedRecord) {
    Bytes payload;
    appendLittleEndian32(payload, recordLength);
    payload.insert(payload.end(), compressedRecord.begin(), compressedRecord.end());
    return payload;
}

std::string asString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes asBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Each test gets its own folder and engine; save and load use one default name and version, so a
// test names only what it varies.
class SignedDataFileTest : public ::testing::Test {
  protected:
    // The application's folders end with "/", so the path holds a doubled separator.
    std::u16string folder() const { return home.folder.wideFile(""); }
    std::string pathOf(const std::string& name) const { return home.folder.file(name); }

    bool save(const Bytes& record, const std::u16string& name = u"profiles.dat",
              const std::u16string& version = u"1.11") {
        return saveSignedDataFile(folder(), name, version, record.data(), uint32_t(record.size()));
    }

    // Loads into a target filled with a marker, so a failed load shows as an untouched target.
    bool load(Bytes& target, const std::u16string& name = u"profiles.dat",
              const std::u16string& version = u"1.11") {
        target.assign(RECORD_SIZE, 0xEE);
        return loadSignedDataFile(folder(), name, version, target.data(), RECORD_SIZE);
    }

    // Puts the given bytes in the file's place and loads them, and checks on each failure that the
    // caller's buffer was left alone.
    bool loadFileBytes(const Bytes& image) {
        writeWholeFile(pathOf("profiles.dat"), asString(image));
        Bytes target;
        bool loaded = load(target);
        if (!loaded) {
            EXPECT_EQ(target, Bytes(RECORD_SIZE, 0xEE));
        }
        return loaded;
    }

    std::string logText() const { return readWholeFile(home.folder.file("test.log")); }

    // Has to come before the engine, whose log file lies in this folder.
    ScopedDataHome home;
    HeadlessRyx engine{HeadlessStartup{home.folder.wideFile("test.log")}};
};

TEST_F(SignedDataFileTest, PackLaysOutHeaderDigestAndCompressedPayload) {
    const Bytes record = sampleRecord();
    const uint32_t key = 0x01020304u;
    SignedDataFile file;
    ASSERT_TRUE(file.pack(record.data(), RECORD_SIZE, key));
    const Bytes& image = file.image();

    // The two texts start at offsets 0 and 32, and the rest of the first 48 bytes is zero.
    Bytes expectedHeaderText(48, 0);
    std::memcpy(expectedHeaderText.data(), "FVL", 3);
    std::memcpy(expectedHeaderText.data() + 32, "1.11", 4);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 48), expectedHeaderText);

    // The digest takes the 16 bytes from 48 to 63, so the payload starts at 64.
    const Bytes payload(image.begin() + 64, image.end());
    EXPECT_EQ(payload, payloadOf(RECORD_SIZE, compressed(record)));
    const Md5Digest digest = md5DigestWithKey(key, payload.data(), payload.size());
    EXPECT_EQ(Bytes(image.begin() + 48, image.begin() + 64), Bytes(digest.begin(), digest.end()));

    SignedDataFile reader;
    ASSERT_TRUE(reader.unpack(image.data(), image.size(), key, RECORD_SIZE));
    EXPECT_EQ(reader.record(), record);
}

TEST_F(SignedDataFileTest, IntegrityKeyUsesTheDefaultMultiplierAndStartValue) {
    // h = 5381, then h = h * 31 + unit for each UTF-16 unit, wrapping at 2^32.
    EXPECT_EQ(hashFileName(u""), 5381u);
    EXPECT_EQ(hashFileName(u"ab1"), 160401675u); // ((5381*31+97)*31+98)*31+49
    EXPECT_EQ(hashFileName(u"profiles.dat1.11"), 568423957u);

    // The key covers the file name without its folder, followed by the version text.
    ASSERT_TRUE(save(sampleRecord()));
    const Bytes image = asBytes(readWholeFile(pathOf("profiles.dat")));
    // Unpacks with the expected key directly; a folder or another separator in the hashed text
    // would change the key and make this fail.
    SignedDataFile reader;
    EXPECT_TRUE(reader.unpack(image.data(), image.size(), 568423957u, RECORD_SIZE));
}

TEST_F(SignedDataFileTest, SavedRecordLoadsBackOnlyUnderItsNameAndVersion) {
    const Bytes record = sampleRecord();
    ASSERT_TRUE(save(record));
    Bytes target;
    ASSERT_TRUE(load(target));
    EXPECT_EQ(target, record);

    // Another version gives another key, so the stored digest no longer matches.
    EXPECT_FALSE(load(target, u"profiles.dat", u"1.12"));
    EXPECT_EQ(target, Bytes(RECORD_SIZE, 0xEE));

    // The bytes stay the same and only the name changes, which is enough to change the key.
    std::filesystem::rename(pathOf("profiles.dat"), pathOf("settings.dat"));
    EXPECT_FALSE(load(target, u"settings.dat"));
    EXPECT_EQ(target, Bytes(RECORD_SIZE, 0xEE));
    EXPECT_FALSE(load(target)); // missing file
}

TEST_F(SignedDataFileTest, ChangedPayloadOrDigestFailsButHeaderTextsAreNotChecked) {
    ASSERT_TRUE(save(sampleRecord()));
    const Bytes image = asBytes(readWholeFile(pathOf("profiles.dat")));
    for (size_t offset = 0; offset < image.size(); ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        Bytes changed = image;
        // Flipping a bit always changes the byte, which overwriting it with a fixed value would
        // not guarantee. Each round starts from the intact image.
        changed[offset] ^= 0x20;
        // Offsets 0 to 47 hold the texts and may change; from 48 on, a single changed byte in the
        // digest or payload has to make the load fail.
        EXPECT_EQ(loadFileBytes(changed), offset < SignedDataFile::DIGEST_OFFSET);
    }
}

TEST_F(SignedDataFileTest, ShortFilesFail) {
    ASSERT_TRUE(save(sampleRecord()));
    const Bytes image = asBytes(readWholeFile(pathOf("profiles.dat")));
    // 63 is one byte short of a header, 64 is a header without payload, and 65 leaves one byte
    // where the length field needs four.
    for (size_t length : {0u, 10u, 63u, 64u, 65u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_FALSE(loadFileBytes(Bytes(image.begin(), image.begin() + length)));
    }
}

TEST_F(SignedDataFileTest, CorrectlySignedButBadPayloadsFail) {
    // The same key that load computes, so the digests match and the refusals come from the later
    // checks.
    const uint32_t key = hashFileName(u"profiles.dat1.11");
    const Bytes record = sampleRecord();
    const Bytes longer(RECORD_SIZE + 1, 7);
    const Bytes shorter(RECORD_SIZE - 1, 7);
    const Bytes good = compressed(record);
    struct Case {
        const char* name;
        Bytes payload;
    };
    // The length field has to equal the caller's size, and the zlib data has to be complete and
    // unpack to exactly that many bytes. The last two cases state the right length over data that
    // gives 299 or 301 bytes.
    const Case cases[] = {
        {"payload shorter than its length field", {1, 2, 3}},
        {"length other than the caller's size", payloadOf(RECORD_SIZE + 1, compressed(longer))},
        {"huge length", payloadOf(0xFFFFFFFFu, good)},
        {"zero length", payloadOf(0, good)},
        {"not zlib data", payloadOf(RECORD_SIZE, Bytes(100, 0xAB))},
        {"truncated zlib data", payloadOf(RECORD_SIZE, Bytes(good.begin(), good.end() - 5))},
        {"record inflates shorter", payloadOf(RECORD_SIZE, compressed(shorter))},
        {"record inflates longer", payloadOf(RECORD_SIZE, compressed(longer))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(loadFileBytes(signedImage(key, c.payload)));
    }
    // The control case: a good payload from the same helper loads, so the failures above are due
    // to the payloads and not to the way they were signed.
    EXPECT_TRUE(loadFileBytes(signedImage(key, payloadOf(RECORD_SIZE, good))));
}

TEST_F(SignedDataFileTest, FileLongerThanAnyImageOfTheRecordIsNotRead) {
    const uint32_t key = hashFileName(u"profiles.dat1.11");
    Bytes payload = payloadOf(RECORD_SIZE, compressed(sampleRecord()));
    // Fills the payload with zeros up to the largest size allowed. The digest covers them, and the
    // bytes behind the end of the zlib data do not disturb unpacking.
    payload.resize(SignedDataFile::maxImageSize(RECORD_SIZE) - SignedDataFile::HEADER_SIZE, 0);
    EXPECT_TRUE(loadFileBytes(signedImage(key, payload)));
    payload.push_back(0);
    // The longer payload is signed anew, so it is the size limit that refuses it and not the
    // digest.
    EXPECT_FALSE(loadFileBytes(signedImage(key, payload)));
    EXPECT_NE(logText().find("readUserFile(): '" + pathOf("/profiles.dat") + "' is larger than"),
              std::string::npos);
}

TEST_F(SignedDataFileTest, SizeZeroWritesNothingAndLoadsAsSuccess) {
    // An empty record counts as not saved, while loading one succeeds without a file and leaves
    // the target as it was.
    EXPECT_FALSE(saveSignedDataFile(folder(), u"empty.dat", u"1.11", "x", 0));
    EXPECT_FALSE(std::filesystem::exists(pathOf("empty.dat")));
    uint8_t target = 0x5A;
    EXPECT_TRUE(loadSignedDataFile(folder(), u"empty.dat", u"1.11", &target, 0));
    EXPECT_EQ(target, 0x5A);
}

TEST_F(SignedDataFileTest, FailedSaveKeepsThePreviousFileAndIsLogged) {
    // Bytes that do not compress, so the file is larger than the disk below.
    constexpr uint32_t LARGE_RECORD_SIZE = 64 * 1024;
    Bytes first(LARGE_RECORD_SIZE);
    uint32_t state = 1;
    for (uint8_t& byte : first) {
        // The unsigned state wraps at 2^32 and starts from a fixed value, so the bytes are the
        // same in each run. The top byte is used because the low bits of such a sequence repeat
        // after a short period and would compress.
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    ASSERT_TRUE(saveSignedDataFile(folder(), u"profiles.dat", u"1.11", first.data(), LARGE_RECORD_SIZE));
    Bytes second = first;
    // One different byte is enough to tell which of the two records the file holds later.
    second[0] ^= 0xFF;
    {
        // Half the record's size, so the write breaks off partway; the limit ends with this block,
        // before the file is loaded again.
        const ScopedFileSizeLimit fullDisk(LARGE_RECORD_SIZE / 2);
        EXPECT_FALSE(
            saveSignedDataFile(folder(), u"profiles.dat", u"1.11", second.data(), LARGE_RECORD_SIZE));
    }
    Bytes target(LARGE_RECORD_SIZE);
    ASSERT_TRUE(loadSignedDataFile(folder(), u"profiles.dat", u"1.11", target.data(), LARGE_RECORD_SIZE));
    EXPECT_EQ(target, first);
    EXPECT_NE(logText().find("SignedDataFile::writeToFile(): Could not write '" + home.folder.path +
                             "//profiles.dat'"),
              std::string::npos);
    // The broken-off temporary file has to be removed as well, under whatever name it had.
    for (const auto& entry : std::filesystem::directory_iterator(home.folder.path)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A folder or a pipe in the file's place loads as a damaged file does: nothing, logged, no waiting.
TEST_F(SignedDataFileTest, AFileThatIsNotRegularIsIgnored) {
    const std::string path = pathOf("profiles.dat");
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_directory(path); },
        [&] { mkfifo(path.c_str(), 0600); },
    };
    for (const auto& make : makers) {
        // The folder made in the first round would otherwise keep mkfifo from creating the pipe.
        std::filesystem::remove_all(path);
        make();
        Bytes target;
        // The pipe has no writer, so simply opening it for reading would block the test here.
        EXPECT_FALSE(load(target));
        EXPECT_EQ(target, Bytes(RECORD_SIZE, 0xEE));
    }
    EXPECT_NE(
        logText().find("readUserFile(): '" + home.folder.path + "//profiles.dat' is not a regular file"),
        std::string::npos);
}

// For a caller that saves, a damaged file is moved aside before the defaults are saved under its name;
// a pipe stays where it is.
TEST_F(SignedDataFileTest, OnlyAFileThatFailsItsCheckMayBeSavedOver) {
    ASSERT_TRUE(save(sampleRecord()));
    std::string cut = readWholeFile(pathOf("profiles.dat"));
    // One missing byte changes the payload, so the digest no longer matches.
    cut.pop_back();
    writeWholeFile(pathOf("profiles.dat"), cut);
    Bytes target(RECORD_SIZE, 0xEE);
    // Has to run before readSignedDataFile, which takes the file away from its name.
    EXPECT_FALSE(load(target));
    EXPECT_EQ(readWholeFile(pathOf("profiles.dat")), cut) << "loading only reads";
    // SetAside tells the caller that the old content is kept elsewhere and the name is free for a
    // new file.
    EXPECT_EQ(readSignedDataFile(folder(), u"profiles.dat", u"1.11", target.data(), RECORD_SIZE),
              UserFileState::SetAside);
    EXPECT_EQ(target, Bytes(RECORD_SIZE, 0xEE));
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(home.folder.path)) {
        // The rest of the new name is not known here, so the copy is found by its prefix; exactly
        // one is expected.
        if (entry.path().filename().string().starts_with("profiles.dat.damaged-")) {
            copies.push_back(entry.path().string());
        }
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readWholeFile(copies[0]), cut);
    EXPECT_NE(logText().find("//profiles.dat' failed its integrity or size check: moved to '"),
              std::string::npos);

    // Makes sure that the name is free for the pipe; removing a file that does not exist is no
    // error.
    std::filesystem::remove(pathOf("profiles.dat"));
    mkfifo(pathOf("profiles.dat").c_str(), 0600);
    // Unreadable tells the caller not to save under this name, as nothing was moved.
    EXPECT_EQ(readSignedDataFile(folder(), u"profiles.dat", u"1.11", target.data(), RECORD_SIZE),
              UserFileState::Unreadable);
    EXPECT_EQ(std::filesystem::status(pathOf("profiles.dat")).type(), std::filesystem::file_type::fifo);
}

} // namespace
