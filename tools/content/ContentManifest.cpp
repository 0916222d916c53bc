/*
 * Turns the manifest's text into a list of entries, one for each line that is not blank or a
 * comment. parse() splits a line into fields, looks up the kind and hands each further field to
 * readRule(), which fills in the entry. The first fault throws a ContentError, so a caller gets
 * either the complete list or none.
 */
#include "ContentManifest.h"

#include "ContentError.h"
#include "SourceFile.h"

#include <map>
#include <sstream>

namespace {

const std::map<std::string, ContentManifest::Kind> KINDS = {
    {"image", ContentManifest::Kind::Image},
    {"image-data", ContentManifest::Kind::ImageData},
    {"sound", ContentManifest::Kind::Sound},
    {"stream", ContentManifest::Kind::Stream},
    {"font", ContentManifest::Kind::Font},
    {"level", ContentManifest::Kind::Level},
    {"allowances", ContentManifest::Kind::Allowances}};

int32_t number(const std::string& text, const std::string& where) {
    size_t used = 0;
    // Starts out invalid on purpose: for an empty text stol throws and used equals the size 0, so
    // only the -1 gets it rejected.
    long value = -1;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stol stops at the first character it cannot use: "12x" gives 12 with used 2 of 3 and is
    // refused. 65535 is accepted, 65536 is not.
    if (used != text.size() || value < 0 || value > 65535) {
        throw ContentError(where + "'" + text + "' is not a number");
    }
    return int32_t(value);
}

void readRule(const std::string& rule, ContentManifest::Entry& entry, const std::string& where) {
    auto after = [&](const char* prefix) { return rule.substr(std::string(prefix).size()); };
    if (rule.starts_with("frames>=")) {
        entry.minFrames = number(after("frames>="), where);
    } else if (rule.starts_with("frames<=")) {
        entry.maxFrames = number(after("frames<="), where);
    } else if (rule.starts_with("frames=") || rule.starts_with("cells=")) {
        // One number sets both bounds, so "frames=4" accepts exactly 4.
        entry.minFrames = entry.maxFrames = number(rule.substr(rule.find('=') + 1), where);
    } else if (rule.starts_with("same=")) {
        entry.sameFramesAs = after("same=");
    } else if (rule.starts_with("first=")) {
        entry.firstSymbol = number(after("first="), where);
    } else if (rule.starts_with("flags=")) {
        // Without an 'x' a size rule falls through to the unknown-rule error. "64x32" splits at
        // the first 'x' into 64 and 32; in "64x32x1" the height would be "32x1", which number()
        // refuses.
        entry.flags = number(after("flags="), where);
    } else if (rule.starts_with("size=") && rule.find('x') != std::string::npos) {
        const std::string size = after("size=");
        entry.width = number(size.substr(0, size.find('x')), where);
        entry.height = number(size.substr(size.find('x') + 1), where);
    } else {
        throw ContentError(where + "unknown rule '" + rule + "'");
    }
}

} // namespace

ContentManifest ContentManifest::parse(const std::string& text, const std::string& fileName) {
    ContentManifest manifest;
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        const size_t hash = line.find('#');
        // Everything from the first '#' on is dropped, so no field can contain that character.
        std::istringstream fields(hash == std::string::npos ? line : line.substr(0, hash));
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        Entry entry;
        entry.line = lineNumber;
        std::string kind;
        // A line without fields is skipped but still counted, which keeps the line numbers in
        // messages right.
        if (!(fields >> entry.archive)) {
            continue;
        }
        if (!(fields >> entry.file >> kind) || !KINDS.contains(kind)) {
            throw ContentError(
                where +
                "expected ARCHIVE FILE KIND with KIND image, image-data, sound, stream, font, level or "
                "allowances");
        }
        entry.kind = KINDS.at(kind);
        for (std::string rule; fields >> rule;) {
            readRule(rule, entry, where);
        }
        // Searched before the entry is added, or it would find itself. The same file name in two
        // archives is allowed.
        if (manifest.find(entry.archive, entry.file) != nullptr) {
            throw ContentError(where + entry.file + " is listed twice");
        }
        manifest.entries.push_back(entry);
    }
    return manifest;
}

ContentManifest ContentManifest::readFile(const std::string& path) {
    return parse(readSourceFile(path), path);
}

const ContentManifest::Entry* ContentManifest::find(const std::string& archive,
                                                    const std::string& file) const {
    for (const Entry& entry : entries) {
        if (entry.archive == archive && entry.file == file) {
            // Points into the entries vector, so adding entries can invalidate it.
            return &entry;
        }
    }
    return nullptr;
}
