/*
 * Checks built archives against the manifest and collects what is wrong as text. run() first takes
 * the entries in manifest order, opening archives as they are named, and then looks through the
 * opened archives for files no entry covers. checkEntry() settles whether the file exists before
 * it picks the check for its kind. The checks add to shared lists instead of stopping the run, and
 * the report is printed from these at the end.
 */
#include "ContentCheck.h"

#include "ArchiveReader.h"
#include "ContentError.h"
#include "OggVorbisCodec.h"

#include "render/Texture.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

namespace {

constexpr const char* PRELOAD_SUFFIX = ".ini.preload";
constexpr const char* INI_SUFFIX = ".ini";
// Measured by every font: letters it must hold.
constexpr const char16_t* FONT_SAMPLE_TEXT = u"Santa";
// The symbols of an 8-bit code page.
constexpr size_t FONT_PAGE_SYMBOLS = 256;

std::string pageName(const std::string& font, int page) {
    return font + "-" + std::to_string(page) + ".tga";
}

} // namespace

// The manifest is held by reference and must outlive this object.
ContentCheck::ContentCheck(const ContentManifest& manifest, std::string programFolder)
    : manifest(manifest), folder(std::move(programFolder)) {}

// Defined here because the header only declares ArchiveReader, and destroying the unique_ptrs in
// the map needs the full type.
ContentCheck::~ContentCheck() = default;

const ArchiveReader* ContentCheck::archive(const std::string& name) {
    if (!archives.contains(name)) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        // A missing archive is stored as null, so its absence is remembered and the disk is not
        // asked again for each of its entries. Returned pointers stay valid while this object
        // lives, since the map owns the readers.
        archives[name] = std::filesystem::exists(path) ? std::make_unique<ArchiveReader>(path) : nullptr;
    }
    return archives[name].get();
}

void ContentCheck::problem(const ContentManifest::Entry& entry, const std::string& text) {
    problems.push_back(entry.archive + ": " + entry.file + ": " + text);
}

bool ContentCheck::run(bool bAllowMissingImages) {
    for (const ContentManifest::Entry& entry : manifest.entries) {
        checkEntry(entry, bAllowMissingImages);
    }
    // Only archives named by some entry are in the map, so this must follow the entry loop.
    for (const auto& [name, reader] : archives) {
        if (reader != nullptr) {
            checkUnlisted(*reader);
        }
    }
    for (const std::string& missing : missingImages) {
        std::printf("not drawn yet: %s\n", missing.c_str());
    }
    for (const std::string& text : problems) {
        std::printf("PROBLEM: %s\n", text.c_str());
    }
    std::printf("%zu files listed, %zu images not drawn yet, %zu problems.\n", manifest.entries.size(),
                missingImages.size(), problems.size());
    // Images not drawn yet are reported but do not make the run fail.
    return problems.empty();
}

void ContentCheck::checkEntry(const ContentManifest::Entry& entry, bool bAllowMissingImages) {
    const ArchiveReader* reader = archive(entry.archive);
    if (reader == nullptr) {
        problem(entry, "the archive is missing");
        return;
    }
    // A font is listed by its base name and packed as numbered pages, so its first page stands for
    // it: "name" is looked up as "name-1.tga".
    const std::string firstFile =
        entry.kind == ContentManifest::Kind::Font ? pageName(entry.file, 1) : entry.file;
    if (!reader->contains(firstFile)) {
        const bool bImage =
            entry.kind == ContentManifest::Kind::Image || entry.kind == ContentManifest::Kind::ImageData;
        // The allowance covers images only; a missing sound, font, level or allowances file is a
        // problem either way.
        if (bImage && bAllowMissingImages) {
            missingImages.push_back(entry.archive + ": " + entry.file);
        } else {
            problem(entry, "missing");
        }
        return;
    }
    try {
        switch (entry.kind) {
        case ContentManifest::Kind::Image:
        case ContentManifest::Kind::ImageData:
            checkImage(entry, *reader);
            break;
        case ContentManifest::Kind::Sound:
        case ContentManifest::Kind::Stream:
            checkSound(entry, *reader);
            break;
        case ContentManifest::Kind::Font:
            checkFont(entry, *reader);
            break;
        case ContentManifest::Kind::Level:
            // Its content is the level checks' (ryxtool validate).
            break;
        case ContentManifest::Kind::Allowances:
            checkAllowances(entry, *reader);
            break;
        }
    } catch (const ContentError& error) {
        problem(entry, error.what());
    }
}

// The warnings a level's checks accept: lines "CODE" or "CODE@UID".
void ContentCheck::checkAllowances(const ContentManifest::Entry& entry, const ArchiveReader& archive) {
    const std::vector<uint8_t> bytes = archive.read(entry.file);
    static const std::regex allowance("[a-z0-9-]+(@[0-9]+)?");
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);) {
        // The whole line must match, so "code@12" passes while "code@", an upper-case code, a
        // trailing space or an empty line is reported.
        if (!std::regex_match(line, allowance)) {
            problem(entry, "'" + line + "' is not CODE or CODE@UID");
        }
    }
}

void ContentCheck::checkSize(const ContentManifest::Entry& entry, const std::string& file, int32_t flags,
                             int32_t width, int32_t height) {
    // With flags 2 the limit is 256, so a 300 x 100 image is reported. Font pages have flags 14 =
    // 8 + 4 + 2, which selects 512. Without flag 2 no size is reported.
    const int32_t limit = (flags & FLAG_WIDE) != 0 ? TEXTURE_LIMIT_WIDE : TEXTURE_LIMIT;
    if ((flags & FLAG_HALVE) != 0 && (width > limit || height > limit)) {
        problem(entry, file + " is " + std::to_string(width) + " x " + std::to_string(height) +
                           ": loaded with flags " + std::to_string(flags) + " it would be halved (limit " +
                           std::to_string(limit) + ")");
    }
}

void ContentCheck::checkImage(const ContentManifest::Entry& entry, const ArchiveReader& reader) {
    const Bitmap image = reader.image(entry.file);
    // Image data is held to its size alone; frames, skin information and texture limits do not
    // apply to it.
    if (entry.kind == ContentManifest::Kind::ImageData) {
        if (image.width != entry.width || image.height != entry.height) {
            problem(entry, "is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                               ", must be " + std::to_string(entry.width) + " x " +
                               std::to_string(entry.height));
        }
        return;
    }
    // Tested before skins() reads the block, so that its absence is reported as a problem of this
    // entry.
    if (!reader.contains(entry.file + PRELOAD_SUFFIX)) {
        problem(entry, "has no skin information (" + entry.file + PRELOAD_SUFFIX + ")");
        return;
    }
    const SkinInfo skins = reader.skins(entry.file);
    if (skins.width != image.width || skins.height != image.height) {
        problem(entry, "its skin information is for another size");
    }
    const int32_t count = int32_t(skins.records.size());
    // Recorded even when the count breaks the bounds below, so later entries can still be compared
    // with it. The archive is part of the key because two archives may hold files of the same
    // name.
    frameCounts[entry.archive + "/" + entry.file] = count;
    if (count < entry.minFrames || count > entry.maxFrames) {
        problem(entry,
                "has " + std::to_string(count) + " frames, the game needs " +
                    (entry.minFrames == entry.maxFrames ? std::to_string(entry.minFrames)
                                                        : "at least " + std::to_string(entry.minFrames)) +
                    (entry.maxFrames != INT32_MAX && entry.minFrames != entry.maxFrames
                         ? " and at most " + std::to_string(entry.maxFrames)
                         : ""));
    }
    if (!entry.sameFramesAs.empty()) {
        const auto other = frameCounts.find(entry.archive + "/" + entry.sameFramesAs);
        // Counts are known only for images already checked, so the entry named by "same=" must
        // stand earlier in the manifest for the comparison to happen.
        if (other != frameCounts.end() && other->second != count) {
            problem(entry, "has " + std::to_string(count) + " frames, " + entry.sameFramesAs + " has " +
                               std::to_string(other->second));
        }
    }
    for (size_t i = 0; i < skins.records.size(); ++i) {
        const SkinRecord& f = skins.records[i];
        // A frame may touch the border: in an image 256 wide, left 200 with width 56 fits and
        // width 57 does not.
        if (f.width <= 0 || f.height <= 0 || f.left < 0 || f.top < 0 || f.left + f.width > image.width ||
            f.top + f.height > image.height) {
            problem(entry, "frame " + std::to_string(i) + " leaves the image");
        }
    }
    checkSize(entry, entry.file, entry.flags, image.width, image.height);
}

void ContentCheck::checkSound(const ContentManifest::Entry& entry, const ArchiveReader& reader) {
    const std::vector<uint8_t> bytes = reader.read(entry.file);
    const PcmAudio audio = OggVorbisCodec::decode(bytes.data(), bytes.size(), entry.file);
    if (audio.frames() == 0) {
        problem(entry, "holds no samples");
    }
}

void ContentCheck::checkFont(const ContentManifest::Entry& entry, const ArchiveReader& reader) {
    // Loaded as the game loads it: the pages in order, the first from the font's first symbol.
    std::vector<std::unique_ptr<Texture>> pages;
    FontQuad font;
    font.fontName = utf8ToWide(entry.file);
    size_t cells = 0;
    // Pages are numbered from 1 without gaps; the first missing number ends the font.
    for (int page = 1; reader.contains(pageName(entry.file, page)); ++page) {
        const std::string file = pageName(entry.file, page);
        const Bitmap image = reader.image(file);
        checkSize(entry, file, FONT_PAGE_FLAGS, image.width, image.height);
        for (const SkinRecord& cell : reader.skins(file).records) {
            // Checked before the page is made into a texture, and a failure ends the font's check,
            // so nothing is measured with cells that reach outside their page.
            if (cell.left + cell.width > image.width || cell.top + cell.height > image.height) {
                problem(entry, file + ": a cell leaves the page");
                return;
            }
        }
        // The vector owns the textures while the font uses raw pointers to them. Growing it moves
        // the unique_ptrs, not the textures, so those pointers stay valid.
        pages.push_back(std::make_unique<Texture>(FONT_PAGE_FLAGS, utf8ToWide(file)));
        cells += pages.back()->skins.size();
        // Cells take consecutive symbols from firstSymbol on, over all pages: from 32, 224 cells
        // end exactly at 256 and one more is too many.
        if (size_t(entry.firstSymbol) + cells > FONT_PAGE_SYMBOLS) {
            problem(entry, "has more glyph cells than the code page has symbols");
            return;
        }
        font.addSourceTexture(pages.back().get(),
                              page == 1 ? uint16_t(entry.firstSymbol) : FontQuad::CONTINUE_SYMBOLS, false);
    }
    // The manifest's "cells=" rule sets both frame bounds to one number, so either could be
    // compared here.
    if (cells != size_t(entry.minFrames)) {
        problem(entry, "has " + std::to_string(cells) + " glyph cells, the game needs " +
                           std::to_string(entry.minFrames));
    }
    font.createFontCache();
    int width = 0;
    int height = 0;
    font.measureRaw(width, height, false, nullptr, 0, FONT_SAMPLE_TEXT);
    if (font.fontBaselineRaw <= 0 || font.fontBaselineRaw > font.fontHeightRaw) {
        problem(entry, "has no usable 'A' cell to take its baseline from");
    }
    // The sample is a single line, so its height must equal the font's line height.
    if (width <= 0 || height != font.fontHeightRaw) {
        problem(entry, "does not measure a text");
    }
    std::printf("%s: %zu cells, line height %d, baseline %d, \"%s\" %d pixels wide\n", entry.file.c_str(),
                cells, font.fontHeightRaw, font.fontBaselineRaw, wideToUtf8(FONT_SAMPLE_TEXT).c_str(), width);
}

void ContentCheck::checkUnlisted(const ArchiveReader& reader) {
    const std::string archiveName = std::filesystem::path(reader.path()).filename().string();
    for (const std::string& name : reader.names()) {
        // Skin information belongs to an image and has no manifest entry of its own.
        if (name.ends_with(PRELOAD_SUFFIX) || name.ends_with(INI_SUFFIX)) {
            continue;
        }
        bool bListed = manifest.find(archiveName, name) != nullptr;
        for (const ContentManifest::Entry& entry : manifest.entries) {
            // The manifest names a font without its page numbers, so find() misses the pages; they
            // are matched by the font's name, a hyphen and the ending.
            bListed |= entry.kind == ContentManifest::Kind::Font && entry.archive == archiveName &&
                       name.starts_with(entry.file + "-") && name.ends_with(".tga");
        }
        if (!bListed) {
            problems.push_back(archiveName + ": " + name + ": packed, but the game does not load it");
        }
    }
}
