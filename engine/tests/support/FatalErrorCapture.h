#pragma once
#include "core/ErrorManager.h"

#include <functional>
#include <string>

// The text of the fatal error the action raises, or "<no fatal error>".
inline std::u16string fatalTextOf(const std::function<void()>& action) {
    ScopedFatalErrorCatcher catcher;
    try {
        action();
    } catch (const FatalError& error) {
        return error.message;
    }
    return u"<no fatal error>";
}
