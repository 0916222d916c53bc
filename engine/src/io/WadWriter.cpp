/*
 * Collects files in memory and writes them out as one archive in a single forward pass. Adding a
 * file checks its size and name, may compress it and appends an entry; write then fixes the gap
 * and offset of each entry before it puts out the header, the directory and the data. That order
 * matters because the directory precedes the data it points to and is not revisited. Entries keep
 * the order in which they were added.
 */
#include "io/WadWriter.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "io/FileStream.h"
#include "io/WadDiskEntry.h"
#include "util/StringUtils.h"

#include <zopfli/zlib_container.h>

#include <climits>
#include <cstdlib>

namespace {

constexpr double COMPRESSED_SIZE_LIMIT = 0.98;
constexpr int32_t DATA_ALIGNMENT = 8;
constexpr uint8_t FIRST_NON_ASCII_BYTE = 0x80;

ZopfliOptions zopfliOptions() {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.verbose = 0;
    options.verbose_more = 0;
    // Zopfli searches again for a smaller result with each iteration, so a single one keeps the
    // time per file low at some cost in size.
    options.numiterations = 1;
    options.blocksplitting = 1;
    options.blocksplittinglast = 0;
    options.blocksplittingmax = 15;
    return options;
}

} // namespace

WadWriter::WadWriter(std::u16string archiveName, bool bCompress)
    : archiveName(std::move(archiveName)), bCompress(bCompress) {}

// For a file of 1000 bytes, 979 compressed bytes are kept and 985 are not. A kept form is thus
// shorter than the file, which lets equal sizes in the directory mean raw data. An empty file
// stays raw, since nothing is below 0.
bool WadWriter::keepsCompressedForm(size_t compressedSize, size_t fileSize) {
    return static_cast<double>(compressedSize) < COMPRESSED_SIZE_LIMIT * static_cast<double>(fileSize);
}

void WadWriter::addFile(const std::u16string& name, std::vector<uint8_t> bytes) {
    // Must come before the cast below, which would not preserve a size above INT32_MAX.
    checkSize(name, bytes.size());
    const auto fileSize = static_cast<int32_t>(bytes.size());
    if (bCompress) {
        std::vector<uint8_t> zlibForm = compressed(bytes);
        if (keepsCompressedForm(zlibForm.size(), bytes.size())) {
            addStoredFile(name, std::move(zlibForm), fileSize);
            return;
        }
    }
    addStoredFile(name, std::move(bytes), fileSize);
}

void WadWriter::addStoredFile(const std::u16string& name, std::vector<uint8_t> storedBytes,
                              int32_t fileSize) {
    checkSize(name, storedBytes.size());
    RYX_ASSERT_AS(reportFunction, fileSize >= 0);
    // Offset and gap stay 0 until layOutData, because they depend on how many entries there are in
    // the end.
    entries.push_back(Entry{name, checkedUtf8Name(name), std::move(storedBytes), fileSize, 0, 0});
}

void WadWriter::checkSize(const std::u16string& name, size_t size) const {
    if (size > INT32_MAX) {
        RYX_ERROR_AS(reportFunction, u"File '%s' is too large for WAD %s.", name, archiveName);
    }
}

std::string WadWriter::checkedUtf8Name(const std::u16string& name) const {
    // The longest name that fits has 79 bytes; 40 characters of two bytes each make 80 and are
    // refused.
    std::string utf8 = wideToUtf8(name);
    // The name and its zero byte must fit in the field; the limit counts UTF-8 bytes.
    if (utf8.size() + 1 > static_cast<size_t>(WADDISKENTRY_FILENAME_BYTESIZE)) {
        raiseAssertionFailure(u"Assertion failed.",
                              "i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE", reportFunction,
                              __FILE__, __LINE__);
    }
    // A scrambled field is recognised by its first byte's top bit, which a non-ASCII first byte would invert.
    if (!utf8.empty() && static_cast<uint8_t>(utf8[0]) >= FIRST_NON_ASCII_BYTE) {
        RYX_ERROR_AS(reportFunction,
                     u"File name '%s' cannot be stored in WAD %s: it must start with an ASCII character.",
                     name, archiveName);
    }
    return utf8;
}

std::vector<uint8_t> WadWriter::compressed(const std::vector<uint8_t>& bytes) const {
    const ZopfliOptions options = zopfliOptions();
    // Zopfli appends to the buffer it is given, so it has to start as null with size 0. It
    // allocates with malloc, which is why the result is copied and the buffer released with free.
    unsigned char* output = nullptr;
    size_t outputSize = 0;
    ZopfliZlibCompress(&options, bytes.data(), bytes.size(), &output, &outputSize);
    std::vector<uint8_t> result(output, output + outputSize);
    std::free(output);
    return result;
}

bool WadWriter::write(const std::u16string& path) {
    // Runs before the file is created, so an archive over the size limit is reported without
    // touching the path.
    layOutData();
    FileStream file(STREAM_WRITE, path);
    if (!file.bOpen) {
        return false;
    }
    writeHeader(file);
    writeDirectory(file);
    writeData(file);
    return file.flush();
}

void WadWriter::layOutData() {
    // Summed in 64 bits so that the limit check below sees the true total instead of an overflowed
    // one. With one entry the directory ends at 8 + 92 = 100, so the gap is 4 and the data starts
    // at 104; if it has 13 bytes, the next free offset is 117.
    int64_t totalOffset = WAD_HEADER_BYTESIZE + static_cast<int64_t>(WADDISKENTRY_BYTESIZE) * entryCount();
    for (Entry& entry : entries) {
        entry.gapBytes =
            totalOffset % DATA_ALIGNMENT == 0 ? 0 : DATA_ALIGNMENT - totalOffset % DATA_ALIGNMENT;
        totalOffset += entry.gapBytes;
        if (totalOffset + static_cast<int64_t>(entry.stored.size()) > INT32_MAX) {
            RYX_ERROR_AS(reportFunction, u"WAD %s would exceed the 2 GB its offsets can address.",
                         archiveName);
        }
        entry.offset = static_cast<int32_t>(totalOffset);
        totalOffset += static_cast<int64_t>(entry.stored.size());
    }
}

void WadWriter::writeHeader(FileStream& file) const {
    uint8_t header[WAD_HEADER_BYTESIZE];
    writeInt32LE(header, WAD_VERSION);
    writeInt32LE(header + 4, entryCount());
    file.write(header, WAD_HEADER_BYTESIZE);
    RYX_LOG_AS(reportFunction, u"Writing: WAD %s (%d entries).", archiveName, entryCount());
}

void WadWriter::writeDirectory(FileStream& file) const {
    uint8_t record[WADDISKENTRY_BYTESIZE];
    for (const Entry& entry : entries) {
        WadDiskEntry diskEntry;
        diskEntry.setScrambledName(entry.utf8Name);
        diskEntry.offset = entry.offset;
        diskEntry.fileSize = entry.fileSize;
        diskEntry.storedSize = static_cast<int32_t>(entry.stored.size());
        diskEntry.encode(record);
        file.write(record, WADDISKENTRY_BYTESIZE);
    }
}

void WadWriter::writeData(FileStream& file) const {
    const uint8_t zeros[DATA_ALIGNMENT] = {};
    for (const Entry& entry : entries) {
        // The gap is at most 7 bytes, so the 8 zeros suffice. Gaps and data must be written
        // exactly as layOutData counted them, or the offsets already in the directory would point
        // elsewhere.
        file.write(zeros, entry.gapBytes);
        RYX_LOG_AS(reportFunction, u"Writing: %s (%d/%d bytes).", entry.name,
                   static_cast<int32_t>(entry.stored.size()), entry.fileSize);
        file.write(entry.stored.data(), static_cast<int32_t>(entry.stored.size()));
    }
}
