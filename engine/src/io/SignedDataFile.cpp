/*
 * Turns a record into a checked, compressed file image and back. Saving packs the record, signs it
 * with a key derived from the file name and version, and writes the image under folder and name.
 * Loading derives the same key, checks the image and copies the record to the caller's memory only
 * after every check has passed. The two loading functions differ in what happens to a bad file:
 * one moves it aside, the other leaves it in place.
 */
#include "io/SignedDataFile.h"

#include "core/GameInfo.h"
#include "core/Logger.h"
#include "io/FileUtils.h"
#include "io/LittleEndian.h"
#include "io/UserFile.h"
#include "util/FixedUtf8String.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The integrity key's string hash; build settings, because saved files load only with the same values.
constexpr uint32_t SIGNED_KEY_MULTIPLIER = RYX_SIGNED_KEY_MULTIPLIER;
constexpr uint32_t SIGNED_KEY_START = RYX_SIGNED_KEY_START;

// The folder takes no part in the key, so a file still loads from another folder, but not after a
// rename or under another version text.
uint32_t integrityKey(const std::u16string& fileName, const std::u16string& version) {
    return hashFileName(fileName + version);
}

std::u16string signedFilePath(const std::u16string& folder, const std::u16string& fileName) {
    return folder + u"/" + fileName;
}

} // namespace

size_t SignedDataFile::maxImageSize(uint32_t recordSize) {
    return HEADER_SIZE + RECORD_LENGTH_SIZE + compressBound(recordSize);
}

bool SignedDataFile::pack(const void* data, uint32_t size, uint32_t key) {
    if (size == 0) {
        return false;
    }
    // compressBound gives the worst case, so compress has room for data that does not shrink. The
    // call then overwrites compressedSize with the length really used.
    uLongf compressedSize = compressBound(size);
    std::vector<uint8_t> image(HEADER_SIZE + RECORD_LENGTH_SIZE + compressedSize);
    uint8_t* payload = image.data() + HEADER_SIZE;
    writeLittleEndian32(payload, size);
    if (compress(payload + RECORD_LENGTH_SIZE, &compressedSize, static_cast<const Bytef*>(data), size) !=
        Z_OK) {
        return false;
    }
    // Cuts the unused tail before the digest is taken; otherwise the digest and the saved file
    // would include those spare bytes.
    image.resize(HEADER_SIZE + RECORD_LENGTH_SIZE + compressedSize);
    fileImage = std::move(image);
    size_t payloadLength = fileImage.size() - HEADER_SIZE;
    // The digest covers only the bytes after the header, so it can be computed first and stored in
    // the header afterwards.
    writeHeader(md5DigestWithKey(key, fileImage.data() + HEADER_SIZE, payloadLength));
    return true;
}

void SignedDataFile::writeHeader(const Md5Digest& digest) {
    FixedUtf8String<GAME_ID_SIZE> gameId;
    gameId = getGameShortName();
    FixedUtf8String<VERSION_SIZE> version;
    version = HEADER_VERSION;
    gameId.writeTo(fileImage.data() + GAME_ID_OFFSET);
    version.writeTo(fileImage.data() + VERSION_OFFSET);
    std::memcpy(fileImage.data() + DIGEST_OFFSET, digest.data(), digest.size());
}

bool SignedDataFile::unpack(const uint8_t* data, size_t length, uint32_t key, uint32_t expectedSize) {
    if (length <= HEADER_SIZE) {
        return false;
    }
    const uint8_t* payload = data + HEADER_SIZE;
    size_t payloadLength = length - HEADER_SIZE;

    Md5Digest storedDigest;
    std::memcpy(storedDigest.data(), data + DIGEST_OFFSET, storedDigest.size());
    // The digest is compared before the payload's length field is read, so a wrong key and a
    // changed payload both end here.
    if (!md5Equal(storedDigest, md5DigestWithKey(key, payload, payloadLength))) {
        return false;
    }
    if (payloadLength < RECORD_LENGTH_SIZE) {
        return false;
    }
    uint32_t recordSize = readLittleEndian32(payload);
    // The caller's size must match before the buffer is allocated, so the file cannot choose how
    // much memory is taken.
    if (recordSize != expectedSize || expectedSize == 0) {
        return false;
    }

    std::vector<uint8_t> record(recordSize);
    uLongf inflatedSize = recordSize;
    int result = uncompress(record.data(), &inflatedSize, payload + RECORD_LENGTH_SIZE,
                            uLong(payloadLength - RECORD_LENGTH_SIZE));
    // A record that inflates to more than the buffer makes uncompress fail; one that inflates to
    // less returns Z_OK and is caught by the size comparison.
    if (result != Z_OK || inflatedSize != recordSize) {
        return false;
    }

    // The members change only after all checks, so a failed unpack keeps the image and record of
    // an earlier success.
    fileImage.assign(data, data + length);
    unpackedRecord = std::move(record);
    return true;
}

bool SignedDataFile::writeToFile(const std::u16string& path) const {
    if (writeFileAtomically(path, fileImage.data(), fileImage.size())) {
        return true;
    }
    RYX_LOG(u"Could not write '%s'; the previous file is kept.", path);
    return false;
}

UserFileState SignedDataFile::readFromFile(uint32_t key, const std::u16string& path, uint32_t expectedSize) {
    UserFile file(path);
    const std::optional<std::vector<uint8_t>> data =
        file.read(std::min(maxImageSize(expectedSize), MAX_USER_FILE_BYTES));
    // Without data, read has already set the state, so there is nothing left to check. When unpack
    // fails, setAside replaces Loaded with SetAside or Unreadable.
    if (data && !unpack(data->data(), data->size(), key, expectedSize)) {
        file.setAside(u"failed its integrity or size check");
    }
    return file.state();
}

// Order matters, since each step multiplies the previous hash before adding the next unit: two
// units a and b give (start * multiplier + a) * multiplier + b, wrapping modulo 2^32. Changing
// this makes existing signed files fail their digest check.
uint32_t hashFileName(std::u16string_view fileNameAndVersion) {
    uint32_t hash = SIGNED_KEY_START;
    for (char16_t unit : fileNameAndVersion) {
        hash = hash * SIGNED_KEY_MULTIPLIER + unit;
    }
    return hash;
}

bool saveSignedDataFile(const std::u16string& folder, const std::u16string& fileName,
                        const std::u16string& version, const void* data, uint32_t size) {
    if (size == 0) {
        return false;
    }
    SignedDataFile file;
    if (!file.pack(data, size, integrityKey(fileName, version))) {
        return false;
    }
    return file.writeToFile(signedFilePath(folder, fileName));
}

UserFileState readSignedDataFile(const std::u16string& folder, const std::u16string& fileName,
                                 const std::u16string& version, void* target, uint32_t size) {
    // An empty record is never written by saveSignedDataFile, so it counts as loaded without
    // touching the disk.
    if (size == 0) {
        return UserFileState::Loaded;
    }
    SignedDataFile file;
    const UserFileState state =
        file.readFromFile(integrityKey(fileName, version), signedFilePath(folder, fileName), size);
    if (state == UserFileState::Loaded) {
        std::memcpy(target, file.record().data(), size);
    }
    return state;
}

bool loadSignedDataFile(const std::u16string& folder, const std::u16string& fileName,
                        const std::u16string& version, void* target, uint32_t size) {
    if (size == 0) {
        return true;
    }
    const std::u16string path = signedFilePath(folder, fileName);
    const std::optional<std::vector<uint8_t>> data =
        readUserFile(path, std::min(SignedDataFile::maxImageSize(size), MAX_USER_FILE_BYTES));
    if (!data) {
        return false;
    }
    SignedDataFile file;
    // Unlike readFromFile, a failed check is only logged and the file keeps its name.
    if (!file.unpack(data->data(), data->size(), integrityKey(fileName, version), size)) {
        RYX_LOG(u"'%s' failed its integrity or size check; ignored.", path);
        return false;
    }
    std::memcpy(target, file.record().data(), size);
    return true;
}
