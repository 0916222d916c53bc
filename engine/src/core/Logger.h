#pragma once
#include "core/FunctionName.h"
#include "object/RuntimeClass.h"
#include "util/StringUtils.h"

#include <memory>
#include <string>

class FileStream;

// The program's banner "FVL v1.11.p 32bit " and the platform field of its web requests.
std::u16string getVersionString();
std::u16string getPlatformName();

// The log: one UTF-8 file with a byte-order mark, rewritten at each engine start, one CR LF line per
// call, each stamped with the milliseconds since the line before.
class Logger {
    RYX_DECLARE_ROOT_CLASS()

public:
    // Opens the log in the user data folder and writes the header.
    Logger();
    // Opens the given file (none when empty) and writes the header.
    explicit Logger(const std::u16string& fileName);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    virtual ~Logger();

    template <class... Args> void write(std::u16string_view format, const Args&... values) {
        if (pStream) {
            writeLine(formatString(format, values...));
        }
    }

    // Closes the log and copies it to the crash log; later calls write nothing.
    void copyToCrashLog();

    std::u16string fileName;
    std::unique_ptr<FileStream> pStream;
    double lastLineTime = 0;

private:
    void writeHeader();
    void writeLine(const std::u16string& text);
};

// The program-wide log call: "%s(): %s" with the calling function and the formatted message.
void logFunctionMessage(const std::u16string& function, const std::u16string& message);

#define RYX_LOG(...) logFunctionMessage(RYX_FUNCTION_NAME, formatString(__VA_ARGS__))

// A log call on behalf of a named function, for helpers that log as their caller.
#define RYX_LOG_AS(function, ...) logFunctionMessage(function, formatString(__VA_ARGS__))
