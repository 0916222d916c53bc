/*
 * Joins the engine's UTF-16 paths to the platform library, which takes and returns UTF-8, and adds
 * the engine's own policy: which failures are logged, which folder holds user data and what is
 * returned when a lookup fails. Two values are shared by the whole program: the command line
 * arguments, which must be filled before hasCommandLineParameter can find anything, and the
 * program folder override.
 */
#include "io/FileUtils.h"

#include "core/Logger.h"
#include "io/FileStream.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/System.h>

#include <algorithm>

std::vector<std::u16string> commandLineArguments;

std::u16string getFileNamePart(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"\\/");
    // With no separator npos is returned, and the path is already a bare name; otherwise
    // "a/b\c.txt" gives "c.txt", as the last separator of either kind counts.
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

bool fileExists(const std::u16string& path) {
    // Tested first: a folder opens for reading here, and opening a pipe for reading waits for a writer.
    return platform::isRegularFile(wideToUtf8(path)) && FileStream(STREAM_READ, path).bOpen;
}

void copyFile(const std::u16string& source, const std::u16string& target) {
    platform::copyFile(wideToUtf8(source), wideToUtf8(target));
}

bool writeFileAtomically(const std::u16string& path, const void* data, size_t size) {
    // An empty path fails here, before the platform call.
    return !path.empty() && platform::writeFileAtomically(wideToUtf8(path), data, size);
}

std::optional<std::vector<uint8_t>> readUserFile(const std::u16string& path, size_t maxBytes) {
    std::vector<uint8_t> content;
    switch (platform::readRegularFile(wideToUtf8(path), maxBytes, content)) {
    case platform::FileReadStatus::Read:
        return content;
    // A missing file is the one failure that is not logged, as it is normal before the first save.
    case platform::FileReadStatus::Missing:
        return std::nullopt;
    case platform::FileReadStatus::NotRegular:
        RYX_LOG(u"'%s' is not a regular file; ignored.", path);
        return std::nullopt;
    case platform::FileReadStatus::TooLarge:
        // The cast matches %lu, since size_t need not be as wide as unsigned long.
        RYX_LOG(u"'%s' is larger than %lu bytes; ignored.", path, static_cast<unsigned long>(maxBytes));
        return std::nullopt;
    case platform::FileReadStatus::Failed:
        // Leaves the switch for the general message below it.
        break;
    }
    RYX_LOG(u"'%s' could not be read; ignored.", path);
    return std::nullopt;
}

std::u16string getCurrentFolder() {
    const std::string folder = platform::getCurrentFolder();
    return folder.empty() ? u"Unknown" : utf8ToWide(folder.substr(0, 1024));
}

std::u16string getExecutableFolder() {
    const std::u16string path = utf8ToWide(platform::getExecutablePath());
    const size_t separator = path.find_last_of(u"\\/");
    // "/opt/game/run" gives "/opt/game", without a trailing separator; getProgramFolder adds that.
    return separator == std::u16string::npos ? path : path.substr(0, separator);
}

namespace {
std::u16string programFolderForTests;
}  // namespace

std::u16string getProgramFolder() {
    // The override is returned exactly as set, with no "/" added, so it has to bring its own
    // trailing separator.
    return programFolderForTests.empty() ? getExecutableFolder() + u"/" : programFolderForTests;
}

void setProgramFolderForTests(const std::u16string& folder) { programFolderForTests = folder; }

std::u16string getCommonDataFolder() { return utf8ToWide(platform::getUserDataBase()); }

namespace {
const char16_t* const DATA_FOLDER_LEVELS = u"/Norwick/FVL/1.11";
} // namespace

std::u16string getUserDataFolder() {
    const std::u16string folder = getCommonDataFolder() + DATA_FOLDER_LEVELS;
    // The result is dropped here; openUserDataFolder is the variant that reports a failure with
    // its reason.
    platform::createFolders(wideToUtf8(folder));
    return folder + u"/";
}

bool openUserDataFolder(std::u16string& failure) {
    const std::string folder = wideToUtf8(getCommonDataFolder() + DATA_FOLDER_LEVELS);
    std::string reason;
    if (!platform::createFolders(folder, &reason)) {
        failure = utf8ToWide(reason);
        return false;
    }
    // Runs only once the folder is known to exist.
    platform::removeStaleTemporaryFiles(folder);
    return true;
}

uint32_t getMachineId() { return platform::getMachineId(); }

std::u16string getUserLocaleIsoCode() { return utf8ToWide(platform::getUserLocaleIsoCode()); }

bool hasCommandLineParameter(const std::u16string& text) {
    // The whole argument must match, case included: "-log" is not found in "-Log" or "-log=1".
    return std::find(commandLineArguments.begin(), commandLineArguments.end(), text) != commandLineArguments.end();
}

void sleepMilliseconds(uint32_t milliseconds) { platform::sleepMilliseconds(milliseconds); }
