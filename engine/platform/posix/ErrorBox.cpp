/*
 * Shows an error through the installed presenter, and writes it to standard error instead when
 * there is none, when the environment variable is set, or when the presenter returns false.
 */
#include "ryx/platform/System.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr const char* NONINTERACTIVE_VARIABLE = "FROSTVALE_NONINTERACTIVE_ERRORS";

std::atomic<ErrorBoxPresenter> installedPresenter{nullptr};

void writeToStandardError(const std::string& caption, const std::string& text) {
    const std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void showErrorBox(const std::string& caption, const std::string& text) {
    const ErrorBoxPresenter presenter = installedPresenter.load();
    // Only the variable's presence counts: set to an empty value, it still keeps the presenter
    // from being called.
    const bool bInteractive = std::getenv(NONINTERACTIVE_VARIABLE) == nullptr;
    if (bInteractive && presenter != nullptr && presenter(caption, text)) {
        return;
    }
    writeToStandardError(caption, text);
}

void setErrorBoxPresenter(ErrorBoxPresenter presenter) {
    installedPresenter.store(presenter);
}

} // namespace platform
