/*
 * Records a fatal signal in two files: a dump with the signal, registers, backtrace and memory
 * map, and a copy of the log. installCrashHandler must run first, because it stores the file
 * names, the open folder and the handler's stack in crashState, where the handler finds them
 * without allocating. setCrashLogSource may change the log at any time, and a crash copies the one
 * set last. On a signal, onCrash writes the dump, then the log copy, and raises the signal again
 * to end the process. raiseCrash sets off the same path on purpose.
 */
#include "ryx/platform/CrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t NAME_CAPACITY = 256;
constexpr size_t STACK_SIZE = 256 * 1024;
constexpr int MAX_FRAMES = 64;
constexpr mode_t CRASH_FILE_MODE = 0600;

// Everything the handler touches, prepared at installation.
struct CrashState {
    // An open descriptor rather than a path, so the crash files land in this folder even after the
    // working directory changes; -1 until installation.
    int folder = -1;
    char dumpName[NAME_CAPACITY] = {};
    char crashLogName[NAME_CAPACITY] = {};
    // -1 means no log to copy. Atomic because setCrashLogSource may swap it while a handler reads
    // it.
    std::atomic<int> log{-1};
    // The handler's own stack: after a stack overflow the normal one has no room left to run it.
    alignas(16) char stack[STACK_SIZE];
};

CrashState crashState;

// Formats into a fixed buffer and writes it out with write(2): no allocation, no stdio.
class SignalSafeWriter {
  public:
    explicit SignalSafeWriter(int descriptor) : descriptor(descriptor) {}
    ~SignalSafeWriter() { flush(); }

    SignalSafeWriter& text(const char* value) {
        while (*value) {
            put(*value++);
        }
        return *this;
    }

    // Fills the digits from the last to the first, at a fixed width of 16: 0x2a is written as
    // 0x000000000000002a.
    SignalSafeWriter& hex(uint64_t value) {
        char digits[16];
        for (int i = 15; i >= 0; --i, value >>= 4) {
            digits[i] = "0123456789abcdef"[value & 0xF];
        }
        text("0x");
        for (const char digit : digits) {
            put(digit);
        }
        return *this;
    }

    SignalSafeWriter& decimal(int64_t value) {
        char digits[24];
        int count = 0;
        // Negated as unsigned, since negating the smallest int64_t as signed would overflow.
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        // Digits come out lowest first, so -42 stores '2', '4' and is written as '-', then
        // backwards as "42". The loop runs at least once, so 0 still gives a digit.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            put('-');
        }
        while (count > 0) {
            put(digits[--count]);
        }
        return *this;
    }

    void flush() {
        size_t done = 0;
        while (done < used) {
            // A short write continues where it stopped; an error gives up the rest, so a full disk
            // cannot trap the handler in this loop.
            const ssize_t written = ::write(descriptor, buffer + done, used - done);
            if (written <= 0) {
                break;
            }
            done += static_cast<size_t>(written);
        }
        // Emptied after a failed write too, as put relies on flush to make room in the buffer.
        used = 0;
    }

  private:
    void put(char c) {
        if (used == sizeof buffer) {
            flush();
        }
        buffer[used++] = c;
    }

    int descriptor;
    char buffer[512];
    size_t used = 0;
};

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void writeRegisters(SignalSafeWriter& out, const void* context) {
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    static constexpr std::pair<const char*, int> registers[] = {
        {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
        {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
        {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
        {"r14", REG_R14}, {"r15", REG_R15}, {"efl", REG_EFL},
    };
    for (const auto& [name, index] : registers) {
        out.text(name).text(": ").hex(static_cast<uint64_t>(machine->gregs[index])).text("\n");
    }
#elif defined(__aarch64__)
    out.text("pc: ").hex(machine->pc).text("\nsp: ").hex(machine->sp).text("\n");
    for (int i = 0; i < 31; ++i) {
        out.text("x").decimal(i).text(": ").hex(machine->regs[i]).text("\n");
    }
#else
    (void)machine;
    out.text("(registers not recorded on this processor)\n");
#endif
}

// Copies from a descriptor (from its start when it can seek) to another.
void copyDescriptor(int from, int to, bool bFromStart) {
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        // pread takes its own offset, so the log is copied from its first byte wherever the
        // descriptor's position stands. The memory map is read in sequence instead.
        const ssize_t got =
            bFromStart ? ::pread(from, buffer, sizeof buffer, offset) : ::read(from, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        offset += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (written <= 0) {
                return;
            }
            done += written;
        }
    }
}

// The crash files are opened without waiting: a pipe of their name without a reader fails at once
// instead of holding up the end of the process.
void writeDump(int signal, const siginfo_t* info, const void* context) {
    const int dump = ::openat(crashState.folder, crashState.dumpName,
                              O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, CRASH_FILE_MODE);
    if (dump < 0) {
        return;
    }
    {
        // The block ends this writer's life, and its destructor flushes it. Without that,
        // backtrace_symbols_fd, which writes straight to the descriptor, would put the frames
        // ahead of the buffered text.
        SignalSafeWriter out(dump);
        out.text("Signal: ").decimal(signal).text(" (").text(signalName(signal)).text(")\n");
        out.text("Code: ").decimal(info->si_code).text("\n");
        out.text("Address: ").hex(reinterpret_cast<uintptr_t>(info->si_addr)).text("\n");
        out.text("Registers:\n");
        writeRegisters(out, context);
        out.text("Backtrace:\n");
    }
    void* frames[MAX_FRAMES];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, MAX_FRAMES), dump);
    // A temporary, flushed at the end of the statement and so ahead of the map copied below.
    SignalSafeWriter(dump).text("Memory map:\n");
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        copyDescriptor(maps, dump, false);
        ::close(maps);
    }
    ::close(dump);
}

void copyLog() {
    const int log = crashState.log.load();
    if (log < 0) {
        return;
    }
    const int copy = ::openat(crashState.folder, crashState.crashLogName,
                              O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, CRASH_FILE_MODE);
    if (copy >= 0) {
        copyDescriptor(log, copy, true);
        ::close(copy);
    }
}

void onCrash(int signal, siginfo_t* info, void* context) {
    writeDump(signal, info, context);
    copyLog();
    // The action is back to the default (SA_RESETHAND): the signal ends the process once the handler
    // returns, also when it was sent rather than caused.
    ::raise(signal);
}

// Refuses an empty name and one that does not fit with its terminator: 255 bytes is the longest
// accepted.
bool copyName(char (&target)[NAME_CAPACITY], const std::string& name) {
    if (name.empty() || name.size() >= NAME_CAPACITY) {
        return false;
    }
    std::memcpy(target, name.c_str(), name.size() + 1);
    return true;
}

} // namespace

bool installCrashHandler(const std::string& folder, const std::string& dumpFileName,
                         const std::string& crashLogFileName) {
    // Names and folder are checked before any signal action changes, so a false return leaves the
    // signals as they were.
    if (!copyName(crashState.dumpName, dumpFileName) ||
        !copyName(crashState.crashLogName, crashLogFileName)) {
        return false;
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // A repeated installation replaces the folder; the descriptor of the earlier one is closed
    // here.
    if (crashState.folder >= 0) {
        ::close(crashState.folder);
    }
    crashState.folder = descriptor;
    // The first call loads the unwinder; later calls, in the handler, then allocate nothing.
    void* frames[1];
    ::backtrace(frames, 1);
    // sigaltstack applies to the calling thread; in other threads the handler runs on the stack
    // they already have.
    stack_t alternate{};
    alternate.ss_sp = crashState.stack;
    alternate.ss_size = STACK_SIZE;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &onCrash;
    // SA_SIGINFO hands onCrash the code, address and registers that the dump records, and
    // SA_ONSTACK moves it to the stack set above.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : CRASH_SIGNALS) {
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}

void setCrashLogSource(const std::string& logPath) {
    // An empty path, or a file that cannot be opened, stores -1, and a crash then writes the dump
    // alone.
    const int log = logPath.empty() ? -1 : ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC);
    // The new descriptor is in place before the old one is closed, so a handler that starts after
    // the close does not pick up a closed one.
    const int previous = crashState.log.exchange(log);
    if (previous >= 0) {
        ::close(previous);
    }
}

void raiseCrash() {
    ::raise(SIGSEGV);
    // Still here: the signal was ignored or blocked.
    ::signal(SIGSEGV, SIG_DFL);
    // A blocked signal stays pending when raised, so it is unblocked, now with the default action,
    // which ends the process. The calls after that are fallbacks.
    sigset_t crashSignal;
    sigemptyset(&crashSignal);
    sigaddset(&crashSignal, SIGSEGV);
    ::sigprocmask(SIG_UNBLOCK, &crashSignal, nullptr);
    ::raise(SIGSEGV);
    ::abort();
}

} // namespace platform
