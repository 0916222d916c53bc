#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// A user data folder of its own for the run, so the user's settings and profiles are never touched.
class ScratchDataHome {
  public:
    ScratchDataHome() {
        char pattern[] = "/tmp/ryxtool-level-XXXXXX";
        if (const char* made = mkdtemp(pattern)) {
            folder = made;
        }
        if (const char* previous = std::getenv("XDG_DATA_HOME")) {
            saved = previous;
        }
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScratchDataHome() {
        if (saved) {
            setenv("XDG_DATA_HOME", saved->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchDataHome(const ScratchDataHome&) = delete;
    ScratchDataHome& operator=(const ScratchDataHome&) = delete;

    std::string folder;

  private:
    std::optional<std::string> saved;
};
