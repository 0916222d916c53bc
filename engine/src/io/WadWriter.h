#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FileStream;

// Writes one archive: the header, the directory with scrambled names and random filler, then the
// entries' data in directory order, each at an offset that is a multiple of 8 after zero bytes.
class WadWriter {
public:
    WadWriter(std::u16string archiveName, bool bCompress);

    // Adds a file; with compression on, its zlib form is kept when clearly smaller (see keepsCompressedForm).
    // A name that the directory cannot hold is fatal.
    void addFile(const std::u16string& name, std::vector<uint8_t> bytes);
    // Adds data stored as given: raw when its length equals fileSize, else a zlib stream of fileSize bytes
    // (fileSize 0 or more).
    void addStoredFile(const std::u16string& name, std::vector<uint8_t> storedBytes, int32_t fileSize);

    // Creates the file and writes the archive; false when the file cannot be created or written in full.
    // An archive too large for its 32-bit offsets is fatal.
    bool write(const std::u16string& path);

    // The compressed form is kept only when strictly below 98 % of the file's size.
    static bool keepsCompressedForm(size_t compressedSize, size_t fileSize);

    int32_t entryCount() const { return static_cast<int32_t>(entries.size()); }

    // The function named in log lines and fatal reports.
    std::u16string reportFunction = u"WadWriter::write";

private:
    struct Entry {
        std::u16string name;
        std::string utf8Name;
        std::vector<uint8_t> stored;
        int32_t fileSize = 0;
        int32_t offset = 0;
        int32_t gapBytes = 0;
    };

    void checkSize(const std::u16string& name, size_t size) const;
    std::string checkedUtf8Name(const std::u16string& name) const;
    std::vector<uint8_t> compressed(const std::vector<uint8_t>& bytes) const;
    void layOutData();
    void writeHeader(FileStream& file) const;
    void writeDirectory(FileStream& file) const;
    void writeData(FileStream& file) const;

    std::u16string archiveName;
    bool bCompress;
    std::vector<Entry> entries;
};
