#pragma once
#include <string>

namespace platform {

// Installs the handler of SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on a stack of its own. Nothing
// is written before a crash. At a crash the handler creates dumpFileName in the folder (signal, fault
// address, registers, backtrace, memory map), copies the registered log to crashLogFileName there, and
// lets the signal end the process as it would have. The handler only makes system calls on memory
// prepared here. False when the folder cannot be opened or a name is too long.
bool installCrashHandler(const std::string& folder, const std::string& dumpFileName,
                         const std::string& crashLogFileName);

// The log a crash copies; the file is opened now and read at the crash. An empty path (or one that
// cannot be opened) means no log to copy.
void setCrashLogSource(const std::string& logPath);

// Ends the process the way a crash does: SIGSEGV, which the installed handler takes; without one the
// signal's default action ends the process.
[[noreturn]] void raiseCrash();

} // namespace platform
