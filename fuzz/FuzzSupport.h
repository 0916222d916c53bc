#pragma once
#include "core/ErrorManager.h"

// Fatal errors end one input, not the fuzzing run: the sink throws and the target catches.
inline void installThrowingFatalErrorSink() {
    ErrorManager::setSink([](const std::u16string& text) { throw FatalError(text); });
}
