#pragma once
#include "io/WadEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class Stream;

// Reads and checks the directory of one archive file. A damaged archive is fatal, reported on behalf
// of the operation that reads it: a bad version, a directory or an entry that does not fit in the
// file, a negative offset or size, a compressed size no zlib stream can inflate to, a name without its
// terminating zero byte, a read cut short.
class WadDirectoryReader {
public:
    WadDirectoryReader(std::u16string archivePath, std::u16string reportFunction);

    // The entries in directory order; the stream is at the archive's start and offers its length.
    std::vector<WadEntry> read(Stream& archive) const;

private:
    int32_t readEntryCount(Stream& archive) const;
    WadEntry readEntry(const uint8_t* record, int32_t index, int32_t archiveLength) const;

    std::u16string archivePath;
    std::u16string reportFunction;
};
