#include "support/LoaderFixture.h"

#include "FontBuilder.h"
#include "FontRecipe.h"
#include "FrameList.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "io/WadWriter.h"
#include "level/GameController.h"
#include "render/SkinInfoFile.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int LOADER_IMAGE_SIZE = 16;
constexpr int LOADER_VIEW_WIDTH = 800;
constexpr int LOADER_VIEW_HEIGHT = 480;
constexpr int JPEG_QUALITY = 90;
constexpr uint32_t CLEAR = 0x00FFFFFFu;
constexpr uint32_t OGG_RATE = 22050;
constexpr uint32_t OGG_FRAMES = 1100;

// Images with more than one frame: two frames side by side, each half the image.
bool hasTwoFrames(const std::u16string& name) {
    return name == u"gui-game-progressBar" || name == u"mousePointer" || name == u"gui-game-editbox" ||
           name == u"gui-game-button";
}

// The GUI items' skins: disabled, normal and focused frames side by side.
bool hasThreeFrames(const std::u16string& name) {
    return name == u"gui-invisible" || name == u"gui-minimal-generic";
}

// Clear where the game's art is mostly see-through: the flakes, the pointer, the fader's hole.
bool isClear(const std::u16string& name) {
    return name == u"snowFlake" || name == u"mousePointer" || name == u"radialFader";
}

// The title pictures cover the whole view, so screenshots can tell them apart anywhere.
// The levels' map pictures ("minimap00" to "minimap09") have the size of the explored-area grid.
bool isLevelMap(const std::u16string& name) {
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    return name.size() == 9 && name.starts_with(u"minimap") && isDigit(name[7]) && isDigit(name[8]);
}

int imageWidth(const std::u16string& name) {
    return name.starts_with(u"intro") ? LOADER_VIEW_WIDTH
           : isLevelMap(name)         ? GameController::MINIMAP_WIDTH
                                      : LOADER_IMAGE_SIZE;
}
int imageHeight(const std::u16string& name) {
    return name.starts_with(u"intro") ? LOADER_VIEW_HEIGHT
           : isLevelMap(name)         ? GameController::MINIMAP_HEIGHT
                                      : LOADER_IMAGE_SIZE;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The frames of the game's own sheet for the image, when its artist lists them; else none.
std::optional<FrameList> contentFrames(const std::string& archive, const std::u16string& file) {
    const std::filesystem::path list =
        std::filesystem::path(FROSTVALE_CONTENT_ART_DIR) / archive / (wideToUtf8(file) + ".frames");
    if (!std::filesystem::exists(list)) {
        return std::nullopt;
    }
    return FrameList::readFile(list.string());
}

// The image file, its frames' ini and its compiled skin information, which the archives carry. An image
// whose sheet lists its frames gets those frames (so the game's classes find every frame they name), in
// an image just large enough for them.
void writeImage(const std::filesystem::path& path, const std::u16string& name,
                const std::optional<FrameList>& frames) {
    std::filesystem::create_directories(path.parent_path());
    int width = imageWidth(name);
    int height = imageHeight(name);
    if (frames) {
        for (const SkinRecord& frame : frames->frames) {
            width = std::max(width, frame.left + frame.width);
            height = std::max(height, frame.top + frame.height);
        }
    }
    MemoryImageFile image(width, height);
    const uint32_t colour = isClear(name) ? CLEAR : LoaderFixture::colourOf(name);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixel(x, y) = colour;
        }
    }
    const std::u16string widePath = utf8ToWide(path.string());
    if (path.extension() == ".jpg") {
        image.saveJPG(JPEG_QUALITY, widePath);
    } else {
        image.saveTGA(widePath);
    }
    if (frames) {
        std::ofstream(path.string() + ".ini") << frames->toIni();
    } else if (hasTwoFrames(name)) {
        std::ofstream(path.string() + ".ini") << "[Skin 0]\nleft=0\ntop=0\nwidth=8\nheight=16\n"
                                              << "[Skin 1]\nleft=8\ntop=0\nwidth=8\nheight=16\n";
    }
    if (hasThreeFrames(name)) {
        std::ofstream(path.string() + ".ini") << "[Skin 0]\nleft=0\ntop=0\nwidth=5\nheight=16\n"
                                              << "[Skin 1]\nleft=5\ntop=0\nwidth=5\nheight=16\n"
                                              << "[Skin 2]\nleft=10\ntop=0\nwidth=6\nheight=16\n";
    }
    SkinInfoFile::writePreload(widePath, SkinInfoFile::build(widePath));
}

void writeSilentOgg(const std::filesystem::path& path) {
    writeBytes(path, audiotest::encodeOgg(std::vector<int16_t>(OGG_FRAMES, 0), 1, OGG_RATE));
}

// Glyph pages drawn from the game's own font recipe, with their skin information.
void writeFontPages(const std::string& fontName, const std::vector<std::filesystem::path>& pages) {
    std::vector<std::string> images;
    for (const std::filesystem::path& page : pages) {
        std::filesystem::create_directories(page.parent_path());
        images.push_back(page.string());
    }
    FontBuilder(FontRecipe::readFile(std::string(FROSTVALE_CONTENT_FONTS_DIR) + "/" + fontName + ".font"))
        .writePages(images);
    for (const std::string& image : images) {
        SkinInfoFile::writePreload(utf8ToWide(image), SkinInfoFile::build(utf8ToWide(image)));
    }
}

bool isSymbolFont(const LoadListEntry& entry) {
    return std::u16string(entry.file).starts_with(u"gfx/font/");
}

std::string archiveFileName(LoadArchive archive) {
    return wideToUtf8(LoadList::archiveFileName(archive, LoadList::FALLBACK_CODE_PAGE));
}

void writeEntry(const std::filesystem::path& loose, const LoadListEntry& entry) {
    const std::filesystem::path path = loose / wideToUtf8(entry.file);
    if (isSymbolFont(entry)) {
        writeFontPages(path.stem().string(), {path});
    } else if (entry.kind == LoadKind::Sound || entry.kind == LoadKind::Stream) {
        writeSilentOgg(path);
    } else {
        writeImage(path, entry.name, contentFrames(archiveFileName(entry.archive), entry.file));
    }
}

// Packs every loose file of the archive's folder under its relative name, leaving one out.
void pack(const std::filesystem::path& looseFolder, const std::filesystem::path& archive,
          const std::u16string& leftOut) {
    WadWriter writer(utf8ToWide(archive.string()), false);
    for (const auto& file : std::filesystem::recursive_directory_iterator(looseFolder)) {
        if (!file.is_regular_file()) {
            continue;
        }
        const std::u16string name = utf8ToWide(file.path().lexically_relative(looseFolder).generic_string());
        if (name != leftOut) {
            writer.addFile(name, fileBytes(file.path()));
        }
    }
    std::filesystem::create_directories(archive.parent_path());
    writer.write(utf8ToWide(archive.string()));
}

} // namespace

uint32_t LoaderFixture::colourOf(const std::u16string& name) {
    if (name == u"intro") {
        return SHARP_PICTURE_COLOUR;
    }
    if (name == u"intro-blurred") {
        return BLURRED_PICTURE_COLOUR;
    }
    uint32_t hash = 0;
    for (char16_t c : name) {
        hash = hash * 33 + c;
    }
    return 0xFF000000u | (hash & 0x00FFFFFFu);
}

void LoaderFixture::writeLoose(const std::string& folder, bool bOneTree) {
    // An engine of its own unless one is running; the images' skin information is built from loose files.
    std::optional<HeadlessRyx> engine;
    if (!ryx) {
        engine.emplace();
    }
    FileManager& files = *ryx->pFileManager;
    const bool bUseWad = std::exchange(files.bUseWad, false);
    const bool bDiskOnly = std::exchange(files.bDiskOnly, true);
    const auto treeOf = [&](LoadArchive archive) {
        return bOneTree ? std::filesystem::path(folder)
                        : std::filesystem::path(folder) / archiveFileName(archive);
    };
    for (const LoadListEntry& entry : LoadList::entries()) {
        writeEntry(treeOf(entry.archive), entry);
    }
    for (const LoadListFont& font : LoadList::fonts()) {
        const std::u16string page =
            LoadList::fontPageFile(u"", LoadList::FALLBACK_CODE_PAGE, font.fontName, 1, false);
        writeFontPages(wideToUtf8(font.fontName), {treeOf(LoadArchive::CodePage) / wideToUtf8(page)});
    }
    files.bUseWad = bUseWad;
    files.bDiskOnly = bDiskOnly;
}

void LoaderFixture::write(const std::string& targetFolder, const std::u16string& leftOut) {
    TemporaryFolder loose;
    writeLoose(loose.path, false);
    // A code page without font pages of its own, for the fall-back to 1252.
    WadWriter(utf8ToWide(targetFolder + "/FVL.dat.1250"), false)
        .write(utf8ToWide(targetFolder + "/FVL.dat.1250"));
    for (LoadArchive archive :
         {LoadArchive::Main, LoadArchive::Language, LoadArchive::Levels, LoadArchive::CodePage}) {
        const std::filesystem::path looseFolder =
            std::filesystem::path(loose.path) / archiveFileName(archive);
        std::filesystem::create_directories(looseFolder);
        pack(looseFolder, std::filesystem::path(targetFolder) / archiveFileName(archive), leftOut);
    }
}

const std::string& LoaderFixture::folder() {
    static TemporaryFolder made;
    static const std::string path = [] {
        write(made.path);
        return made.path + "/";
    }();
    return path;
}

std::string LoaderFixture::archive(LoadArchive archive) {
    return folder() + archiveFileName(archive);
}
