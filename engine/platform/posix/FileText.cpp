/*
 * Reads a file in chunks until read reports its end, and gives up once the text outgrows the
 * caller's limit.
 */
#include "FileText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> readFileText(const std::string& path, size_t maxBytes) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    bool bComplete = false;
    // Reading stops only past the limit: with maxBytes 4096, a file of exactly 4096 bytes gets a
    // further read, whose 0 proves the end.
    while (text.size() <= maxBytes) {
        const ssize_t count = read(descriptor, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            bComplete = count == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    close(descriptor);
    if (!bComplete || text.size() > maxBytes) {
        return std::nullopt;
    }
    return text;
}

} // namespace platform
