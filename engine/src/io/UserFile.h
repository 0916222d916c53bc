#pragma once
#include "io/FileUtils.h"
#include "io/UserFileState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads a file the user can change so that it is never lost: a file that is there but cannot be read
// is left alone, and one that fails its check is moved aside to "<name>.damaged-<UTC date-time>"
// before the defaults may be saved under its name. Every outcome but a missing file is logged once.
class UserFile {
  public:
    explicit UserFile(std::u16string path);

    // The whole content; nothing when the file is missing, unreadable, or larger than maxBytes (which
    // no file of the program is: it is set aside as damaged).
    std::optional<std::vector<uint8_t>> read(size_t maxBytes = MAX_USER_FILE_BYTES);
    // The content read failed the caller's check (the reason completes "'<path>' ..."): moves the
    // file aside, or, when that fails, leaves it alone as an unreadable one.
    void setAside(const std::u16string& reason);

    UserFileState state() const { return fileState; }
    const std::u16string& path() const { return filePath; }
    // Where a damaged file went; empty unless it was set aside.
    const std::u16string& damagedCopyPath() const { return copyPath; }

  private:
    void markUnreadable(const std::u16string& reason);

    std::u16string filePath;
    std::u16string copyPath;
    UserFileState fileState = UserFileState::Missing;
};
