#pragma once
// Shared by the archive, file manager and memory file tests: a headless engine working in a
// temporary folder, and hand-made archive images for damaged and unusual directories.

#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/WadDiskEntry.h"
#include "support/Bytes.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readFileText(const std::filesystem::path& path) {
    const Bytes bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

inline std::u16string wide(const std::filesystem::path& path) {
    return utf8ToWide(path.string());
}

// The text of the fatal error the call raises; empty when it raises none.
template <class Call> std::string fatalErrorOf(Call call) {
    ScopedFatalErrorCatcher catcher;
    try {
        call();
    } catch (const FatalError& error) {
        return error.what();
    }
    return {};
}

// An archive directory record written by hand: any name field bytes, any numbers.
struct RawRecord {
    std::array<uint8_t, WADDISKENTRY_FILENAME_BYTESIZE> nameField{};
    int32_t offset = 0;
    int32_t fileSize = 0;
    int32_t storedSize = 0;

    static RawRecord plain(std::string_view name, int32_t offset, int32_t fileSize, int32_t storedSize) {
        RawRecord record{{}, offset, fileSize, storedSize};
        std::copy(name.begin(), name.end(), record.nameField.begin());
        return record;
    }
    RawRecord scrambled() const {
        RawRecord record = *this;
        for (uint8_t& byte : record.nameField) {
            byte ^= WadDiskEntry::nameScrambleByte();
        }
        return record;
    }
};

inline void appendInt32(Bytes& bytes, int32_t value) {
    uint8_t field[4];
    writeInt32LE(field, value);
    bytes.insert(bytes.end(), field, field + 4);
}

// Header, the records, then the data as given (the records' offsets must point into it).
inline Bytes archiveImage(const std::vector<RawRecord>& records, const Bytes& data,
                          int32_t version = WAD_VERSION, std::optional<int32_t> count = std::nullopt) {
    Bytes image;
    appendInt32(image, version);
    appendInt32(image, count.value_or(static_cast<int32_t>(records.size())));
    for (const RawRecord& record : records) {
        image.insert(image.end(), record.nameField.begin(), record.nameField.end());
        appendInt32(image, record.offset);
        appendInt32(image, record.fileSize);
        appendInt32(image, record.storedSize);
    }
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

inline int32_t directoryEnd(size_t records) {
    return WAD_HEADER_BYTESIZE + WADDISKENTRY_BYTESIZE * static_cast<int32_t>(records);
}

// A headless engine that works in a fresh temporary folder, made the current folder for the test.
class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ryx-archive-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        HeadlessStartup startup;
        startup.logPath = wide(folder / "test.log");
        engine = std::make_unique<HeadlessRyx>(startup);
    }

    void TearDown() override {
        engine.reset();
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    std::string logText() const { return readFileText(folder / "test.log"); }

    std::filesystem::path folder;
    std::filesystem::path previousFolder;
    std::unique_ptr<HeadlessRyx> engine;
};
