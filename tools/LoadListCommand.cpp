/*
 * Prints the loader's list as tab-separated lines, or checks a folder's archives against that
 * list. Both modes walk the same vector from loadLines, listed files first and then one first page
 * per font, so what is printed and what is checked cannot drift apart. The check reads an
 * archive's directory when a line first names it and keeps the names for the lines that follow.
 */
#include "LoadListCommand.h"

#include "app/LoadList.h"
#include "core/Ryx.h"
#include "io/FileManager.h"
#include "io/FileStream.h"
#include "io/WadDirectoryReader.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace {

constexpr int EXIT_MISSING = 1;
constexpr int BAD_ARGUMENTS = -1;

// One line of the list: a listed file or a font's first page.
struct LoadLine {
    int step;
    LoadArchive archive;
    std::u16string file;
    std::u16string name;
    LoadKind kind;
    std::string details;
};

const char* kindName(LoadKind kind) {
    switch (kind) {
    case LoadKind::Texture:
        return "texture";
    case LoadKind::Sound:
        return "sound";
    case LoadKind::Stream:
        return "stream";
    case LoadKind::Image:
        return "image";
    case LoadKind::FontPage:
        return "fontpage";
    }
    // Reached only for a value outside the enumerators; the empty text keeps the printed line at
    // six columns.
    return "";
}

// Formats may use fewer values than are passed, since snprintf ignores surplus arguments. The
// values arrive as doubles, so a format must use floating conversions such as %g; an integer flag
// value is converted on the way in. Text beyond 127 characters is cut.
std::string printed(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string detailsOf(const LoadListEntry& entry) {
    if (entry.kind != LoadKind::Sound) {
        return printed("flags=%g", entry.flags);
    }
    return printed("playbacks=%g", entry.playbacks) +
           (entry.looping == Looping::Yes ? " loop=1" : " loop=0") +
           printed(" pitch=%g,%g", entry.pitchMin, entry.pitchMax) +
           printed(" interval=%g", entry.minInterval);
}

constexpr int FONT_PAGE_FLAGS = 14;

std::vector<LoadLine> loadLines() {
    std::vector<LoadLine> lines;
    for (const LoadListEntry& entry : LoadList::entries()) {
        lines.push_back({entry.step, entry.archive, entry.file, entry.name, entry.kind, detailsOf(entry)});
    }
    for (const LoadListFont& font : LoadList::fonts()) {
        // The page's file name is built with the same fallback code page as archiveName uses, so
        // the file is looked up in the archive that belongs to it.
        lines.push_back({font.pageStep, LoadArchive::CodePage,
                         LoadList::fontPageFile(u"", LoadList::FALLBACK_CODE_PAGE, font.fontName, 1, false),
                         std::u16string(font.resName) + u"1", LoadKind::FontPage,
                         printed("flags=%g", FONT_PAGE_FLAGS)});
    }
    return lines;
}

std::string archiveName(LoadArchive archive) {
    return wideToUtf8(LoadList::archiveFileName(archive, LoadList::FALLBACK_CODE_PAGE));
}

int printList() {
    for (const LoadLine& line : loadLines()) {
        std::printf("%d\t%s\t%s\t%s\t%s\t%s\n", line.step, archiveName(line.archive).c_str(),
                    wideToUtf8(line.file).c_str(), wideToUtf8(line.name).c_str(), kindName(line.kind),
                    line.details.c_str());
    }
    return EXIT_SUCCESS;
}

// The entry names of the archive in the folder; none when there is no such archive.
std::set<std::u16string> archiveEntries(const std::string& folder, LoadArchive archive) {
    const std::u16string path = utf8ToWide((std::filesystem::path(folder) / archiveName(archive)).string());
    std::set<std::u16string> names;
    // A missing archive yields an empty set instead of stopping the run, so checkFolder goes on
    // and reports each of its files as missing.
    if (!FileManager::existsOnDisk(path)) {
        return names;
    }
    const std::unique_ptr<FileStream> stream = ryx->pFileManager->openDisk(path);
    for (const WadEntry& entry : WadDirectoryReader(path, u"ryxtool").read(*stream)) {
        names.insert(entry.filename);
    }
    return names;
}

int checkFolder(const std::string& folder) {
    std::map<LoadArchive, std::set<std::u16string>> contents;
    int missing = 0;
    for (const LoadLine& line : loadLines()) {
        // Tests for the key and not for an empty set, so an absent archive is looked for only
        // once.
        if (!contents.contains(line.archive)) {
            contents[line.archive] = archiveEntries(folder, line.archive);
        }
        // Names must match exactly, upper and lower case included.
        if (!contents[line.archive].contains(line.file)) {
            std::printf("%s\t%s\n", archiveName(line.archive).c_str(), wideToUtf8(line.file).c_str());
            ++missing;
        }
    }
    if (missing > 0) {
        std::fprintf(stderr, "ryxtool: %d files of the load list are missing from %s.\n", missing,
                     folder.c_str());
        return EXIT_MISSING;
    }
    std::printf("%s: every file of the load list is there.\n", folder.c_str());
    return EXIT_SUCCESS;
}

} // namespace

int runLoadListCommand(const std::vector<std::string>& args) {
    if (args.size() == 1) {
        // The first argument is the command's own name, so a size of one means that no option was
        // given.
        return printList();
    }
    if (args.size() == 3 && args[1] == "--check") {
        return checkFolder(args[2]);
    }
    return BAD_ARGUMENTS;
}
