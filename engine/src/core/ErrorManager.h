#pragma once
#include "core/FunctionName.h"
#include "object/RuntimeClass.h"
#include "util/StringUtils.h"

#include <stdexcept>
#include <string>

// The program's one way to fail: log, crash files, message box, exit code -1.
class ErrorManager {
    RYX_DECLARE_ROOT_CLASS()

public:
    ErrorManager();
    ErrorManager(const ErrorManager&) = delete;
    ErrorManager& operator=(const ErrorManager&) = delete;
    virtual ~ErrorManager() = default;

    // Never returns.
    template <class... Args> [[noreturn]] static void error(std::u16string_view format, const Args&... values) {
        fail(formatString(format, values...));
    }
    [[noreturn]] static void fail(const std::u16string& text);

    // "S_OK" for every non-negative result, else "%s (0x%08x)" with the code's name.
    static std::u16string hresultToString(int32_t result);

    // Tests and tools replace the fatal path with a sink of their own: it receives the finished
    // text after it was logged, and must not return (it throws or exits).
    using FatalErrorSink = void (*)(const std::u16string& text);
    static void setSink(FatalErrorSink sink);
    static FatalErrorSink getSink();
};

// The assertion and error report forms, with the calling function, the source file name and line.
[[noreturn]] void raiseAssertionFailure(const std::u16string& error, const char* statement, const std::u16string& function,
                                  const char* file, int line);
[[noreturn]] void raiseError(const std::u16string& message, const std::u16string& function, const char* file,
                              int line);

#define RYX_ASSERT(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            raiseAssertionFailure(u"Assertion failed.", #condition, RYX_FUNCTION_NAME, __FILE__, __LINE__);        \
        }                                                                                                    \
    } while (0)

// A failed platform call: the call's text as the statement, the result's name as the error.
#define RYX_CHECK_CALL(call, resultName)                                                                     \
    raiseAssertionFailure(resultName, call, RYX_FUNCTION_NAME, __FILE__, __LINE__)

#define RYX_ERROR(...) raiseError(formatString(__VA_ARGS__), RYX_FUNCTION_NAME, __FILE__, __LINE__)

// As above, reported on behalf of a named function: for the steps of an operation whose reports
// name the operation itself.
#define RYX_ASSERT_AS(function, condition)                                                                   \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            raiseAssertionFailure(u"Assertion failed.", #condition, function, __FILE__, __LINE__);          \
        }                                                                                                    \
    } while (0)

#define RYX_ERROR_AS(function, ...) raiseError(formatString(__VA_ARGS__), function, __FILE__, __LINE__)

// A fatal error seen by a test: the finished text.
struct FatalError : std::runtime_error {
    explicit FatalError(const std::u16string& text);
    std::u16string message;
};

// While it lives, fatal errors throw FatalError instead of ending the program.
class ScopedFatalErrorCatcher {
public:
    ScopedFatalErrorCatcher();
    ~ScopedFatalErrorCatcher();
    ScopedFatalErrorCatcher(const ScopedFatalErrorCatcher&) = delete;
    ScopedFatalErrorCatcher& operator=(const ScopedFatalErrorCatcher&) = delete;

private:
    ErrorManager::FatalErrorSink previous;
};
