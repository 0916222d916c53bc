/*
 * Reads a file and records the outcome as a state that tells callers whether they may save over
 * it. read sets the first state; a caller that then rejects the content calls setAside, which
 * renames the file or falls back to Unreadable.
 */
#include "io/UserFile.h"

#include "core/Logger.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/System.h>

namespace {
// Damaged copies of one file within one second before the file is left alone instead.
constexpr int MAX_COPIES_PER_SECOND = 100;
} // namespace

UserFile::UserFile(std::u16string path) : filePath(std::move(path)) {}

std::optional<std::vector<uint8_t>> UserFile::read(size_t maxBytes) {
    std::vector<uint8_t> content;
    switch (platform::readRegularFile(wideToUtf8(filePath), maxBytes, content)) {
    case platform::FileReadStatus::Read:
        fileState = UserFileState::Loaded;
        return content;
    case platform::FileReadStatus::Missing:
        fileState = UserFileState::Missing;
        return std::nullopt;
    case platform::FileReadStatus::NotRegular:
        markUnreadable(u"is not a regular file");
        return std::nullopt;
    case platform::FileReadStatus::TooLarge:
        setAside(formatString(u"is larger than %lu bytes", static_cast<unsigned long>(maxBytes)));
        return std::nullopt;
    // Leaves the switch for the shared unreadable handling below it; the other cases return by
    // themselves.
    case platform::FileReadStatus::Failed:
        break;
    }
    markUnreadable(u"exists but could not be read");
    return std::nullopt;
}

void UserFile::setAside(const std::u16string& reason) {
    // The stamp is taken once, so all attempts share it and differ only in their suffix: none,
    // then -2, -3 and so on up to -100.
    const std::u16string stamped = filePath + u".damaged-" + formatUtcStamp(platform::currentCTime());
    for (int copy = 1; copy <= MAX_COPIES_PER_SECOND; ++copy) {
        const std::u16string target = copy == 1 ? stamped : formatString(u"%s-%d", stamped, copy);
        // The rename refuses to replace, so an earlier damaged copy survives and the loop tries
        // the next suffix.
        if (platform::renameWithoutReplacing(wideToUtf8(filePath), wideToUtf8(target))) {
            copyPath = target;
            fileState = UserFileState::SetAside;
            RYX_LOG(u"'%s' %s: moved to '%s'; the defaults apply.", filePath, reason, copyPath);
            return;
        }
    }
    markUnreadable(reason + u" and could not be moved aside");
}

void UserFile::markUnreadable(const std::u16string& reason) {
    fileState = UserFileState::Unreadable;
    RYX_LOG(u"'%s' %s: running on the defaults, and the file is not saved over.", filePath, reason);
}
