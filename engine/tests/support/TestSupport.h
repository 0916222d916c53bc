#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Names the folder that temporary folders of a death test's child take (see SharedWithDeathTests).
constexpr const char* DEATH_TEST_FOLDER_VARIABLE = "RYX_DEATH_TEST_FOLDER";

// A fresh temporary folder, removed with its content at the end of the test.
class TemporaryFolder {
public:
    TemporaryFolder() {
        if (const char* shared = std::getenv(DEATH_TEST_FOLDER_VARIABLE)) {
            path = shared;
            bOwned = false;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "ryxtest-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder() {
        if (bOwned) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
    std::u16string wideFile(const std::string& name) const {
        const std::string narrow = file(name);
        return std::u16string(narrow.begin(), narrow.end());
    }

    std::string path;

private:
    bool bOwned = true;
};

// Death tests run in the thread-safe style: the child runs the test program again from the start and
// makes its own temporary folders. While this lives, the child's temporary folders are this folder
// instead (it is handed down in the environment), so the test finds what the child wrote.
class SharedWithDeathTests {
public:
    explicit SharedWithDeathTests(const TemporaryFolder& folder) {
        setenv(DEATH_TEST_FOLDER_VARIABLE, folder.path.c_str(), 1);
    }
    ~SharedWithDeathTests() { unsetenv(DEATH_TEST_FOLDER_VARIABLE); }
    SharedWithDeathTests(const SharedWithDeathTests&) = delete;
    SharedWithDeathTests& operator=(const SharedWithDeathTests&) = delete;
};

// Points XDG_DATA_HOME at a temporary folder for the test's lifetime, so the data folder is private.
class ScopedDataHome {
public:
    ScopedDataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            previous = old;
            hadPrevious = true;
        }
        setenv("XDG_DATA_HOME", folder.path.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (hadPrevious) {
            setenv("XDG_DATA_HOME", previous.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    // The program's data folder below the temporary home.
    std::string dataFolder() const { return folder.path + "/Norwick/FVL/1.11/"; }

    TemporaryFolder folder;

private:
    std::string previous;
    bool hadPrevious = false;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
