/*
 * Pins down the static table that tells the loader which file to load at which step and with which
 * parameters. The first two tests check the table as a whole: unique names and files, rising
 * steps, totals per kind, and one entry for each step that loads a file. The others compare chosen
 * rows field by field and check how archive and font page names are built. A change to the table
 * therefore usually needs matching counts here and in the loader's own tests.
 */
#include "app/LoadList.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// A name that is not in the table records a failure but still returns a reference, to an empty
// static entry that outlives the call. The caller's comparisons then go on and fail with their own
// messages, without a null check at each use.
const LoadListEntry& entryNamed(const std::u16string& name) {
    for (const LoadListEntry& entry : LoadList::entries()) {
        if (entry.name == name) {
            return entry;
        }
    }
    ADD_FAILURE() << "no entry " << wideToUtf8(name);
    static const LoadListEntry none;
    return none;
}

TEST(LoadListTest, ListsEveryFileOnceInStepOrderWithTheCountsOfEachKind) {
    std::map<LoadKind, int> counts;
    std::set<std::u16string> names;
    std::set<std::u16string> files;
    int previousStep = 0;
    for (const LoadListEntry& entry : LoadList::entries()) {
        ++counts[entry.kind];
        // The insertion reports false when the name is already in the set, so a duplicate is
        // caught at the entry that repeats it, and the message names it.
        EXPECT_TRUE(names.insert(entry.name).second) << wideToUtf8(entry.name);
        EXPECT_TRUE(files.insert(entry.file).second) << wideToUtf8(entry.file);
        // Equal steps pass here, as this check is about order alone; the next test rules out two
        // entries sharing a step up to 200.
        EXPECT_GE(entry.step, previousStep);
        previousStep = entry.step;
    }
    // The four kinds add up to 194 entries. Steps 1 to 200 without the eight that do other work
    // hold 192, so two entries lie outside that range.
    EXPECT_EQ(counts[LoadKind::Texture], 116);
    EXPECT_EQ(counts[LoadKind::Sound], 62);
    EXPECT_EQ(counts[LoadKind::Stream], 6);
    EXPECT_EQ(counts[LoadKind::Image], 10);
    EXPECT_EQ(LoadList::fonts().size(), 6u);
}

// The steps that do other work load no file; every other step up to 200 loads exactly one.
TEST(LoadListTest, EveryFileStepHasOneEntry) {
    const std::set<int> otherWork = {1, 3, 4, 45, 58, 196, 197, 198};
    for (int step = 1; step <= 200; ++step) {
        int found = 0;
        for (const LoadListEntry& entry : LoadList::entries()) {
            // Counts matches instead of stopping at the first, so a step used twice fails just as
            // an empty one does.
            found += entry.step == step ? 1 : 0;
        }
        EXPECT_EQ(found, otherWork.contains(step) ? 0 : 1) << step;
    }
    EXPECT_EQ(LoadList::entryOfStep(0), nullptr);
    EXPECT_EQ(LoadList::entryOfStep(201), nullptr);
    EXPECT_EQ(std::u16string(LoadList::entryOfStep(13)->name), u"languageFlags");
}

TEST(LoadListTest, TexturesAndSoundsCarryTheirParameters) {
    struct TextureRow {
        const char16_t* name;
        const char16_t* file;
        int flags;
        SkinNames skinNames;
        SkinAnchor anchor;
        LoadArchive archive;
    };
    // The rows are picked for their differences: several flag values, both ways of naming skins,
    // both anchors, and three archives. Names and files are given separately because one can't be
    // derived from the other, as with radialFader.
    const TextureRow textures[] = {
        {u"tree-3", u"gfx/tree-3.tga", 6, SkinNames::Named, SkinAnchor::Kept, LoadArchive::Main},
        {u"thorns", u"gfx/thorns.tga", 2, SkinNames::Named, SkinAnchor::Kept, LoadArchive::Main},
        {u"fontTinyGUIsymbolsTex", u"gfx/font/font-tiny-GUIsymbols.tga", 10, SkinNames::Unnamed,
         SkinAnchor::Kept, LoadArchive::Main},
        {u"hills", u"gfx/hills.tga", 0, SkinNames::Named, SkinAnchor::BottomLeft, LoadArchive::Main},
        {u"arctic", u"gfx/arctic.tga", 0, SkinNames::Named, SkinAnchor::BottomLeft, LoadArchive::Main},
        {u"radialFader", u"gfx/radialfader_snowflake.tga", 0, SkinNames::Named, SkinAnchor::Kept,
         LoadArchive::Main},
        {u"intro-blurred", u"gfx/intro-blurred.jpg", 1, SkinNames::Named, SkinAnchor::Kept,
         LoadArchive::Main},
        {u"languageFlags", u"gfx/system/languageflags.tga", 0, SkinNames::Named, SkinAnchor::Kept,
         LoadArchive::Language},
        {u"minimapIcons", u"gfx/minimap/minimapIcons.tga", 0, SkinNames::Named, SkinAnchor::Kept,
         LoadArchive::Levels},
        {u"gui-game-progressBar", u"gfx/gui/game/progressbar.tga", 2, SkinNames::Named, SkinAnchor::Kept,
         LoadArchive::Main},
    };
    for (const TextureRow& row : textures) {
        const LoadListEntry& entry = entryNamed(row.name);
        EXPECT_EQ(entry.kind, LoadKind::Texture) << wideToUtf8(row.name);
        // The conversion to a string makes this compare the characters; two plain pointers would
        // be compared by address.
        EXPECT_EQ(std::u16string(entry.file), row.file);
        EXPECT_EQ(entry.flags, row.flags) << wideToUtf8(row.name);
        EXPECT_EQ(entry.skinNames, row.skinNames) << wideToUtf8(row.name);
        EXPECT_EQ(entry.anchor, row.anchor) << wideToUtf8(row.name);
        EXPECT_EQ(entry.archive, row.archive) << wideToUtf8(row.name);
    }
    struct SoundRow {
        const char16_t* name;
        const char16_t* file;
        int playbacks;
        Looping looping;
        float pitchMin;
        float pitchMax;
        double minInterval;
    };
    // Between them the rows cover looping and single sounds, pitch ranges open upwards, downwards
    // or not at all, and intervals of zero and above. Several names differ from their file on
    // purpose: mooseIdle2 plays mooseIdle3.ogg, so a tidy-up of either column would break the
    // match.
    const SoundRow sounds[] = {
        {u"propellerLoop", u"sfx/propellerLoop.ogg", 1, Looping::Yes, 0, 0, 0},
        {u"snore", u"sfx/snore.ogg", 3, Looping::Yes, 0, 0, 0},
        {u"sweetPickup", u"sfx/itemPickup.ogg", 8, Looping::No, 0, 0, 0},
        {u"footstepWood", u"sfx/footstepWood.ogg", 2, Looping::No, 0, 1.0f, 0},
        {u"mooseIdle2", u"sfx/mooseIdle3.ogg", 2, Looping::No, -0.2f, 0, 0},
        {u"waterSplashLarge", u"sfx/waterSplashLarge.ogg", 2, Looping::No, 0, 0, 0.1},
        {u"pop", u"sfx/pop.ogg", 3, Looping::No, 0, 0.5f, 0.025},
        {u"mouseClick", u"sfx/clickXP.ogg", 2, Looping::No, 0, 0, 0},
        {u"soundWin", u"sfx/music/win.ogg", 2, Looping::No, 0, 0, 0},
    };
    for (const SoundRow& row : sounds) {
        const LoadListEntry& entry = entryNamed(row.name);
        EXPECT_EQ(entry.kind, LoadKind::Sound) << wideToUtf8(row.name);
        EXPECT_EQ(std::u16string(entry.file), row.file);
        EXPECT_EQ(entry.playbacks, row.playbacks) << wideToUtf8(row.name);
        EXPECT_EQ(entry.looping, row.looping) << wideToUtf8(row.name);
        EXPECT_FLOAT_EQ(entry.pitchMin, row.pitchMin) << wideToUtf8(row.name);
        EXPECT_FLOAT_EQ(entry.pitchMax, row.pitchMax) << wideToUtf8(row.name);
        EXPECT_DOUBLE_EQ(entry.minInterval, row.minInterval) << wideToUtf8(row.name);
    }
    EXPECT_EQ(entryNamed(u"musicNone").kind, LoadKind::Stream);
    EXPECT_EQ(entryNamed(u"musicNone").looping, Looping::Yes);
    EXPECT_EQ(entryNamed(u"minimap09").kind, LoadKind::Image);
    EXPECT_EQ(std::u16string(entryNamed(u"minimap09").file), u"gfx/minimap/map09.tga");
}

TEST(LoadListTest, ArchivesAndFontPagesAreNamedAfterTheMainArchive) {
    // The code page is passed in all four calls but shows up only in the name of the code page
    // archive; the other three have fixed endings.
    EXPECT_EQ(LoadList::archiveFileName(LoadArchive::Main, u"1252"), u"FVL.dat");
    EXPECT_EQ(LoadList::archiveFileName(LoadArchive::Language, u"1252"), u"FVL.dat.language.v2");
    EXPECT_EQ(LoadList::archiveFileName(LoadArchive::Levels, u"1252"), u"FVL.dat.levels");
    EXPECT_EQ(LoadList::archiveFileName(LoadArchive::CodePage, u"1250"), u"FVL.dat.1250");
    // The path is the given prefix, the font folder, the code page, the font name and the page
    // number. A true last argument puts "extra-" before the font name.
    EXPECT_EQ(LoadList::fontPageFile(u"", u"1252", u"font-small", 2, false),
              u"gfx/font/1252/font-small-2.tga");
    EXPECT_EQ(LoadList::fontPageFile(u"x/", u"1251", u"font-tiny", 1, true),
              u"x/gfx/font/1251/extra-font-tiny-1.tga");
}

} // namespace
