/*
 * Turns the directory at the start of an archive into a list of checked entries. The stream is
 * read strictly forward: first the header, which yields the entry count, then all records in one
 * block, which are decoded one by one. Each value is checked before later steps use it for an
 * allocation or a range. Failed checks go through one fatal report that names the archive and the
 * calling operation.
 */
#include "io/WadDirectoryReader.h"

#include "core/ErrorManager.h"
#include "io/Stream.h"
#include "io/WadDiskEntry.h"

// Uses the members reportFunction and archivePath, so it works only inside the reader's methods.
// The code after each use relies on the report not returning.
#define DAMAGED_WAD(...)                                                                                     \
    RYX_ERROR_AS(reportFunction, u"WAD file '%s' is damaged: %s", archivePath, formatString(__VA_ARGS__))

namespace {

// No deflate stream expands more than this (two bits per 258-byte match), so a larger claimed size is a
// lie that would only cost a huge allocation before inflating.
constexpr int64_t DEFLATE_MAXIMUM_RATIO = 1032;

} // namespace

WadDirectoryReader::WadDirectoryReader(std::u16string archivePath, std::u16string reportFunction)
    : archivePath(std::move(archivePath)), reportFunction(std::move(reportFunction)) {}

std::vector<WadEntry> WadDirectoryReader::read(Stream& archive) const {
    const int32_t count = readEntryCount(archive);
    std::vector<uint8_t> directory(static_cast<size_t>(count) * WADDISKENTRY_BYTESIZE);
    // The narrowing loses nothing, because readEntryCount has already checked that the directory
    // fits in the archive's 32-bit size.
    const auto directoryBytes = static_cast<int32_t>(directory.size());
    if (archive.read(directory.data(), directoryBytes) != directoryBytes) {
        DAMAGED_WAD(u"its directory of %d entries could not be read in full.", count);
    }
    std::vector<WadEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index) {
        entries.push_back(readEntry(directory.data() + static_cast<size_t>(index) * WADDISKENTRY_BYTESIZE,
                                    index, archive.size));
    }
    return entries;
}

int32_t WadDirectoryReader::readEntryCount(Stream& archive) const {
    uint8_t header[WAD_HEADER_BYTESIZE];
    const int32_t headerBytes = archive.read(header, WAD_HEADER_BYTESIZE);
    // Four bytes are enough for the version, so a short file with a different version is reported
    // for its version rather than its length.
    if (headerBytes < 4) {
        DAMAGED_WAD(u"the header is cut short (%d bytes).", archive.size);
    }
    const int32_t wadVersion = readInt32LE(header);
    RYX_ASSERT_AS(reportFunction, wadVersion == WAD_VERSION);
    if (headerBytes < WAD_HEADER_BYTESIZE) {
        DAMAGED_WAD(u"the header is cut short (%d bytes).", archive.size);
    }
    const int32_t count = readInt32LE(header + 4);
    // The product is taken in 64 bits, because a large count would overflow 32 bits and could
    // appear to fit.
    if (count < 0 ||
        WAD_HEADER_BYTESIZE + static_cast<int64_t>(WADDISKENTRY_BYTESIZE) * count > archive.size) {
        DAMAGED_WAD(u"a directory of %d entries does not fit in the file (%d bytes).", count, archive.size);
    }
    return count;
}

WadEntry WadDirectoryReader::readEntry(const uint8_t* record, int32_t index, int32_t archiveLength) const {
    const WadDiskEntry diskEntry = WadDiskEntry::decode(record);
    if (diskEntry.offset < 0 || diskEntry.fileSize < 0 || diskEntry.storedSize < 0) {
        DAMAGED_WAD(u"entry %d has a negative offset or size (offset %d, size %d, stored size %d).", index,
                    diskEntry.offset, diskEntry.fileSize, diskEntry.storedSize);
    }
    // Widened before adding: offset 2000000000 plus stored size 2000000000 exceeds the 32-bit
    // range and would otherwise overflow.
    if (static_cast<int64_t>(diskEntry.offset) + diskEntry.storedSize > archiveLength) {
        DAMAGED_WAD(u"entry %d (offset %d, %d bytes) ends beyond the end of the file (%d bytes).", index,
                    diskEntry.offset, diskEntry.storedSize, archiveLength);
    }
    // Equal sizes skip the ratio test. Otherwise 10 stored bytes may claim up to 10320 bytes, and
    // 10321 is fatal; 0 stored bytes cannot claim any.
    if (diskEntry.storedSize != diskEntry.fileSize &&
        diskEntry.fileSize > static_cast<int64_t>(diskEntry.storedSize) * DEFLATE_MAXIMUM_RATIO) {
        DAMAGED_WAD(u"entry %d claims %d bytes from %d compressed bytes, more than zlib can produce.", index,
                    diskEntry.fileSize, diskEntry.storedSize);
    }
    const std::optional<std::u16string> name = diskEntry.readName();
    if (!name) {
        DAMAGED_WAD(u"the name of entry %d has no terminating zero byte.", index);
    }
    return WadEntry{*name, archivePath, diskEntry.offset, diskEntry.fileSize, diskEntry.storedSize};
}
