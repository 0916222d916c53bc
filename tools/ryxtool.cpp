// ryxtool: packs folders into resource archives, inspects them, and compiles skin information.

#include "LevelDump.h"
#include "LoadListCommand.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/FileManager.h"
#include "io/FileStream.h"
#include "io/MemoryFile.h"
#include "io/WadDirectoryReader.h"
#include "io/WadWriter.h"
#include "render/SkinInfoFile.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_FAULT = 1;
constexpr int EXIT_USAGE = 2;
// Archives written from the same folder are the same bytes every time: the filler is seeded.
constexpr uint32_t FIXED_RANDOM_SEED = 1;

constexpr char USAGE[] = R"(Usage:
  ryxtool pack FOLDER ARCHIVE [--prefix TEXT]
      Packs every regular file under FOLDER into ARCHIVE, compressed where it pays off. Entries are
      named by their path relative to FOLDER with "/" separators, in sorted order, each preceded
      by TEXT (for example --prefix ./levels/ names a0.lev "./levels/a0.lev").
  ryxtool list ARCHIVE
      One line per directory entry: name, size and stored size, separated by tabs.
  ryxtool extract ARCHIVE NAME
      Writes the bytes of the entry NAME to standard output.
  ryxtool check ARCHIVE
      Mounts ARCHIVE and reads every entry; reports the first fault.
  ryxtool dump LEVEL
      Prints the records of a level file: each spawned object's class, id and UID, then each
      object's properties by name with their values. Stops with exit code 1 at a damaged record
      or at a class that this program cannot create.
  ryxtool skins FOLDER
      Writes NAME.ini.preload beside every image NAME (.tga, .bmp, .jpg) under FOLDER: the frames of
      NAME.ini when it exists, else one frame covering the image; reports the first fault.
  ryxtool loadlist [--check FOLDER]
      One line per file the game loads at start-up, in load order: step, archive, file, resource
      name, kind and details, separated by tabs. With --check, prints the archive and name of every
      listed file missing from FOLDER's archives (exit code 1 when any is).
  ryxtool --help
      Shows this text.
Paths are taken relative to the current folder. Exit codes: 0 done, 1 fault, 2 bad usage.
)";

// The file being worked on, named in fault reports; empty between files.
std::string currentFile;

[[noreturn]] void reportFatalError(const std::u16string& text) {
    const std::string where = currentFile.empty() ? "" : currentFile + ": ";
    std::fprintf(stderr, "ryxtool: %s%s\n", where.c_str(), wideToUtf8(text).c_str());
    std::exit(EXIT_FAULT);
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "ryxtool: %s\n", message.c_str());
    std::exit(EXIT_FAULT);
}

int usageError() {
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}

std::u16string widePath(const std::string& path) {
    return utf8ToWide(path);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// The regular files under the folder as paths relative to it, "/"-separated and sorted bytewise;
// the archive being written is left out when it lies there from an earlier run.
std::vector<std::string> listFiles(const std::filesystem::path& folder,
                                   const std::filesystem::path& archive) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        fail("'" + folder.string() + "' is not a folder.");
    }
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && !isSameFile(it->path(), archive)) {
            files.push_back(it->path().lexically_relative(folder).generic_string());
        }
    }
    if (error) {
        fail("cannot list '" + folder.string() + "': " + error.message());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> readDiskFile(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > INT32_MAX) {
        fail("'" + path.string() + "' cannot be read: " + (error ? error.message() : "larger than 2 GB"));
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        fail("cannot read '" + path.string() + "'.");
    }
    return bytes;
}

// The entry name in the engine's wide form; names its UTF-8 codec cannot carry unchanged are refused.
std::u16string entryName(const std::string& utf8Name) {
    std::u16string name = utf8ToWide(utf8Name);
    if (wideToUtf8(name) != utf8Name) {
        fail("the name '" + utf8Name + "' cannot be stored unchanged in an archive.");
    }
    return name;
}

int pack(const std::string& folder, const std::string& archive, const std::string& prefix) {
    WadWriter writer(widePath(archive), true);
    for (const std::string& relativePath : listFiles(folder, archive)) {
        writer.addFile(entryName(prefix + relativePath),
                       readDiskFile(std::filesystem::path(folder) / relativePath));
    }
    if (!writer.write(widePath(archive))) {
        fail("cannot write '" + archive + "'.");
    }
    return EXIT_SUCCESS;
}

std::vector<WadEntry> readDirectory(const std::string& archive) {
    const std::unique_ptr<FileStream> stream = ryx->pFileManager->openDisk(widePath(archive));
    return WadDirectoryReader(widePath(archive), u"ryxtool").read(*stream);
}

int list(const std::string& archive) {
    for (const WadEntry& entry : readDirectory(archive)) {
        std::printf("%s\t%d\t%d\n", wideToUtf8(entry.filename).c_str(), entry.fileSize, entry.storedSize);
    }
    return EXIT_SUCCESS;
}

int extract(const std::string& archive, const std::string& name) {
    ryx->pFileManager->useWad(widePath(archive));
    const MemoryFile file(0, widePath(name));
    const size_t size = static_cast<size_t>(file.data->size);
    if (std::fwrite(file.data->data, 1, size, stdout) != size || std::fflush(stdout) != 0) {
        fail("cannot write to standard output.");
    }
    return EXIT_SUCCESS;
}

int check(const std::string& archive) {
    ryx->pFileManager->useWad(widePath(archive));
    const std::vector<WadEntry> entries = readDirectory(archive);
    for (const WadEntry& entry : entries) {
        MemoryFile file(0, entry.filename);
    }
    std::printf("%s: %zu entries, all readable.\n", archive.c_str(), entries.size());
    return EXIT_SUCCESS;
}

int dump(const std::string& file) {
    LevelDump levelDump(std::cout);
    const bool bComplete = levelDump.run(readDiskFile(file));
    std::cout.flush();
    if (!bComplete) {
        fail(file + ": " + levelDump.problem);
    }
    return EXIT_SUCCESS;
}

bool isImageName(const std::string& name) {
    for (const char* extension : {".tga", ".bmp", ".jpg"}) {
        if (name.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

// Reads the loose files only, and whatever mode the engine was given, the images' own folders.
int skins(const std::string& folder) {
    FileManager& files = *ryx->pFileManager;
    files.bUseWad = false;
    files.bDiskOnly = true;
    int written = 0;
    for (const std::string& relativePath : listFiles(folder, {})) {
        if (!isImageName(relativePath)) {
            continue;
        }
        currentFile = (std::filesystem::path(folder) / relativePath).generic_string();
        const std::u16string imageName = widePath(currentFile);
        SkinInfoFile::writePreload(imageName, SkinInfoFile::build(imageName));
        ++written;
    }
    currentFile.clear();
    std::printf("%s: %d skin information files written.\n", folder.c_str(), written);
    return EXIT_SUCCESS;
}

int run(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "pack" && args.size() == 3) {
        return pack(args[1], args[2], "");
    }
    if (command == "pack" && args.size() == 5 && args[3] == "--prefix") {
        return pack(args[1], args[2], args[4]);
    }
    if (command == "list" && args.size() == 2) {
        return list(args[1]);
    }
    if (command == "extract" && args.size() == 3) {
        return extract(args[1], args[2]);
    }
    if (command == "check" && args.size() == 2) {
        return check(args[1]);
    }
    if (command == "dump" && args.size() == 2) {
        return dump(args[1]);
    }
    if (command == "skins" && args.size() == 2) {
        return skins(args[1]);
    }
    if (command == "loadlist") {
        const int status = runLoadListCommand(args);
        return status < 0 ? usageError() : status;
    }
    return usageError();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(USAGE, stdout);
        return EXIT_SUCCESS;
    }
    ErrorManager::setSink(reportFatalError);
    HeadlessStartup startup;
    startup.randomSeed = FIXED_RANDOM_SEED;
    HeadlessRyx engine(startup);
    seedRandomGenerator(FIXED_RANDOM_SEED);
    return run(args);
}
