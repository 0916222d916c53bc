#pragma once
#include <span>
#include <string>

// Which archive a file of the load list is read from; each is the main archive's path with a suffix.
enum class LoadArchive { Main, Language, Levels, CodePage };

enum class LoadKind { Texture, Sound, Stream, Image, FontPage };

// Whether a texture's frames are entered by "%s:%d" besides the texture's own name.
enum class SkinNames { Named, Unnamed };

// The anchor a texture's first frame is given after registration; Kept leaves its skin description's.
enum class SkinAnchor { Kept, BottomLeft };

enum class Looping { No, Yes };

// One file the loader creates a resource from, in load order.
struct LoadListEntry {
    // The loader step that loads it; 0 for the two files the application loads before the loader runs.
    int step = 0;
    LoadArchive archive = LoadArchive::Main;
    const char16_t* file = u"";
    const char16_t* name = u"";
    LoadKind kind = LoadKind::Texture;
    // Texture flags; for streams and memory images their constructor flags.
    int flags = 0;
    SkinNames skinNames = SkinNames::Named;
    SkinAnchor anchor = SkinAnchor::Kept;
    int playbacks = 0;
    Looping looping = Looping::No;
    float pitchMin = 0;
    float pitchMax = 0;
    double minInterval = 0;
};

// A bitmap font: its glyph pages are named resName followed by 1, 2, ... and its folder is fontName.
struct LoadListFont {
    int pageStep = 0;
    const char16_t* resName = u"";
    const char16_t* fontName = u"";
};

// Every resource file the game loads at start-up, and its six fonts: the one list that the loader
// works through and that ryxtool prints and checks.
class LoadList {
  public:
    static constexpr int STEP_COUNT = 213;
    // The code page whose font pages every font has (the built-in English one).
    static constexpr const char16_t* FALLBACK_CODE_PAGE = u"1252";

    static std::span<const LoadListEntry> entries();
    static std::span<const LoadListFont> fonts();
    // The entry loaded by the step, or null for a step that loads no listed file.
    static const LoadListEntry* entryOfStep(int step);
    // The archive's file name ("FVL.dat.levels") and its path beside the program.
    static std::u16string archiveFileName(LoadArchive archive, const std::u16string& codePage);
    static std::u16string archivePath(LoadArchive archive, const std::u16string& codePage);
    // A font page: "gfx/font/<code page>/<font>-<n>.tga", or with bExtra "extra-<font>-<n>.tga".
    static std::u16string fontPageFile(const std::u16string& folder, const std::u16string& codePage,
                                       const std::u16string& fontName, int page, bool bExtra);
};
