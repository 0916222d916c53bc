#include "io/FileUtils.h"

#include "io/FileStream.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/System.h>

#include <algorithm>

std::vector<std::u16string> commandLineArguments;

std::u16string getFileNamePart(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

bool fileExists(const std::u16string& path) { return FileStream(STREAM_READ, path).bOpen; }

void copyFile(const std::u16string& source, const std::u16string& target) {
    platform::copyFile(wideToUtf8(source), wideToUtf8(target));
}

bool writeFileAtomically(const std::u16string& path, const void* data, size_t size) {
    if (path.empty() || size > INT32_MAX) {
        return false;
    }
    const std::u16string temporary = path + u".tmp";
    bool written;
    {
        FileStream stream(STREAM_WRITE, temporary);
        if (!stream.bOpen) {
            return false;
        }
        stream.write(data, static_cast<int32_t>(size));
        written = stream.flush();
    }
    const std::string temporaryName = wideToUtf8(temporary);
    if (written && platform::syncFile(temporaryName) && platform::replaceFile(temporaryName, wideToUtf8(path))) {
        return true;
    }
    platform::removeFile(temporaryName);
    return false;
}

std::u16string getCurrentFolder() {
    const std::string folder = platform::getCurrentFolder();
    return folder.empty() ? u"Unknown" : utf8ToWide(folder.substr(0, 1024));
}

std::u16string getExecutableFolder() {
    const std::u16string path = utf8ToWide(platform::getExecutablePath());
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? path : path.substr(0, separator);
}

namespace {
std::u16string programFolderForTests;
}  // namespace

std::u16string getProgramFolder() {
    return programFolderForTests.empty() ? getExecutableFolder() + u"/" : programFolderForTests;
}

void setProgramFolderForTests(const std::u16string& folder) { programFolderForTests = folder; }

std::u16string getCommonDataFolder() { return utf8ToWide(platform::getUserDataBase()); }

std::u16string getUserDataFolder() {
    std::u16string folder = getCommonDataFolder();
    for (const char16_t* level : {u"/Norwick", u"/FVL", u"/1.11"}) {
        folder += level;
        createSharedFolder(folder);
    }
    return folder + u"/";
}

void createSharedFolder(const std::u16string& path) { platform::createFolder(wideToUtf8(path)); }

uint32_t getMachineId() { return platform::getMachineId(); }

std::u16string getUserLocaleIsoCode() { return utf8ToWide(platform::getUserLocaleIsoCode()); }

bool hasCommandLineParameter(const std::u16string& text) {
    return std::find(commandLineArguments.begin(), commandLineArguments.end(), text) != commandLineArguments.end();
}

void sleepMilliseconds(uint32_t milliseconds) { platform::sleepMilliseconds(milliseconds); }
