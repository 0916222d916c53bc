/*
 * Builds the names and paths of the game's files from one short name and two folders. The archive
 * lies in the program folder and the crash files in the user data folder; paths are joined without
 * a separator because both folders end in one.
 */
#include "core/GameInfo.h"

#include "io/FileUtils.h"

namespace {

// The extension brings its own dot: ".log" gives "crash.FVL.log".
std::u16string crashFileName(const char16_t* extension) {
    return u"crash." + getGameShortName() + extension;
}

} // namespace

std::u16string getGameShortName() {
    return u"FVL";
}

std::u16string getArchiveFileName() {
    return getGameShortName() + u".dat";
}

std::u16string getArchivePath() {
    return getGameProgramFolder() + getArchiveFileName();
}

std::u16string getGameProgramFolder() {
    return getProgramFolder();
}

std::u16string getGameUserFolder() {
    return getUserDataFolder();
}

std::u16string getCrashMiniDumpName() {
    return crashFileName(u".mdmp");
}

std::u16string getCrashMiniDumpPath() {
    return getGameUserFolder() + getCrashMiniDumpName();
}

std::u16string getCrashLogName() {
    return crashFileName(u".log");
}

std::u16string getCrashLogPath() {
    return getGameUserFolder() + getCrashLogName();
}

std::u16string getCrashScreenshotName() {
    return crashFileName(u".jpg");
}

std::u16string getCrashScreenshotPath() {
    return getGameUserFolder() + getCrashScreenshotName();
}

std::u16string getCrashNetTrafficName() {
    return crashFileName(u".net");
}

std::u16string getCrashNetTrafficPath() {
    return getGameUserFolder() + getCrashNetTrafficName();
}
