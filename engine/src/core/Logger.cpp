/*
 * Writes the engine's log and supplies the log call used across the program. Messages go from
 * logFunctionMessage through the engine's logger to writeLine, which stamps and flushes each line.
 * An open stream is the condition for writing: without one, write drops the message. The
 * platform's crash handler is told the log's path while the logger has it open, and copyToCrashLog
 * closes the stream for good.
 */
#include "core/Logger.h"

#include "core/GameInfo.h"
#include "core/Ryx.h"
#include "io/FileStream.h"
#include "io/FileUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/CrashHandler.h>
#include <ryx/platform/System.h>

#include <cmath>
#include <ctime>

RuntimeClass Logger::classRecord(u"Logger", nullptr, nullptr);

std::u16string getVersionString() {
    return formatString(u"%s v%s.%s %s %s", getGameShortName(), u"1.11", u"p", u"32bit", u"");
}

std::u16string getPlatformName() { return u"WIN"; }

Logger::Logger() : Logger(getGameUserFolder() + getGameShortName() + u".log") {}

Logger::Logger(const std::u16string& fileName) : fileName(fileName) {
    if (!fileName.empty()) {
        auto stream = std::make_unique<FileStream>(STREAM_WRITE, fileName);
        // If the file cannot be opened, pStream stays null and the logger lives on silently; the
        // header below is then dropped as well.
        if (stream->bOpen) {
            static const uint8_t byteOrderMark[] = {0xEF, 0xBB, 0xBF};
            stream->write(byteOrderMark, 3);
            pStream = std::move(stream);
            // A crash copies this file to the crash log.
            platform::setCrashLogSource(wideToUtf8(fileName));
        }
    }
    writeHeader();
}

Logger::~Logger() {
    if (!fileName.empty()) {
        platform::setCrashLogSource("");
    }
}

void Logger::writeHeader() {
    write(u"Application: %s", getVersionString());
    write(u"Executing %s->%s->%s", utf8ToWide(platform::getComputerName()), utf8ToWide(platform::getUserName()),
          utf8ToWide(platform::getExecutablePath()));
    write(u"Current directory: %s", getCurrentFolder());
    for (const std::u16string& argument : commandLineArguments) {
        write(u"Command-line parameter: [%s]", argument);
    }
    write(u"Log file: %s", fileName);
    write(u"Log date: %s UTC", formatUtcDate(static_cast<int64_t>(std::time(nullptr))));
}

void Logger::writeLine(const std::u16string& text) {
    // lastLineTime holds seconds, so it is rounded back to whole milliseconds before subtracting.
    // Across the wrap, a last line at 4294967290 and a new one at 10 give 16. The first line, and
    // a line in the same millisecond as the one before, get only the tab.
    const uint32_t nowMilliseconds = platform::timeGetTime();
    const double now = nowMilliseconds / 1000.0;
    // The millisecond clock wraps: the difference is taken in unsigned 32-bit arithmetic.
    const uint32_t lastMilliseconds = static_cast<uint32_t>(std::llround(lastLineTime * 1000));
    const unsigned long elapsed = nowMilliseconds - lastMilliseconds;
    const std::u16string line =
        lastLineTime > 0 && elapsed != 0 ? formatString(u"+%lu\t%s", elapsed, text) : formatString(u"\t%s", text);
    pStream->writeLine(line);
    // Flushed line by line, so that the file is up to date if the program stops abruptly.
    pStream->flush();
    lastLineTime = now;
}

void Logger::copyToCrashLog() {
    if (!pStream) {
        return;
    }
    // The stream is closed before the file is copied; a second call finds it null and returns.
    pStream->flush();
    pStream.reset();
    copyFile(fileName, getCrashLogPath());
}

void logFunctionMessage(const std::u16string& function, const std::u16string& message) {
    // Messages sent before the engine has a logger, or after it is gone, are dropped.
    if (ryx && ryx->pLogger) {
        ryx->pLogger->write(u"%s(): %s", function, message);
    }
}
