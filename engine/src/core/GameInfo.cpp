#include "core/GameInfo.h"

#include "io/FileUtils.h"

std::u16string getGameShortName() { return u"FVL"; }

std::u16string getGameProgramFolder() { return getProgramFolder(); }

std::u16string getGameUserFolder() { return getUserDataFolder(); }

std::u16string getCrashMiniDumpPath() { return getGameUserFolder() + u"crash." + getGameShortName() + u".mdmp"; }

std::u16string getCrashScreenshotPath() { return getGameUserFolder() + u"crash." + getGameShortName() + u".jpg"; }

std::u16string getCrashLogPath() { return getGameUserFolder() + u"crash." + getGameShortName() + u".log"; }
