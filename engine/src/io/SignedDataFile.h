#pragma once
#include "io/MD5Context.h"
#include "io/UserFileState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A record compressed with zlib behind a 64-byte header whose MD5 digest covers an integrity
// key and the payload. Layout (little-endian): game id (32-byte UTF-8 field), version (16-byte
// UTF-8 field), digest (16), then the payload: the record's length n (4) and the compressed record.
class SignedDataFile {
  public:
    static constexpr size_t GAME_ID_OFFSET = 0;
    static constexpr size_t GAME_ID_SIZE = 32;
    static constexpr size_t VERSION_OFFSET = 32;
    static constexpr size_t VERSION_SIZE = 16;
    static constexpr size_t DIGEST_OFFSET = 48;
    static constexpr size_t HEADER_SIZE = 64;
    static constexpr size_t RECORD_LENGTH_SIZE = 4;
    // Written for information only; readers check the version through the integrity key.
    static constexpr const char16_t* HEADER_VERSION = u"1.11";

    virtual ~SignedDataFile() = default;

    // Builds the image from a record; false when size is 0 or compression fails.
    bool pack(const void* data, uint32_t size, uint32_t key);
    // Checks an image and inflates its record; false on any mismatch, including a record
    // length other than expectedSize (checked before anything is inflated).
    bool unpack(const uint8_t* data, size_t length, uint32_t key, uint32_t expectedSize);
    // Replaces the file atomically; false (and logged) when it could not be written.
    bool writeToFile(const std::u16string& path) const;
    // Reads the whole file and unpacks it (Loaded); a file that is there but does not check out is
    // moved aside (UserFile).
    UserFileState readFromFile(uint32_t key, const std::u16string& path, uint32_t expectedSize);

    const std::vector<uint8_t>& image() const { return fileImage; }
    // The record inflated by the last successful unpack.
    const std::vector<uint8_t>& record() const { return unpackedRecord; }

    // The largest image a record of this size can give; longer files are rejected unread.
    static size_t maxImageSize(uint32_t recordSize);

  private:
    void writeHeader(const Md5Digest& digest);

    std::vector<uint8_t> fileImage;
    std::vector<uint8_t> unpackedRecord;
};

// The integrity key: a string hash of the file name (without folder) followed by the version text.
uint32_t hashFileName(std::u16string_view fileNameAndVersion);

// Writes folder + "/" + fileName; nothing when size is 0. True when the file was written.
bool saveSignedDataFile(const std::u16string& folder, const std::u16string& fileName,
                        const std::u16string& version, const void* data, uint32_t size);
// Loaded when the file was loaded into target (exactly size bytes), or when size is 0. Otherwise
// target keeps its content, and the state tells whether the file may be saved over: a damaged file
// was moved aside, one that cannot be read must be left alone.
UserFileState readSignedDataFile(const std::u16string& folder, const std::u16string& fileName,
                                 const std::u16string& version, void* target, uint32_t size);
// True when the file was loaded into target, or when size is 0; otherwise target keeps its content.
// Only reads: a file that does not check out stays where it is (for callers that do not save it).
bool loadSignedDataFile(const std::u16string& folder, const std::u16string& fileName,
                        const std::u16string& version, void* target, uint32_t size);
