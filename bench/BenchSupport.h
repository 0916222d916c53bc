#pragma once
#include "core/ErrorManager.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef FROSTVALE_GAME_FOLDER
#define FROSTVALE_GAME_FOLDER "."
#endif

// How the level benchmarks play: the game's frame step over its ten levels.
constexpr double LEVEL_FRAME_STEP = 1.0 / 32.0;
constexpr int LEVEL_COUNT = 10;

// Waits for the GL device to finish, so a frame's time includes its drawing.
using GlFinishCall = void (*)();

// True when the environment variable asks for the tiny workload of the smoke runs.
inline bool isSmallWorkload(const char* variable) {
    const char* value = std::getenv(variable);
    return value && std::strcmp(value, "0") != 0;
}

// The name fatal errors are reported under, set by installBenchmarkFatalErrorSink.
inline const char*& benchmarkProgramName() {
    static const char* name = "benchmark";
    return name;
}

[[noreturn]] inline void reportFatalError(const std::u16string& text) {
    std::fprintf(stderr, "%s: %s\n", benchmarkProgramName(), wideToUtf8(text).c_str());
    std::exit(1);
}

// A fatal error ends the benchmark with its text on stderr and exit code 1.
inline void installBenchmarkFatalErrorSink(const char* program) {
    benchmarkProgramName() = program;
    ErrorManager::setSink(reportFatalError);
}
