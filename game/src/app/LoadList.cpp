/*
 * Holds the fixed tables of what the game loads and turns them into lookups and file names. Small
 * constexpr builders fill one row per asset, the rows are baked into ENTRIES at compile time, and
 * the fonts have a table of their own that carries on the step numbers. Callers walk entries() or
 * ask entryOfStep() for one step, and get names and paths from archivePath() and fontPageFile().
 * Nothing here opens a file or keeps changing state, so calls may come in any order. Step 0 marks
 * rows loaded ahead of the loader's own steps; each higher number in use belongs to a single row.
 */
#include "app/LoadList.h"

#include "core/GameInfo.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <array>

namespace {

// Used by each sound row that stops after its name, such as mouseClick and switchButton, so
// changing it changes all of those at once; rows that give a number of their own are untouched.
constexpr int DEFAULT_PLAYBACKS = 2;

// Builds one texture row. Most rows stop after flags and so take named skins and a kept anchor;
// the two symbol textures at steps 199 and 200 ask for Unnamed, and hills and arctic for
// BottomLeft. As anchor comes after skinNames, those last two must spell out Named to reach it.
// Fields that belong to sounds are not set here and keep the defaults of LoadListEntry.
constexpr LoadListEntry texture(int step, LoadArchive archive, const char16_t* file, const char16_t* name,
                                int flags, SkinNames skinNames = SkinNames::Named,
                                SkinAnchor anchor = SkinAnchor::Kept) {
    // A field added to LoadListEntry needs a default there or an assignment in each builder, since
    // the row ends up in a compile-time table and an unset member would not compile.
    LoadListEntry entry;
    entry.step = step;
    // The archive is a parameter because textures come from three places: Main for nearly all,
    // Language for languageFlags, Levels for the minimap background and icons.
    entry.archive = archive;
    entry.file = file;
    entry.name = name;
    entry.kind = LoadKind::Texture;
    entry.flags = flags;
    entry.skinNames = skinNames;
    entry.anchor = anchor;
    return entry;
}

// Builds one sound row. The optional arguments go by position, so a row that needs a late one must
// write out those before it: waterSplashSmall gives 0.0f twice for the pitch just to reach its
// interval of 0.025. Archive and flags cannot be given, so both keep the defaults of
// LoadListEntry.
constexpr LoadListEntry sound(int step, const char16_t* file, const char16_t* name,
                              int playbacks = DEFAULT_PLAYBACKS, Looping looping = Looping::No,
                              float pitchMin = 0, float pitchMax = 0, double minInterval = 0) {
    LoadListEntry entry;
    entry.step = step;
    entry.file = file;
    entry.name = name;
    entry.kind = LoadKind::Sound;
    entry.playbacks = playbacks;
    entry.looping = looping;
    // The pair may lie on either side of zero: pop uses 0 to 0.5, mooseIdle0 -0.2 to 0, santaJump
    // -0.1 to 0.1. The lower number comes first in the table's rows; keep that order in new ones,
    // as it is not checked here.
    entry.pitchMin = pitchMin;
    entry.pitchMax = pitchMax;
    entry.minInterval = minInterval;
    return entry;
}

// Every music stream loops.
constexpr LoadListEntry stream(int step, const char16_t* file, const char16_t* name) {
    LoadListEntry entry;
    entry.step = step;
    entry.file = file;
    entry.name = name;
    entry.kind = LoadKind::Stream;
    entry.flags = 1;
    entry.looping = Looping::Yes;
    return entry;
}

// The minimap images, read on first use.
constexpr LoadListEntry image(int step, const char16_t* file, const char16_t* name) {
    LoadListEntry entry;
    entry.step = step;
    entry.archive = LoadArchive::Levels;
    entry.file = file;
    entry.name = name;
    entry.kind = LoadKind::Image;
    entry.flags = 1;
    return entry;
}

// Rows stand in rising step order and the numbers are written out, not counted, so a row can go
// without moving the others. Steps 1, 3, 4, 45, 58 and 196 to 198 have no row. Above 0 a number
// may be used once, since a second row with it would not be found by entryOfStep(). A name need
// not follow its file: owlIdle1.ogg is owlIdle0 and itemPickup.ogg is sweetPickup. The springboard
// texture and its sound carry different names, springboard and springboardSound.
constexpr auto ENTRIES = std::to_array<LoadListEntry>({
    texture(0, LoadArchive::Main, u"gfx/gui/game/progressbar.tga", u"gui-game-progressBar", 2),
    texture(0, LoadArchive::Main, u"gfx/gui/game/mousepointer.tga", u"mousePointer", 0),
    stream(2, u"sfx/music/title.ogg", u"musicMenu"),
    stream(5, u"sfx/music/game1.ogg", u"musicGame1"),
    stream(6, u"sfx/music/game2.ogg", u"musicGame2"),
    stream(7, u"sfx/music/game3.ogg", u"musicGame3"),
    stream(8, u"sfx/music/game4.ogg", u"musicGame4"),
    stream(9, u"sfx/music/silence.ogg", u"musicNone"),
    sound(10, u"sfx/music/win.ogg", u"soundWin"),
    sound(11, u"sfx/music/lose.ogg", u"soundLose"),
    texture(12, LoadArchive::Main, u"gfx/system/norwick.tga", u"norwick", 0),
    texture(13, LoadArchive::Language, u"gfx/system/languageflags.tga", u"languageFlags", 0),
    texture(14, LoadArchive::Main, u"gfx/system/editor_icons.tga", u"editor_icons", 0),
    texture(15, LoadArchive::Main, u"gfx/system/editor_symbols.tga", u"editor_symbols", 0),
    texture(16, LoadArchive::Main, u"gfx/system/editor_arrow.tga", u"editor_arrow", 0),
    texture(17, LoadArchive::Main, u"gfx/system/editor_circle.tga", u"editor_circle", 0),
    texture(18, LoadArchive::Main, u"gfx/system/editor_areas.tga", u"editor_areas", 0),
    texture(19, LoadArchive::Main, u"gfx/gui/standard/invisible.tga", u"gui-invisible", 2),
    texture(20, LoadArchive::Main, u"gfx/gui/minimal/generic.tga", u"gui-minimal-generic", 2),
    texture(21, LoadArchive::Main, u"gfx/gui/game/editbox.tga", u"gui-game-editbox", 2),
    texture(22, LoadArchive::Main, u"gfx/gui/game/button.tga", u"gui-game-button", 2),
    texture(23, LoadArchive::Main, u"gfx/gui/game/square.tga", u"gui-game-square", 2),
    texture(24, LoadArchive::Main, u"gfx/gui/game/square-opaque.tga", u"gui-game-square-opaque", 2),
    texture(25, LoadArchive::Main, u"gfx/gui/game/speechbubble.tga", u"gui-game-speechBubble", 0),
    texture(26, LoadArchive::Main, u"gfx/gui/game/hud.tga", u"gui-game-hud", 0),
    texture(27, LoadArchive::Main, u"gfx/logo.tga", u"logo", 1),
    texture(28, LoadArchive::Main, u"gfx/intro.jpg", u"intro", 1),
    texture(29, LoadArchive::Main, u"gfx/intro-blurred.jpg", u"intro-blurred", 1),
    texture(30, LoadArchive::Main, u"gfx/gui/game/valleyIcons.tga", u"valleyIcons", 0),
    texture(31, LoadArchive::Main, u"gfx/worldmap/world0.jpg", u"world0", 1),
    texture(32, LoadArchive::Main, u"gfx/worldmap/world1.jpg", u"world1", 1),
    texture(33, LoadArchive::Main, u"gfx/worldmap/world2.jpg", u"world2", 1),
    texture(34, LoadArchive::Main, u"gfx/worldmap/world3.jpg", u"world3", 1),
    texture(35, LoadArchive::Main, u"gfx/worldmap/world4.jpg", u"world4", 1),
    texture(36, LoadArchive::Main, u"gfx/worldmap/world5.jpg", u"world5", 1),
    texture(37, LoadArchive::Main, u"gfx/worldmap/world6.jpg", u"world6", 1),
    texture(38, LoadArchive::Main, u"gfx/worldmap/world7.jpg", u"world7", 1),
    texture(39, LoadArchive::Main, u"gfx/worldmap/world8.jpg", u"world8", 1),
    texture(40, LoadArchive::Main, u"gfx/worldmap/world9.jpg", u"world9", 1),
    texture(41, LoadArchive::Main, u"gfx/worldmap/marker.tga", u"worldmapMarker", 0),
    texture(42, LoadArchive::Main, u"gfx/statsStar.tga", u"statsStar", 0),
    texture(43, LoadArchive::Main, u"gfx/statsTrophy.tga", u"statsTrophy", 0),
    texture(44, LoadArchive::Main, u"gfx/gui/game/horizontalRuler.tga", u"horizontalRuler", 0),
    texture(46, LoadArchive::Levels, u"gfx/minimap/minimapBackground.tga", u"minimapBackground", 0),
    texture(47, LoadArchive::Levels, u"gfx/minimap/minimapIcons.tga", u"minimapIcons", 0),
    image(48, u"gfx/minimap/map00.tga", u"minimap00"),
    image(49, u"gfx/minimap/map01.tga", u"minimap01"),
    image(50, u"gfx/minimap/map02.tga", u"minimap02"),
    image(51, u"gfx/minimap/map03.tga", u"minimap03"),
    image(52, u"gfx/minimap/map04.tga", u"minimap04"),
    image(53, u"gfx/minimap/map05.tga", u"minimap05"),
    image(54, u"gfx/minimap/map06.tga", u"minimap06"),
    image(55, u"gfx/minimap/map07.tga", u"minimap07"),
    image(56, u"gfx/minimap/map08.tga", u"minimap08"),
    image(57, u"gfx/minimap/map09.tga", u"minimap09"),
    texture(59, LoadArchive::Main, u"gfx/smoke.tga", u"smoke", 0),
    texture(60, LoadArchive::Main, u"gfx/splash.tga", u"splash", 0),
    texture(61, LoadArchive::Main, u"gfx/splashCircular.tga", u"splashCircular", 0),
    texture(62, LoadArchive::Main, u"gfx/glint.tga", u"glint", 0),
    texture(63, LoadArchive::Main, u"gfx/feather.tga", u"feather", 0),
    texture(64, LoadArchive::Main, u"gfx/flarebig.tga", u"flareBig", 0),
    texture(65, LoadArchive::Main, u"gfx/santa.tga", u"santa", 0),
    texture(66, LoadArchive::Main, u"gfx/santa-head.tga", u"santaHead", 0),
    texture(67, LoadArchive::Main, u"gfx/santa-eyes.tga", u"santaEyes", 0),
    texture(68, LoadArchive::Main, u"gfx/reindeer.tga", u"reindeer", 0),
    texture(69, LoadArchive::Main, u"gfx/owl.tga", u"owl", 0),
    texture(70, LoadArchive::Main, u"gfx/mole.tga", u"mole", 0),
    texture(71, LoadArchive::Main, u"gfx/firefly.tga", u"firefly", 0),
    texture(72, LoadArchive::Main, u"gfx/hedgy.tga", u"hedgy", 0),
    texture(73, LoadArchive::Main, u"gfx/sky.jpg", u"sky", 0),
    texture(74, LoadArchive::Main, u"gfx/dawn.jpg", u"dawn", 0),
    texture(75, LoadArchive::Main, u"gfx/snowflake_magic.tga", u"snowFlake", 0),
    texture(76, LoadArchive::Main, u"gfx/sack.tga", u"sack", 0),
    texture(77, LoadArchive::Main, u"gfx/presents.tga", u"presents", 0),
    texture(78, LoadArchive::Main, u"gfx/presents_ruined.tga", u"presentsRuined", 0),
    texture(79, LoadArchive::Main, u"gfx/presents_ghosts.tga", u"presentsGhosts", 0),
    texture(80, LoadArchive::Main, u"gfx/tag.tga", u"tag", 0),
    texture(81, LoadArchive::Main, u"gfx/sleigh.tga", u"sleigh", 0),
    texture(82, LoadArchive::Main, u"gfx/propeller.tga", u"propeller", 0),
    texture(83, LoadArchive::Main, u"gfx/propeller-fast.tga", u"propellerFast", 0),
    texture(84, LoadArchive::Main, u"gfx/sweets.tga", u"sweets", 0),
    texture(85, LoadArchive::Main, u"gfx/hills.tga", u"hills", 0, SkinNames::Named, SkinAnchor::BottomLeft),
    texture(86, LoadArchive::Main, u"gfx/arctic.tga", u"arctic", 0, SkinNames::Named, SkinAnchor::BottomLeft),
    texture(87, LoadArchive::Main, u"gfx/homes.tga", u"homes", 0),
    texture(88, LoadArchive::Main, u"gfx/mailboxes.tga", u"mailboxes", 0),
    texture(89, LoadArchive::Main, u"gfx/igloo.tga", u"igloo", 0),
    texture(90, LoadArchive::Main, u"gfx/tree-1.tga", u"tree-1", 6),
    texture(91, LoadArchive::Main, u"gfx/tree-2.tga", u"tree-2", 6),
    texture(92, LoadArchive::Main, u"gfx/tree-3.tga", u"tree-3", 6),
    texture(93, LoadArchive::Main, u"gfx/tree-4.tga", u"tree-4", 6),
    texture(94, LoadArchive::Main, u"gfx/tree-5.tga", u"tree-5", 6),
    texture(95, LoadArchive::Main, u"gfx/shrubs.tga", u"shrubs", 0),
    texture(96, LoadArchive::Main, u"gfx/thorns.tga", u"thorns", 2),
    texture(97, LoadArchive::Main, u"gfx/rose.tga", u"rose", 2),
    texture(98, LoadArchive::Main, u"gfx/rocksA.tga", u"rocksA", 0),
    texture(99, LoadArchive::Main, u"gfx/northpole.tga", u"northpole", 0),
    texture(100, LoadArchive::Main, u"gfx/crate_propeller.tga", u"cratePropeller", 0),
    texture(101, LoadArchive::Main, u"gfx/cloud.tga", u"cloud", 0),
    texture(102, LoadArchive::Main, u"gfx/terrain-dirt.tga", u"terrain-dirt", 2),
    texture(103, LoadArchive::Main, u"gfx/terrain-dirt-trim.tga", u"terrain-dirt-trim", 2),
    texture(104, LoadArchive::Main, u"gfx/terrain-ice.tga", u"terrain-ice", 2),
    texture(105, LoadArchive::Main, u"gfx/terrain-deco-roots.tga", u"terrain-deco-roots", 2),
    texture(106, LoadArchive::Main, u"gfx/terrain-deco-icicles.tga", u"terrain-deco-icicles", 2),
    texture(107, LoadArchive::Main, u"gfx/ground-dirt.tga", u"ground-dirt", 2),
    texture(108, LoadArchive::Main, u"gfx/ground-gravel.tga", u"ground-gravel", 2),
    texture(109, LoadArchive::Main, u"gfx/ground-snow.tga", u"ground-snow", 2),
    texture(110, LoadArchive::Main, u"gfx/mud.tga", u"mud", 2),
    texture(111, LoadArchive::Main, u"gfx/snowman.tga", u"snowman", 0),
    texture(112, LoadArchive::Main, u"gfx/deco-grass.tga", u"deco-grass", 0),
    texture(113, LoadArchive::Main, u"gfx/deco-grass-tall.tga", u"deco-grass-tall", 0),
    texture(114, LoadArchive::Main, u"gfx/fence.tga", u"fence", 0),
    texture(115, LoadArchive::Main, u"gfx/xmas_cord.tga", u"xmas_cord", 2),
    texture(116, LoadArchive::Main, u"gfx/xmas_light_base.tga", u"xmas_light_base", 0),
    texture(117, LoadArchive::Main, u"gfx/xmas_light_on.tga", u"xmas_light_on", 0),
    texture(118, LoadArchive::Main, u"gfx/xmas_light_off.tga", u"xmas_light_off", 0),
    texture(119, LoadArchive::Main, u"gfx/ladder.tga", u"ladder", 2),
    texture(120, LoadArchive::Main, u"gfx/water.tga", u"water", 2),
    texture(121, LoadArchive::Main, u"gfx/treestumps2.tga", u"treestumps", 0),
    texture(122, LoadArchive::Main, u"gfx/woodsign.tga", u"woodsign", 0),
    texture(123, LoadArchive::Main, u"gfx/scroll.tga", u"scroll", 0),
    texture(124, LoadArchive::Main, u"gfx/switch.tga", u"switch", 0),
    texture(125, LoadArchive::Main, u"gfx/telescope.tga", u"telescope", 0),
    texture(126, LoadArchive::Main, u"gfx/springboard.tga", u"springboard", 0),
    texture(127, LoadArchive::Main, u"gfx/platform.tga", u"platform", 0),
    texture(128, LoadArchive::Main, u"gfx/radialfader_snowflake.tga", u"radialFader", 0),
    texture(129, LoadArchive::Main, u"gfx/nag1.jpg", u"nag1", 0),
    texture(130, LoadArchive::Main, u"gfx/nag2.jpg", u"nag2", 0),
    texture(131, LoadArchive::Main, u"gfx/nag3.jpg", u"nag3", 0),
    texture(132, LoadArchive::Main, u"gfx/nag4.jpg", u"nag4", 0),
    texture(133, LoadArchive::Main, u"gfx/gui/game/hud-touchscreen.tga", u"hud-touchscreen", 0),
    texture(134, LoadArchive::Main, u"gfx/mobile/tutorial-iPhone.tga", u"tutorial-iPhone", 0),
    texture(135, LoadArchive::Main, u"gfx/mobile/tutorial-iPad.tga", u"tutorial-iPad", 0),
    sound(136, u"sfx/clickXP.ogg", u"mouseClick"),
    sound(137, u"sfx/pop.ogg", u"pop", 3, Looping::No, 0.0f, 0.5f, 0.025),
    sound(138, u"sfx/typewriter.ogg", u"typewriter", 3, Looping::No, 0.0f, 0.5f, 0.025),
    sound(139, u"sfx/stardust.ogg", u"stardust", 1, Looping::No),
    sound(140, u"sfx/firefly.ogg", u"fireflyBuzz", 2, Looping::Yes),
    sound(141, u"sfx/hedgehogSqueak.ogg", u"hedgehogSqueak", 2, Looping::Yes),
    sound(142, u"sfx/moleAttack.ogg", u"moleAttack"),
    sound(143, u"sfx/moleOut.ogg", u"moleOut", 3, Looping::No, 0.0f, 0.5f),
    sound(144, u"sfx/moleIn.ogg", u"moleIn", 3, Looping::No, 0.0f, 0.25f),
    sound(145, u"sfx/owlAttack.ogg", u"owlAttack"),
    sound(146, u"sfx/owlIdle1.ogg", u"owlIdle0", 2, Looping::No, 0.0f, 0.25f),
    sound(147, u"sfx/owlIdle2.ogg", u"owlIdle1", 2, Looping::No, 0.0f, 0.25f),
    sound(148, u"sfx/mooseIdle1.ogg", u"mooseIdle0", 2, Looping::No, -0.2f, 0.0f),
    sound(149, u"sfx/mooseIdle2.ogg", u"mooseIdle1", 2, Looping::No, -0.2f, 0.0f),
    sound(150, u"sfx/mooseIdle3.ogg", u"mooseIdle2", 2, Looping::No, -0.2f, 0.0f),
    sound(151, u"sfx/mooseIdle4.ogg", u"mooseIdle3", 2, Looping::No, -0.2f, 0.0f),
    sound(152, u"sfx/waterSplashSmall.ogg", u"waterSplashSmall", 2, Looping::No, 0.0f, 0.0f, 0.025),
    sound(153, u"sfx/waterSplashLarge.ogg", u"waterSplashLarge", 2, Looping::No, 0.0f, 0.0f, 0.1),
    sound(154, u"sfx/mudSplash.ogg", u"mudSplash"),
    sound(155, u"sfx/presentRuin.ogg", u"presentRuin", 2, Looping::No, -0.25f, 0.0f),
    sound(156, u"sfx/magicHat.ogg", u"magicHat"),
    sound(157, u"sfx/footstepDirt.ogg", u"footstepDirt", 2, Looping::No, 0.0f, 0.5f),
    sound(158, u"sfx/footstepLeaves.ogg", u"footstepLeaves", 2, Looping::No, 0.0f, 0.5f),
    sound(159, u"sfx/footstepSnow.ogg", u"footstepSnow", 2, Looping::No, 0.0f, 0.5f),
    sound(160, u"sfx/footstepStone.ogg", u"footstepStone", 2, Looping::No, 0.0f, 0.5f),
    sound(161, u"sfx/footstepWood.ogg", u"footstepWood", 2, Looping::No, 0.0f, 1.0f),
    sound(162, u"sfx/switchButton.ogg", u"switchButton"),
    sound(163, u"sfx/switchRaise.ogg", u"switchRaise"),
    sound(164, u"sfx/switchLower.ogg", u"switchLower"),
    sound(165, u"sfx/switchActivate.ogg", u"switchActivate"),
    sound(166, u"sfx/rotatorGear.ogg", u"rotatorGear"),
    sound(167, u"sfx/itemPickup.ogg", u"sweetPickup", 8, Looping::No),
    sound(168, u"sfx/secretArea.ogg", u"secretArea", 1, Looping::No),
    sound(169, u"sfx/santaDie1.ogg", u"santaDie", 1, Looping::No),
    sound(170, u"sfx/santaGasp.ogg", u"santaGasp", 1, Looping::No),
    sound(171, u"sfx/santaDrop.ogg", u"santaDrop", 2, Looping::No, 0.0f, 0.2f),
    sound(172, u"sfx/santaJump.ogg", u"santaJump", 2, Looping::No, -0.1f, 0.1f),
    sound(173, u"sfx/santaSpawn.ogg", u"santaSpawn", 1, Looping::No),
    sound(174, u"sfx/santaImpact.ogg", u"santaImpact", 1, Looping::No),
    sound(175, u"sfx/santaHaha.ogg", u"santaHahaha0", 1, Looping::No),
    sound(176, u"sfx/santaHahaha.ogg", u"santaHahaha1", 1, Looping::No),
    sound(177, u"sfx/santaHohoho.ogg", u"santaHohoho", 1, Looping::No),
    sound(178, u"sfx/santaLift1.ogg", u"santaLift0", 1, Looping::No),
    sound(179, u"sfx/santaLift2.ogg", u"santaLift1", 1, Looping::No),
    sound(180, u"sfx/santaLift3.ogg", u"santaLift2", 1, Looping::No),
    sound(181, u"sfx/santaLift4.ogg", u"santaLift3", 1, Looping::No),
    sound(182, u"sfx/santaLift5.ogg", u"santaLift4", 1, Looping::No),
    sound(183, u"sfx/santaLift6.ogg", u"santaLift5", 1, Looping::No),
    sound(184, u"sfx/santaHeavy0.ogg", u"santaHeavy0", 1, Looping::No),
    sound(185, u"sfx/santaHeavy1.ogg", u"santaHeavy1", 1, Looping::No),
    sound(186, u"sfx/propellerStart.ogg", u"propellerStart", 1, Looping::No),
    sound(187, u"sfx/propellerLoop.ogg", u"propellerLoop", 1, Looping::Yes),
    sound(188, u"sfx/propellerTurn.ogg", u"propellerTurn", 1, Looping::No),
    sound(189, u"sfx/sackFall.ogg", u"sackFall", 1, Looping::No),
    sound(190, u"sfx/snore.ogg", u"snore", 3, Looping::Yes),
    sound(191, u"sfx/springboard.ogg", u"springboardSound", 2, Looping::No, 0.0f, 0.5f),
    sound(192, u"sfx/bellsmall.ogg", u"bellSmall"),
    sound(193, u"sfx/statCounter.ogg", u"statCounter"),
    sound(194, u"sfx/saveProgress.ogg", u"saveProgress"),
    sound(195, u"sfx/fireworkbang.ogg", u"fireworkBang"),
    texture(199, LoadArchive::Main, u"gfx/font/font-tiny-GUIsymbols.tga", u"fontTinyGUIsymbolsTex", 10,
            SkinNames::Unnamed),
    texture(200, LoadArchive::Main, u"gfx/font/font-tiny-editorsymbols.tga", u"fontTinyEditorSymbolsTex", 10,
            SkinNames::Unnamed),
});

// Continues the step numbers after 200, the last in ENTRIES, so the two tables must not overlap.
// entryOfStep() does not search these: it returns null for 203, and a caller has to look in
// fonts() for font-small-outline. The third string has the form that fontPageFile() takes as its
// font name, so font-tiny leads to files such as font-tiny-0.tga.
constexpr auto FONTS = std::to_array<LoadListFont>({
    {201, u"fontTinyTex", u"font-tiny"},
    {202, u"fontSmallTex", u"font-small"},
    {203, u"fontSmallOutlineTex", u"font-small-outline"},
    {204, u"fontMediumTex", u"font-medium"},
    {205, u"fontMediumOutlineTex", u"font-medium-outline"},
    {206, u"fontLargeTex", u"font-large"},
});

} // namespace

// The span points straight at the constexpr table, so it stays valid for the whole run and copies
// no rows. It includes the two step 0 rows, which is how Global::initPreLoader() finds them.
std::span<const LoadListEntry> LoadList::entries() {
    return ENTRIES;
}

// A view of static data like entries(), in step order from 201 to 206. The highest step number is
// found here and not in ENTRIES.
std::span<const LoadListFont> LoadList::fonts() {
    return FONTS;
}

// Finds the row of one step by a search from the front. Step 13 gives the languageFlags row; 45,
// 203 and 500 give null, as do zero and negatives. Null therefore means no row in this table, not
// that loading is over, and the caller must test for it. The pointer leads into the static table,
// so it may be kept but never deleted.
const LoadListEntry* LoadList::entryOfStep(int step) {
    // Step 0 is shared by the progress bar and the mouse pointer, and a search would give only the
    // first. Global::initPreLoader() loads both before the loader runs, so this path leaves them
    // out.
    if (step <= 0) {
        return nullptr;
    }
    // The step cannot serve as an index: the gaps and the doubled step 0 put the two out of line,
    // as step 2 lies at index 2 but step 5 at index 3.
    const auto found = std::find_if(ENTRIES.begin(), ENTRIES.end(),
                                    [step](const LoadListEntry& entry) { return entry.step == step; });
    return found == ENTRIES.end() ? nullptr : &*found;
}

// Derives each archive's name from the main one by a suffix. With a main name of data.wad, Levels
// is data.wad.levels and CodePage with 1250 is data.wad.1250. Only the CodePage case reads
// codePage, so for the others it may be empty; with CodePage an empty one would leave a name
// ending in a dot.
std::u16string LoadList::archiveFileName(LoadArchive archive, const std::u16string& codePage) {
    const std::u16string main = getArchiveFileName();
    switch (archive) {
    case LoadArchive::Main:
        return main;
    case LoadArchive::Language:
        return main + u".language.v2";
    case LoadArchive::Levels:
        return main + u".levels";
    case LoadArchive::CodePage:
        return main + u"." + codePage;
    }
    // Reached just for a value outside the listed cases, which falls back to the main archive
    // instead of leaving the function without a result.
    return main;
}

// Joins the two strings with nothing between, so the folder has to bring its own trailing slash.
// The path is only built; whether the file exists is for the caller to find out.
std::u16string LoadList::archivePath(LoadArchive archive, const std::u16string& codePage) {
    return getGameProgramFolder() + archiveFileName(archive, codePage);
}

// Builds the path of one page of a font. An empty folder, 1250, font-small and page 2 give
// gfx/font/1250/font-small-2.tga, and with bExtra gfx/font/1250/extra-font-small-2.tga. The folder
// goes directly in front of gfx, so it must be empty or end in a slash. Page numbers are not
// padded: page 10 ends in -10.tga.
std::u16string LoadList::fontPageFile(const std::u16string& folder, const std::u16string& codePage,
                                      const std::u16string& fontName, int page, bool bExtra) {
    // Both formats take the same four values in the same order, so a placeholder added to one has
    // to be added to the other.
    return formatString(bExtra ? u"%sgfx/font/%s/extra-%s-%d.tga" : u"%sgfx/font/%s/%s-%d.tga", folder,
                        codePage, fontName, page);
}
