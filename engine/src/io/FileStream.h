#pragma once
#include "io/Stream.h"

#include <cstdio>
#include <string>

constexpr int STREAM_READ = 1;
constexpr int STREAM_WRITE = 2;

// A file on the disk, opened for reading ("rb") or writing ("wb", only a regular file), never waiting
// for the other end of a pipe.
// A file that cannot be opened leaves bOpen false; nothing here stops the program.
class FileStream : public Stream {
public:
    FileStream(int flags, const std::u16string& path);
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() override;

    int32_t read(void* target, int32_t count) override;
    void seek(int32_t position) override;
    void write(const void* data, int32_t count);
    // The text as UTF-8 followed by CR LF.
    void writeLine(const std::u16string& text);
    // Pushes buffered bytes to the file; false when that fails.
    bool flush();
    // The errno of a failed open, 0 otherwise.
    int openError() const { return errorNumber; }

    bool bOpen = false;

private:
    std::FILE* file = nullptr;
    int errorNumber = 0;
};
