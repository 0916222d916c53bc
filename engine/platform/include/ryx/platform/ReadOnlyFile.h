#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A file opened for positioned reads: any number of readers at their own offsets, no shared position.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when the file cannot be opened.
    bool open(const std::string& path);
    bool isOpen() const { return descriptor >= 0; }
    int64_t size() const { return length; }
    // Reads up to count bytes at the offset; the number read, short only at the end of the file or on
    // an error, never negative.
    int64_t readAt(int64_t offset, void* target, int64_t count) const;

private:
    friend class MappedRegion;

    int descriptor = -1;
    int64_t length = 0;
};

}  // namespace platform
