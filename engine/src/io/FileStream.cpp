/*
 * Wraps one C stdio file as a stream. The constructor picks the direction, opens the file and sets
 * bOpen; read, seek, write and flush test that flag first, so after a failed open they never touch
 * the null handle.
 */
#include "io/FileStream.h"

#include "util/StringUtils.h"

#include <ryx/platform/System.h>

#include <cerrno>
#include <climits>

FileStream::FileStream(int flags, const std::u16string& path) {
    const bool forReading = (flags & STREAM_READ) != 0;
    // STREAM_READ wins when both flags are given; without it the file is opened for writing.
    file = forReading ? platform::openFileForReading(wideToUtf8(path))
                      : platform::openRegularFileForWriting(wideToUtf8(path));
    if (!file) {
        // Taken at once, before another library call can change errno.
        errorNumber = errno;
        return;
    }
    bOpen = true;
    if (forReading) {
        // Files are read whole or in large blocks: unbuffered, each read goes straight into the
        // caller's buffer with one system call.
        std::setvbuf(file, nullptr, _IONBF, 0);
        std::fseek(file, 0, SEEK_END);
        const long length = std::ftell(file);
        std::rewind(file);
        // A failed ftell (-1) becomes size 0, and a longer file is clamped to INT32_MAX instead of
        // turning negative in the cast.
        size = length < 0 ? 0 : length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    }
}

FileStream::~FileStream() {
    if (file) {
        std::fclose(file);
    }
}

int32_t FileStream::read(void* target, int32_t count) {
    if (!bOpen) {
        return -1;
    }
    if (count <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::fread(target, 1, static_cast<size_t>(count), file));
}

void FileStream::seek(int32_t position) {
    if (bOpen) {
        std::fseek(file, position, SEEK_SET);
    }
}

void FileStream::write(const void* data, int32_t count) {
    if (bOpen && count > 0) {
        std::fwrite(data, 1, static_cast<size_t>(count), file);
    }
}

void FileStream::writeLine(const std::u16string& text) {
    const std::string line = wideToUtf8(text) + "\r\n";
    write(line.data(), static_cast<int32_t>(line.size()));
}

// The ferror test also catches an earlier fwrite that failed, which write does not report.
bool FileStream::flush() { return bOpen && std::fflush(file) == 0 && !std::ferror(file); }
