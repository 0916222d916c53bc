/*
 * Creates the game's start-up resources in numbered steps, so that a progress bar can be drawn
 * between slices of work. Each tick runs steps until its time is used up; a step number is
 * resolved against the load list, then the font ranges, then a switch of special actions. The
 * steps share the file manager's selected archive, so whatever switches it must return to the main
 * one before later steps read from there. Order counts: the language is set before font pages are
 * picked by its code page, and pages are registered before the fonts use them.
 */
#include "app/Loader.h"

#include "app/Colours.h"
#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/LoadList.h"
#include "app/PhysicalTime.h"
#include "app/TextureFrame.h"
#include "audio/RyxAudio.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "io/MemoryFile.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "menus/ContextLanguageSelect.h"
#include "menus/LoaderProgressItem.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "text/FontQuad.h"

#include <array>

namespace {

constexpr int BACKGROUND_FRAME = 0;
constexpr int BAR_FRAME = 1;
constexpr int BOTTOM_LEFT = 1;
constexpr int FONT_PAGE_FLAGS =
    Texture::FLAG_HALVE_TO_FIT | Texture::FLAG_ALLOW_512 | Texture::FLAG_KEEP_SOURCE;
constexpr int EXTRA_PAGE_FLAGS = Texture::FLAG_HALVE_TO_FIT | Texture::FLAG_KEEP_SOURCE;
constexpr int LEVEL_COUNT = 10;
constexpr int DETECT_LANGUAGE = -2;

// The steps that do more than load a file of the load list.
enum Step {
    STEP_APPLY_SETTINGS = 3,
    STEP_START_MUSIC = 4,
    STEP_LANGUAGE_FLAGS = 13,
    // The selection lasts until step 58, so whatever loads in steps 46 to 57 is read from the
    // levels archive.
    STEP_SELECT_LEVELS_ARCHIVE = 45,
    STEP_SELECT_MAIN_ARCHIVE = 58,
    STEP_LEVEL_FILES = 196,
    STEP_SETTLE_LANGUAGE = 197,
    STEP_SET_LANGUAGE = 198,
    // Steps 201 to 206 load one font's pages each; steps 207 to 212 then build the fonts, step 209
    // for example the one at index 2, fontSmallOutline.
    STEP_FIRST_FONT_PAGES = 201,
    STEP_FIRST_FONT = 207,
    STEP_LAST_FONT = 212,
    STEP_FINISH = 213,
};

// How each of the six fonts is set up; the glyph pages of all but the tiny font are named after resName.
struct FontSetup {
    const char16_t* name;
    FontQuad* Global::*member;
    const char16_t* pagesName;
    int32_t spaceWidth;
    int32_t letterSpacing;
    int32_t accentOffsetOther;
    int32_t accentOffsetLowerCase;
    bool bWhiteCache;
    bool bUseCache;
    bool bCompositeChars;
    bool bPixelSnap;
};

constexpr std::array<FontSetup, 6> FONT_SETUPS = {{
    {u"fontTiny", &Global::fontTiny, nullptr, 3, 1, 0, 0, true, true, false, true},
    {u"fontSmall", &Global::fontSmall, u"fontSmallTex", 3, 0, 2, 5, true, true, false, true},
    {u"fontSmallOutline", &Global::fontSmallOutline, u"fontSmallOutlineTex", 3, -1, 2, 5, false, true, false,
     true},
    {u"fontMedium", &Global::fontMedium, u"fontMediumTex", 6, 0, 6, 10, true, true, true, false},
    {u"fontMediumOutline", &Global::fontMediumOutline, u"fontMediumOutlineTex", 6, -1, 6, 10, false, true,
     true, false},
    {u"fontLarge", &Global::fontLarge, u"fontLargeTex", 16, -4, 8, 14, false, false, true, false},
}};

// The tiny font's three glyph sources: start symbol and whether glyphs map to code points directly.
struct TinyFontSource {
    const char16_t* texture;
    uint16_t startSymbol;
    bool bDirect;
};

constexpr std::array<TinyFontSource, 3> TINY_FONT_SOURCES = {{
    {u"fontTinyTex1", 33, false},
    {u"fontTinyGUIsymbolsTex", 0, true},
    {u"fontTinyEditorSymbolsTex", 128, true},
}};

FileManager& files() {
    return *ryx->pFileManager;
}

void useArchive(LoadArchive archive, const std::u16string& codePage = {}) {
    files().useWad(LoadList::archivePath(archive, codePage));
}

// The texts of all languages lie in one flat array, a row of NUM_STRING_IDS per language: row 2,
// id 5 is element 2 * NUM_STRING_IDS + 5. This reads a language's text without making it current;
// both arguments must be in range.
const char16_t* rowText(int row, int id) {
    return gameLanguage()
        .strings[static_cast<size_t>(row) * Language::NUM_STRING_IDS + static_cast<size_t>(id)];
}

std::u16string currentCodePage() {
    return gameLanguage().getText(StringId::LANGUAGECODEPAGE);
}

} // namespace

void registerResource(const std::u16string& name, RyxBase* resource) {
    global->resourceHolder->addChild(resource);
    ryx->pResourceManager->addResource(resource, name);
}

void registerTexture(const std::u16string& name, Texture* texture) {
    registerResource(name, texture);
    for (size_t i = 0; i < texture->skins.size(); ++i) {
        // The frames only get names here and are not attached to the resource holder as the
        // texture is. A texture x with two frames answers to x, x:0 and x:1.
        ryx->pResourceManager->addResource(texture->skins[i],
                                           formatString(u"%s:%d", name, static_cast<int>(i)));
    }
}

Loader::Loader() {
    RYX_LOG(u"Loading resources...");
    bDeleteWhenFinished = true;
    bEscapeFinishes = false;
    bShowPointer = false;
    bHideFrameRate = true;
    clearColour = COLOUR_OPAQUE_BLACK;
    progressBar =
        new LoaderProgressItem(FIND_RESOURCE(Texture, u"gui-game-progressBar"), BACKGROUND_FRAME, BAR_FRAME);
    progressBar->bHidden = ryx->bEnableDelayedLoad;
    addChild(progressBar);
    stepCount = loadStuff(true);
}

// The time is checked only between steps, so a slow step can overrun the slice of 0.25 seconds.
// After step 71 of 213 the bar stands at a third.
void Loader::tickContents(double time, double dt) {
    Context::tickContents(time, dt);
    const double deadline = physicalTime() + SLICE_SECONDS;
    while (deadline > physicalTime()) {
        const int step = loadStuff(false);
        progressBar->setProgress(static_cast<float>(step) / static_cast<float>(stepCount));
        // bYield starts out true, so the first tick runs step 1 alone; applySettings sets it to
        // end its tick after step 3.
        if (bYield) {
            bYield = false;
            return;
        }
        // A step has put another screen on top, such as the language selection. Loading pauses,
        // and bYield limits the next tick to a single step.
        if (global->contextManager->topScreen() != this) {
            bYield = true;
            return;
        }
    }
}

// The counter goes up before the step runs, so numbering begins at 1 and no step is run twice.
// Once it has reached 213, further calls do nothing and return 213 again.
int Loader::loadStuff(bool countOnly) {
    if (countOnly || currentStep >= LoadList::STEP_COUNT) {
        return LoadList::STEP_COUNT;
    }
    ++currentStep;
    runStep(currentStep);
    return currentStep;
}

void Loader::runStep(int step) {
    // The flags have an entry in the load list too, so this test must come before the lookup
    // below, which would read them from whichever archive is selected.
    if (step == STEP_LANGUAGE_FLAGS) {
        loadLanguageFlags(*LoadList::entryOfStep(step));
        return;
    }
    if (const LoadListEntry* entry = LoadList::entryOfStep(step)) {
        loadListEntry(*entry);
        return;
    }
    if (step >= STEP_FIRST_FONT_PAGES && step < STEP_FIRST_FONT) {
        const LoadListFont& font = LoadList::fonts()[static_cast<size_t>(step - STEP_FIRST_FONT_PAGES)];
        fontRes(false, font.resName, u"", font.fontName, u"");
        return;
    }
    if (step >= STEP_FIRST_FONT && step <= STEP_LAST_FONT) {
        createFont(step - STEP_FIRST_FONT);
        return;
    }
    switch (step) {
    case STEP_APPLY_SETTINGS:
        applySettings();
        break;
    case STEP_START_MUSIC:
        ryx->pRyxAudio->setMusic(FIND_RESOURCE(SoundStream, u"musicMenu"));
        break;
    case STEP_SELECT_LEVELS_ARCHIVE:
        useArchive(LoadArchive::Levels);
        break;
    case STEP_SELECT_MAIN_ARCHIVE:
        useArchive(LoadArchive::Main);
        break;
    case STEP_LEVEL_FILES:
        recordLevelFiles();
        break;
    case STEP_SETTLE_LANGUAGE:
        settleLanguage();
        break;
    case STEP_SET_LANGUAGE:
        // Must come after settleLanguage has fixed defaultLanguage and before step 201, where the
        // current language decides the code page of the fonts.
        gameLanguage().setLanguage(ryx->defaultLanguage);
        break;
    case STEP_FINISH:
        finish();
        break;
    default:
        break;
    }
}

void Loader::loadListEntry(const LoadListEntry& entry) {
    switch (entry.kind) {
    case LoadKind::Texture: {
        auto* texture = new Texture(entry.flags, entry.file);
        if (entry.skinNames == SkinNames::Named) {
            registerTexture(entry.name, texture);
        } else {
            registerResource(entry.name, texture);
        }
        if (entry.anchor == SkinAnchor::BottomLeft) {
            textureFrame(*texture, 0)->setAnchor(BOTTOM_LEFT);
        }
        break;
    }
    case LoadKind::Sound: {
        auto* sound =
            new Sound(entry.looping == Looping::Yes ? Sound::FLAG_LOOP : 0, entry.playbacks, entry.file);
        sound->minPitch = entry.pitchMin;
        sound->maxPitch = entry.pitchMax;
        sound->minInterval = entry.minInterval;
        registerResource(entry.name, sound);
        break;
    }
    case LoadKind::Stream:
        registerResource(entry.name, new SoundStream(entry.flags, entry.file));
        break;
    case LoadKind::Image:
        registerResource(entry.name, new MemoryImageFile(entry.flags, entry.file));
        break;
    case LoadKind::FontPage:
        registerResource(entry.name, new Texture(entry.flags, entry.file));
        break;
    }
}

// The configuration takes over the graphics' present full-screen state before it is applied, so
// that applying it does not act on an older value.
void Loader::applySettings() {
    global->configuration.bFullScreen = ryx->pRyxGraphics->bFullScreen;
    global->applyConfiguration(-1, -1);
    bYield = true;
}

void Loader::loadLanguageFlags(const LoadListEntry& entry) {
    useArchive(LoadArchive::Language);
    loadListEntry(entry);
    useArchive(LoadArchive::Main);
}

// Only while archives are built: reading each level records it into the levels archive.
void Loader::recordLevelFiles() {
    if (!files().bCreateWads) {
        return;
    }
    useArchive(LoadArchive::Levels);
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        MemoryFile level(0, formatString(u"./levels/a%d.lev", n));
    }
    useArchive(LoadArchive::Main);
}

// Decides ryx->defaultLanguage. A singleLanguage of 0 or more wins outright; otherwise -2 is
// replaced by the detected language, another negative value such as -1 pushes the selection
// screen, and 0 or more is kept.
void Loader::settleLanguage() {
    if (ryx->singleLanguage >= 0) {
        ryx->defaultLanguage = ryx->singleLanguage;
        RYX_LOG_AS(u"Loader::loadStuff", u"Single language mode (%d).", ryx->defaultLanguage);
        return;
    }
    RYX_LOG_AS(u"Loader::loadStuff", u"Multilanguage mode (%d).", ryx->defaultLanguage);
    if (!files().bCreateWads) {
        checkLanguageArchives();
    }
    if (ryx->defaultLanguage == DETECT_LANGUAGE) {
        ryx->defaultLanguage = ContextLanguageSelect::autodetectLanguage();
    } else if (ryx->defaultLanguage < 0) {
        global->contextManager->pushContext(new ContextLanguageSelect);
    }
}

void Loader::checkLanguageArchives() {
    Texture* flags = FIND_RESOURCE(Texture, u"languageFlags");
    for (int row = 0; row < Language::NUM_LANGUAGES; ++row) {
        if (!Language::isLanguageEnabled(row)) {
            continue;
        }
        FileManager::verifyFileDisk(
            LoadList::archivePath(LoadArchive::CodePage, rowText(row, StringId::LANGUAGECODEPAGE)) +
            (ryx->hq2x == 2 ? u".hq2x" : u""));
        const std::u16string isoCode = rowText(row, Language::LANGUAGEISOCODE);
        // The flag index must be below the frame count; a negative index becomes a huge size_t and
        // fails the check too.
        RYX_ASSERT_AS(u"Loader::loadStuff",
                      flags->skins.size() >
                          static_cast<size_t>(ContextLanguageSelect::isoCode2skinIndex(isoCode)));
    }
}

// Tries the given code page, or the current language's if it is empty, and falls back to 1252 when
// that gives no first page. Only a failure there is an error.
void Loader::fontRes(bool touchOnly, const std::u16string& resName, const std::u16string& folder,
                     const std::u16string& fontName, const std::u16string& codePage) {
    std::u16string pageCode = codePage;
    if (pageCode.empty()) {
        if (files().bCreateWads) {
            // Also records the pages of language row 0 while archives are built. This inner call
            // names its code page, so it does not enter the branch again.
            fontRes(true, resName, folder, fontName, rowText(0, StringId::LANGUAGECODEPAGE));
        }
        pageCode = currentCodePage();
    }
    useArchive(LoadArchive::CodePage, pageCode);
    loadFontPages(touchOnly, resName, folder, fontName, pageCode, false);
    loadFontPages(touchOnly, resName, folder, fontName, pageCode, true);
    loadCodePointTable(touchOnly, folder, pageCode);
    useArchive(LoadArchive::Main);
    // Page numbers start at 1, so the first page stands for the whole font: fontSmallTex counts as
    // loaded once fontSmallTex1 exists. Extra pages, named fontSmallTexExtra1 and so on, do not
    // count.
    if (touchOnly || ryx->pResourceManager->find(false, resName + u"1")) {
        return;
    }
    // The inner call gets 1252 itself and so cannot fall back a second time.
    if (pageCode != LoadList::FALLBACK_CODE_PAGE) {
        fontRes(false, resName, folder, fontName, LoadList::FALLBACK_CODE_PAGE);
        return;
    }
    RYX_ERROR_AS(u"Loader::fontRes", u"Could not find any 8-bit glyphs for font '%s'", fontName);
}

void Loader::loadFontPages(bool touchOnly, const std::u16string& resName, const std::u16string& folder,
                           const std::u16string& fontName, const std::u16string& codePage, bool bExtra) {
    const int flags = bExtra ? EXTRA_PAGE_FLAGS : FONT_PAGE_FLAGS;
    // Ends at the first missing number, so pages must be numbered without gaps: with 1, 2 and 4
    // present only 1 and 2 are loaded.
    for (int page = 1;; ++page) {
        const std::u16string file = LoadList::fontPageFile(folder, codePage, fontName, page, bExtra);
        if (!files().exists(file)) {
            return;
        }
        if (touchOnly) {
            Texture touched(0, file);
        } else {
            registerResource(formatString(bExtra ? u"%sExtra%d" : u"%s%d", resName, page),
                             new Texture(flags, file));
        }
    }
}

void Loader::loadCodePointTable(bool touchOnly, const std::u16string& folder,
                                const std::u16string& codePage) {
    const std::u16string name = codePage + u".codepointLUT";
    const std::u16string file =
        formatString(u"%sgfx/font/%s/%s.codepointLUT.bin", folder, codePage, codePage);
    // The table belongs to the code page, not to a font, so the first font to load it registers it
    // for the others, and a missing file is simply passed over.
    if (ryx->pResourceManager->find(false, name) || !files().exists(file)) {
        return;
    }
    if (touchOnly) {
        MemoryFile touched(0, file);
    } else {
        registerResource(name, new MemoryFile(0, file));
    }
}

// Works in a fixed order: settings, glyph textures, composite characters, pixel snapping and last
// the cache, so the cache is created for a fully set-up font.
void Loader::createFont(int index) {
    const FontSetup& setup = FONT_SETUPS[static_cast<size_t>(index)];
    auto* font = new FontQuad;
    global->*setup.member = font;
    font->missingGlyphWidth = setup.spaceWidth;
    font->letterSpacing = setup.letterSpacing;
    font->fontUppercaseLineRaw = setup.accentOffsetOther;
    font->fontLowercaseLineRaw = setup.accentOffsetLowerCase;
    font->bWhiteCacheBackground = setup.bWhiteCache;
    font->bUseFontCache = setup.bUseCache;
    if (setup.pagesName) {
        font->loadTextures(setup.pagesName);
    } else {
        for (const TinyFontSource& source : TINY_FONT_SOURCES) {
            font->addSourceTexture(FIND_RESOURCE(Texture, source.texture), source.startSymbol,
                                   source.bDirect);
        }
    }
    if (setup.bCompositeChars) {
        font->createCompositeChars();
    }
    if (setup.bPixelSnap) {
        font->enablePixelSnap();
    }
    font->createFontCache();
    registerResource(setup.name, font);
}

void Loader::finish() {
    global->initPostLoader();
    // Set only after initPostLoader has run; the constructor's bDeleteWhenFinished goes with it.
    bFinished = true;
}
