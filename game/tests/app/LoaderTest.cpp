/*
 * Runs the loader inside a shell engine and checks what it creates, how it spreads its steps over
 * frames, and how it settles the language. Most tests let runLoader go to the end and then look
 * resources up by name in the resource manager; those about slicing and language choice start with
 * initPreLoader and advance frame by frame. The counts and parameters must agree with the load
 * list. Later tests provoke fatal errors, through a font without glyphs or a file left out of its
 * archive, and record loose files for building archives.
 */
#include "app/Loader.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "io/FileUtils.h"
#include "io/ResourceManager.h"
#include "menus/ContextLanguageSelect.h"
#include "menus/LoaderProgressItem.h"
#include "object/ChildIterator.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/ShellTestEngine.h"
#include "text/FontQuad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

class LoaderTest : public ::testing::Test {
  protected:
    RyxBase* find(const std::u16string& name) const {
        return shell.engine().pResourceManager->find(false, name);
    }
    // The cast relies on the loader being the first child of the stack. It stays there after
    // finishing, with the start-up screens added behind it, so this works both during and after
    // loading.
    Loader& loader() const { return *static_cast<Loader*>(shell.stack().firstChild); }
    std::string log() const { return shell.graphics.logText(); }

    ShellTestEngine shell;
};

TEST_F(LoaderTest, CreatesEveryResourceOfTheListAndTheFonts) {
    shell.runLoader();
    ASSERT_TRUE(shell.isLoaded());
    std::map<std::string, int> kinds;
    int fontPages = 0;
    for (ChildIterator it(global->resourceHolder.get(), 0); !it.bDone; it.next()) {
        auto* resource = static_cast<RyxBase*>(it.current);
        const std::u16string name = shell.engine().pResourceManager->getName(resource);
        if (dynamic_cast<Texture*>(resource)) {
            // Font pages are textures too but come from loading the fonts, not from the list, so
            // they are counted apart. Symbol textures also start with "font" yet are list entries
            // and belong to the 116; their names end in either spelling.
            ++kinds[name.starts_with(u"font") && !name.ends_with(u"symbolsTex") &&
                            !name.ends_with(u"SymbolsTex")
                        ? "fontpage"
                        : "texture"];
            fontPages += name.starts_with(u"font") ? 1 : 0;
        } else if (dynamic_cast<Sound*>(resource)) {
            ++kinds["sound"];
        } else if (dynamic_cast<SoundStream*>(resource)) {
            ++kinds["stream"];
        } else if (dynamic_cast<MemoryImageFile*>(resource)) {
            ++kinds["image"];
        } else if (dynamic_cast<FontQuad*>(resource)) {
            ++kinds["font"];
        }
    }
    EXPECT_EQ(kinds["texture"], 116);
    // A font may spread over several pages, so six is a lower bound: one page for each of the six
    // fonts.
    EXPECT_GE(kinds["fontpage"], 6);
    EXPECT_EQ(kinds["sound"], 62);
    EXPECT_EQ(kinds["stream"], 6);
    EXPECT_EQ(kinds["image"], 10);
    EXPECT_EQ(kinds["font"], 6);
    // The shortcut in the global object must point to the registered font itself, not to a second
    // copy.
    EXPECT_EQ(global->fontSmall, find(u"fontSmall"));
    EXPECT_TRUE(log().find("Loader::Loader(): Loading resources...") != std::string::npos);
    EXPECT_TRUE(log().find("Global::initPostLoader(): Global initialization complete at t=") !=
                std::string::npos);
}

TEST_F(LoaderTest, RegistersTexturesSoundsAndFramesWithTheirParameters) {
    shell.runLoader();
    ASSERT_TRUE(shell.isLoaded());
    const std::pair<const char16_t*, int> textureFlags[] = {
        {u"tree-3", 6}, {u"thorns", 2}, {u"fontSmallTex1", 14}, {u"fontTinyGUIsymbolsTex", 10}, {u"logo", 1}};
    for (const auto& [name, flags] : textureFlags) {
        auto* texture = dynamic_cast<Texture*>(find(name));
        ASSERT_NE(texture, nullptr) << wideToUtf8(name);
        EXPECT_EQ(texture->flags, flags) << wideToUtf8(name);
    }
    // Skins are registered as the texture's name, a colon and their index. This texture is listed
    // with unnamed skins, so the lookup finds nothing although the texture itself exists.
    EXPECT_EQ(find(u"fontTinyGUIsymbolsTex:0"), nullptr);
    EXPECT_NE(find(u"tree-3:0"), nullptr);
    EXPECT_EQ(find(u"gui-game-progressBar:1"),
              static_cast<Texture*>(find(u"gui-game-progressBar"))->skins[1]);

    struct SoundRow {
        const char16_t* name;
        const char16_t* file;
        int playbacks;
        bool bLoop;
        float pitchMin;
        float pitchMax;
        double minInterval;
    };
    const SoundRow sounds[] = {
        {u"propellerLoop", u"sfx/propellerLoop.ogg", 1, true, 0, 0, 0},
        {u"snore", u"sfx/snore.ogg", 3, true, 0, 0, 0},
        {u"sweetPickup", u"sfx/itemPickup.ogg", 8, false, 0, 0, 0},
        {u"footstepWood", u"sfx/footstepWood.ogg", 2, false, 0, 1.0f, 0},
        {u"mooseIdle2", u"sfx/mooseIdle3.ogg", 2, false, -0.2f, 0, 0},
        {u"waterSplashLarge", u"sfx/waterSplashLarge.ogg", 2, false, 0, 0, 0.1},
    };
    for (const SoundRow& row : sounds) {
        auto* sound = dynamic_cast<Sound*>(find(row.name));
        ASSERT_NE(sound, nullptr) << wideToUtf8(row.name);
        EXPECT_EQ(sound->fileName, row.file);
        EXPECT_EQ(sound->savedMaxPlaybacks, row.playbacks) << wideToUtf8(row.name);
        EXPECT_EQ((sound->flags & Sound::FLAG_LOOP) != 0, row.bLoop) << wideToUtf8(row.name);
        EXPECT_FLOAT_EQ(sound->minPitch, row.pitchMin) << wideToUtf8(row.name);
        EXPECT_FLOAT_EQ(sound->maxPitch, row.pitchMax) << wideToUtf8(row.name);
        EXPECT_DOUBLE_EQ(sound->minInterval, row.minInterval) << wideToUtf8(row.name);
    }

    // These two are listed with a bottom-left anchor, which sits half a width and half a height
    // below the centre: a 100 by 40 skin centred at (50, 20) is anchored at (0, 0). The igloo
    // further down keeps its anchor at the centre.
    for (const char16_t* anchored : {u"hills:0", u"arctic:0"}) {
        const auto* skin = static_cast<Skin*>(find(anchored));
        EXPECT_FLOAT_EQ(skin->anchor.x, skin->centre.x - skin->width / 2) << wideToUtf8(anchored);
        EXPECT_FLOAT_EQ(skin->anchor.y, skin->centre.y - skin->height / 2) << wideToUtf8(anchored);
    }
    const auto* kept = static_cast<Skin*>(find(u"igloo:0"));
    EXPECT_FLOAT_EQ(kept->anchor.x, kept->centre.x);
}

// A clock gaining 0.1 s per step: the first frame runs step 1 alone, the second ends after step 3 (the
// settings), the third after the step that passes a quarter second.
TEST_F(LoaderTest, SlicesStepsOnPhysicalTime) {
    global->initPreLoader();
    const double start = shell.seconds;
    // Time depends on the step reached, not on real speed, so the slicing comes out the same on
    // every machine.
    shell.clockOverride = [&] { return start + 0.1 * loader().currentStep; };
    EXPECT_EQ(loader().stepCount, 213);
    // With true, loadStuff only counts the steps: it returns the total and leaves the current step
    // at 0.
    EXPECT_EQ(loader().loadStuff(true), 213);
    EXPECT_EQ(loader().currentStep, 0);
    // From step 3 the clock has gained 0.1, 0.2 and 0.3 s after steps 4, 5 and 6. The last is past
    // 0.25 s, so that frame ends at 6, and the next one at 9 in the same way.
    const int lastStepOfFrame[] = {1, 3, 6, 9};
    for (int last : lastStepOfFrame) {
        shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
        EXPECT_EQ(loader().currentStep, last);
        EXPECT_FLOAT_EQ(loader().progressBar->progress, static_cast<float>(last) / 213.0f);
    }
    // The lambda refers to a local variable of this test, while the shell lives on until the
    // fixture is destroyed, so the clock must let go of it here.
    shell.clockOverride = nullptr;
}

TEST_F(LoaderTest, CountingChangesNothingAndStepsStopAtTheLast) {
    shell.runLoader();
    ASSERT_TRUE(shell.isLoaded());
    Loader& finished = loader();
    EXPECT_TRUE(finished.bFinished);
    EXPECT_EQ(finished.loadStuff(true), 213);
    // Asking for another step after the last one must neither run anything nor push the counter
    // past 213.
    EXPECT_EQ(finished.loadStuff(false), 213);
    EXPECT_EQ(finished.currentStep, 213);
}

TEST_F(LoaderTest, SingleLanguageModeSettlesTheLanguageWithoutAsking) {
    // A single language of 0 decides the matter by itself: the default of -1, which otherwise
    // brings up the language screen, is replaced by 0 and loading runs through without a stop.
    shell.engine().singleLanguage = 0;
    shell.engine().defaultLanguage = -1;
    shell.runLoader();
    ASSERT_TRUE(shell.isLoaded());
    EXPECT_EQ(shell.engine().defaultLanguage, 0);
    EXPECT_TRUE(log().find("Loader::loadStuff(): Single language mode (0).") != std::string::npos);
}

// LC_ALL takes precedence over LANG and the other locale variables, so setting this one is enough
// to choose the language the loader detects. It is unset again when the scope ends.
class LocaleScope {
  public:
    explicit LocaleScope(const char* locale) { setenv("LC_ALL", locale, 1); }
    ~LocaleScope() { unsetenv("LC_ALL"); }
};

TEST(LoaderLanguageTest, AFirstRunDetectsTheSystemLanguage) {
    // One locale is recognised and the other is not, yet both runs end with language 0, so only
    // the log tells a match from the fallback. Each round builds its own engine, since the first
    // run would leave a settled language behind.
    for (const char* locale : {"en_GB.UTF-8", "sv_SE.UTF-8"}) {
        ShellTestEngine run;
        const LocaleScope scope(locale);
        run.engine().singleLanguage = -1;
        // The value -2 asks for detection, unlike the -1 used in the tests around this one.
        run.engine().defaultLanguage = -2;
        run.runLoader();
        ASSERT_TRUE(run.isLoaded()) << locale;
        EXPECT_EQ(run.engine().defaultLanguage, 0);
        const std::string text = run.graphics.logText();
        EXPECT_TRUE(text.find("Multilanguage mode (-2).") != std::string::npos);
        EXPECT_TRUE(text.find(std::string("Trying to autodetect system language '") + std::string(locale, 2) +
                              "'...") != std::string::npos);
        EXPECT_TRUE(text.find(locale[0] == 'e' ? "Found match." : "Not found.") != std::string::npos)
            << locale;
    }
}

TEST_F(LoaderTest, AskingForTheLanguageWaitsForTheChoice) {
    shell.engine().singleLanguage = -1;
    shell.engine().defaultLanguage = -1;
    global->initPreLoader();
    // The limit of 200 frames ends the loop even if the loader never reaches step 197; the checks
    // below then fail instead of the test hanging.
    for (int i = 0; i < 200 && loader().currentStep < 197; ++i) {
        shell.frame();
    }
    shell.frame();
    ASSERT_NE(dynamic_cast<ContextLanguageSelect*>(shell.stack().topScreen()), nullptr);
    EXPECT_EQ(loader().currentStep, 197);
    // With the screen open, further frames must not advance the loader.
    for (int i = 0; i < 5; ++i) {
        shell.frame();
    }
    EXPECT_EQ(loader().currentStep, 197);
    // The choice is stored before the screen is closed, as a language screen would leave it, so
    // the loader finds an answer in the frame that resumes it.
    shell.engine().defaultLanguage = 0;
    shell.stack().topScreen()->bFinished = true;
    shell.frame();
    EXPECT_EQ(loader().currentStep, 198);
}

TEST_F(LoaderTest, AFontMissingInItsCodePageFallsBackTo1252OnceAndThenFails) {
    shell.runLoader();
    ASSERT_TRUE(shell.isLoaded());
    Loader& finished = loader();
    // The font is asked for in code page 1250 and taken from 1252 instead. Its first page is
    // registered under the given name with 1 appended.
    finished.fontRes(false, u"fallbackTex", u"", u"font-small", u"1250");
    EXPECT_NE(find(u"fallbackTex1"), nullptr);
    // No page of this font exists in 1252 either, so the fallback ends in a fatal error naming the
    // font instead of trying again.
    const std::u16string fatal =
        fatalTextOf([&] { finished.fontRes(false, u"noneTex", u"", u"font-none", u""); });
    EXPECT_NE(
        fatal.find(u"Could not find any 8-bit glyphs for font 'font-none'\n Function: Loader::fontRes()"),
        std::u16string::npos)
        << wideToUtf8(fatal);
}

TEST(LoaderFixtureTest, AFileMissingFromItsArchiveIsFatalAndNamed) {
    // One file from each of three archives: main, language and levels.
    for (const char16_t* missing :
         {u"gfx/logo.tga", u"gfx/system/languageflags.tga", u"gfx/minimap/map03.tga"}) {
        // Declared before the engine so that the folder outlives it; each round writes its own set
        // of archives without the one file.
        TemporaryFolder program;
        LoaderFixture::write(program.path, missing);
        ShellTestEngine run(windowedConfig(400), program.path + "/");
        const std::u16string fatal = fatalTextOf([&] { run.runLoader(); });
        EXPECT_NE(fatal.find(missing), std::u16string::npos) << wideToUtf8(fatal);
    }
}

// Building the archives: the loader reads the loose files of the current folder, and each file is
// recorded for the archive selected when it was opened, with or without a sound device.
class LoaderArchiveCreationTest : public testing::TestWithParam<const char*> {};

// The values go straight into the bNoAudio setting, so "Yes" is the run without a sound device.
INSTANTIATE_TEST_SUITE_P(SoundDevice, LoaderArchiveCreationTest, testing::Values("No", "Yes"));

TEST_P(LoaderArchiveCreationTest, RecordsLevelsFlagsSoundsAndFontPagesIntoTheirArchives) {
    TemporaryFolder loose;
    LoaderFixture::writeLoose(loose.path, true);
    std::filesystem::create_directories(loose.path + "/levels");
    for (int n = 0; n < 10; ++n) {
        writeWholeFile(loose.path + "/levels/a" + std::to_string(n) + ".lev", "level");
    }
    // The current folder belongs to the whole process, so it is kept and put back at the end. The
    // block below destroys the engine before that happens.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(loose.path);
    {
        ShellTestEngine shell(windowedConfig(400, std::string("[RyxAudio]\nbNoAudio=") + GetParam() + "\n"));
        FileManager& files = *shell.engine().pFileManager;
        files.bUseWad = false;
        files.bCreateWads = true;
        // A file is recorded when it is opened, so delayed loading is switched off to have the
        // resources opened while the loader runs.
        shell.engine().bEnableDelayedLoad = false;
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        const auto archiveOf = [&](const std::u16string& name) {
            const auto found = files.wadTable.find(name);
            // A file that was never opened gives this marker text, so a failed check shows that
            // instead of an empty name. The folder is cut off because only the archive's own name
            // matters.
            return found == files.wadTable.end() ? std::u16string(u"<not recorded>")
                                                 : getFileNamePart(found->second.wadFileName);
        };
        // The table is searched by the path exactly as it was opened: level files carry a leading
        // "./", the listed resources do not.
        EXPECT_EQ(archiveOf(u"./levels/a7.lev"), u"FVL.dat.levels");
        EXPECT_EQ(archiveOf(u"gfx/minimap/map02.tga"), u"FVL.dat.levels");
        EXPECT_EQ(archiveOf(u"gfx/system/languageflags.tga"), u"FVL.dat.language.v2");
        EXPECT_EQ(archiveOf(u"gfx/font/1252/font-medium-1.tga"), u"FVL.dat.1252");
        EXPECT_EQ(archiveOf(u"gfx/logo.tga"), u"FVL.dat");
        EXPECT_EQ(archiveOf(u"sfx/snore.ogg"), u"FVL.dat");
        EXPECT_EQ(archiveOf(u"sfx/music/game1.ogg"), u"FVL.dat");
        // Emptied while the engine still exists, so its teardown finds no recorded files to deal
        // with.
        files.wadTable.clear();
    }
    std::filesystem::current_path(previous);
}

} // namespace
