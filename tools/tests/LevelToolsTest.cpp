/*
 * Builds levels from short scripts, saves and reloads them, and checks what the builder, the
 * validator, the map picture and the property layouts make of them. The fixture carries the common
 * path: a script becomes level bytes, the bytes go through a file in the scratch folder into a new
 * server, and the validator's findings are reduced to a set of codes. Most validator tests add a
 * few lines to a base script that gives no findings, so the resulting set shows just what those
 * lines caused. Tests that need damage a script does not express change the loaded server and save
 * it again.
 */
#include "LevelBuilder.h"
#include "LevelMinimap.h"
#include "LevelToolSession.h"
#include "LevelValidator.h"
#include "ScratchDataHome.h"

#include "actors/Santa.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "net/RoleScope.h"
#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "object/PropertyLayout.h"
#include "object/RootObject.h"
#include "util/StringUtils.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"
#include "world/ZynObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The least level the checks accept: a box of ground, Santa beside the sleigh, the sack to bring back.
const std::string kBaseScript = R"(# the base level
controller playingArea.left=-4000 playingArea.right=4000 playingArea.top=4800 playingArea.bottom=0 presentsNeeded=1 parTime=60
strip delete
terrain delete
ZynObject #ground material=5 hull=-4000,0;-4000,2400;0,2400;0,0;closed
santa at=-200,2500
sleigh at=200,2500
SleighHome at=200,2500 homeAddress=0
Sack at=-600,2450 deliveryAddress=0
)";

// Addresses 0 to 15 get a mailbox from withMailboxes; from 16 on it adds none.
constexpr int MAILBOX_FRAMES = 16;
// The game's levels are read as a0 to a9.
constexpr int GAME_LEVEL_COUNT = 10;

// The script with a mailbox of the right number beside each house it places.
std::string withMailboxes(const std::string& script) {
    // The address is found only when it directly follows the position, so scripts must keep that
    // order. SleighHome does not match, because a digit has to stand after "Home". The pattern is
    // static so that it is compiled once.
    static const std::regex house(R"(Home\d at=(-?\d+),(-?\d+)(?: homeAddress=(\d+))?)");
    std::string result;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        result += line + "\n";
        std::smatch match;
        // A house without an address counts as number 0. One with homeAddress=99 fails the limit
        // and gets no mailbox, which is why the tag-frame row expects the mailbox code as well.
        if (std::regex_search(line, match, house) &&
            (!match[3].matched || std::stoi(match[3]) < MAILBOX_FRAMES)) {
            const std::string number = match[3].matched ? match[3].str() : "0";
            // The mailbox stands 150 to the right at the same height: "Home1 at=-2000,2520
            // homeAddress=1" adds "ZynObject pSkin=mailboxes:1 at=-1850,2520".
            result += "ZynObject pSkin=mailboxes:" + number +
                      " at=" + std::to_string(std::stoi(match[1]) + 150) + "," + match[2].str() + "\n";
        }
    }
    return result;
}

// Levels built, saved and read back on the headless game over the build's archives.
class LevelToolsTest : public ::testing::Test {
  protected:
    // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    LevelToolsTest() : session("") { EXPECT_TRUE(session.bLoaded); }

    // The level's file, or empty with the builder's failure.
    std::vector<uint8_t> build(const std::string& script, std::string& failure, bool bEditing = true) {
        LevelBuilder builder("test.level");
        if (!builder.parse(script, failure)) {
            return {};
        }
        std::unique_ptr<GameServer> server = session.makeEditingServer();
        // The caller's mode holds for start() alone. Editing is switched back on before the script
        // is applied, so passing false gives a level that holds what a played start creates plus
        // the script's objects.
        server->bEditing = bEditing;
        server->start(nullptr);
        server->bEditing = true;
        if (!builder.build(*server, "test", failure)) {
            return {};
        }
        return LevelToolSession::levelBytes(*server);
    }

    std::vector<uint8_t> build(const std::string& script) {
        std::string failure;
        // Bytes and failure are kept apart so that a failed build is reported with the builder's
        // own message; the empty result still goes back to the caller.
        std::vector<uint8_t> bytes = build(script, failure);
        EXPECT_EQ(failure, "");
        return bytes;
    }

    std::string save(const std::vector<uint8_t>& bytes, const std::string& name) {
        const std::string path = (std::filesystem::path(home.folder) / name).string();
        // The stream is closed when the function returns, so the file is complete before a caller
        // opens the path.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::unique_ptr<GameServer> load(const std::vector<uint8_t>& bytes, bool bEditing) {
        std::string failure;
        // Each load overwrites the same file, so a test may load several levels one after the
        // other.
        std::unique_ptr<GameServer> server = session.loadLevel(save(bytes, "level.lev"), bEditing, failure);
        // Reports the failure but still returns null, so callers must test the pointer before they
        // use it.
        EXPECT_TRUE(server) << failure;
        return server;
    }

    // The level saved again with that next UID.
    std::vector<uint8_t> withNextUID(const std::vector<uint8_t>& bytes, int32_t next) {
        // Loaded in edit mode, which adds nothing to the level, so the next UID is the only thing
        // that changes.
        std::unique_ptr<GameServer> server = load(bytes, true);
        if (!server) {
            return {};
        }
        server->nextObjectUID = next;
        return LevelToolSession::levelBytes(*server);
    }

    // The codes the validator reports for the level, errors and warnings alike.
    std::set<std::string> codes(const std::vector<uint8_t>& bytes, int levelNumber = -1) {
        // A set drops repeats: the tests compare which codes occur, not how often.
        std::set<std::string> found;
        std::unique_ptr<GameServer> server = load(bytes, true);
        if (!server) {
            // A word of its own, so that a level that fails to load never passes for one without
            // findings.
            return {"unloadable"};
        }
        for (const LevelValidator::Finding& finding : LevelValidator(*server, levelNumber).check()) {
            found.insert(finding.code);
        }
        return found;
    }

    // Must stay above the session: members are built in this order and destroyed in reverse, so
    // the scratch folder is there for the session's whole life.
    ScratchDataHome home;
    LevelToolSession session;
};

TEST_F(LevelToolsTest, aBuiltLevelReadInEditModeSavesToTheSameBytes) {
    const std::vector<uint8_t> first = build(kBaseScript);
    ASSERT_FALSE(first.empty());
    std::unique_ptr<GameServer> loaded = load(first, true);
    ASSERT_TRUE(loaded);
    // Equal bytes mean that reading in edit mode neither adds, drops nor reorders anything that is
    // saved.
    EXPECT_EQ(LevelToolSession::levelBytes(*loaded), first);
}

TEST_F(LevelToolsTest, scriptFaultsNameTheirFileAndLine) {
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {"Frobnicator at=0,100", "test.level:2: unknown class: Frobnicator"},
        {"Home2 at=0,100 frobs=3", "test.level:2: unknown key: frobs"},
        {"Area at=0,100 pSkin=#nowhere", "test.level:2: bad value for pSkin: unknown label #nowhere"},
        {"terrain segments=4", "test.level:2: read-only key: segments"},
        {"Home2 at=0,100 homeAddress=three", "test.level:2: bad value for homeAddress: not an integer"},
        {"Home2 at=0,100 bUndeletable=maybe", "test.level:2: bad value for bUndeletable: not a bool"},
        {"Home2 at=0", "test.level:2: bad at"},
        {"Present at=0,100", "test.level:2: Present needs kind=0 to 13"},
        {"Area rect=10", "test.level:2: bad rect"},
        {"strip undo", "test.level:2: unknown word: undo"},
    };
    for (const auto& row : cases) {
        std::string failure;
        // The comment line pushes the faulty line to number 2, so a parser that miscounts or skips
        // comments in its count is caught. The base script is left out, as the build has to stop
        // at this line.
        EXPECT_TRUE(build("# a fault on line 2\n" + row.line + "\n", failure).empty()) << row.line;
        // rfind from position 0 matches at the start only, so a message may go on after the
        // expected text but must begin with it.
        EXPECT_EQ(failure.rfind(row.expected, 0), 0u) << row.line << " gave " << failure;
    }
}

TEST_F(LevelToolsTest, theBoundaryIsMadeOnlyWhenTheLevelIsPlayed) {
    const std::vector<uint8_t> bytes = build(kBaseScript);
    const auto plainObjects = [](GameServer& server) {
        RoleScope scope(&server, nullptr);
        int count = 0;
        GameController& controller = LevelToolSession::controllerOf(server);
        for (ChildIterator it(controller.objectList, 0); !it.bDone; it.next()) {
            // Compares the exact class, so objects of derived classes such as houses do not count.
            count += it.current->getClass() == &ZynObject::classRecord ? 1 : 0;
        }
        return count;
    };
    std::unique_ptr<GameServer> edited = load(bytes, true);
    std::unique_ptr<GameServer> played = load(bytes, false);
    ASSERT_TRUE(edited && played);
    // Compares the two counts instead of fixed numbers: the script's ground is in both, and the
    // one extra object is the boundary.
    EXPECT_EQ(plainObjects(*played), plainObjects(*edited) + 1);
}

TEST_F(LevelToolsTest, theMapShowsGroundAndSkyRightWayUp) {
    const std::vector<uint8_t> bytes = build(kBaseScript);
    std::unique_ptr<GameServer> server = load(bytes, true);
    ASSERT_TRUE(server);
    const std::string path = (std::filesystem::path(home.folder) / "map.tga").string();
    ASSERT_TRUE(LevelToolSession::saveMinimap(*server, path));
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> tga((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    MemoryImageFile image(u"map.tga", tga.data(), tga.size());
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 192);
    // The ground's hull spans x -4000 to 0 and y 0 to 2400, the lower left quarter of the playing
    // area. In 256 by 192 pixels that is columns 0 to 127 and rows 96 to 191, with row 0 at the
    // top, so this is its upper right corner pixel.
    EXPECT_EQ(image.pixel(127, 96), levelminimap::GROUND);
    EXPECT_EQ(image.pixel(0, 191), levelminimap::GROUND);
    // Column 128 is the first one to the right of the ground.
    EXPECT_EQ(image.pixel(128, 96 - 8), levelminimap::SKY);
    // One row above the corner pixel, so a map shifted by a single row fails here.
    EXPECT_EQ(image.pixel(127, 95), levelminimap::SKY);
    EXPECT_EQ(image.pixel(255, 0), levelminimap::SKY);
    // Collected in one flag, so a transparent picture gives one failure instead of up to 49152.
    // The top byte of a pixel is its alpha.
    bool bOpaque = true;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            bOpaque = bOpaque && (image.pixel(x, y) >> 24) == 0xffu;
        }
    }
    EXPECT_TRUE(bOpaque);
}

TEST_F(LevelToolsTest, eachCheckReportsItsOwnCodeAndNothingOnceMended) {
    // Rows beyond the scripts: the level number the check runs with, broken and mended, and a level
    // saved with a next UID at or below the UIDs it holds.
    const struct {
        std::string code;
        // Goes below the base script, so a controller line here replaces the value set there:
        // presentsNeeded=2 makes up for a second present beside the base's sack.
        std::string broken;
        // An empty text leaves the base script alone, which is then the mended level.
        std::string mended;
        // The minimap row has the same script on both sides and differs in this number alone: 10
        // is reported, 0 is not.
        int brokenLevel = -1;
        int mendedLevel = -1;
        // Applies to the broken side only.
        bool bStaleNextUID = false;
        // The rows of the mailbox checks place their own; the others get one beside each house (none
        // for a number no mailbox shows, which is reported too).
        bool bOwnMailboxes = false;
        // A second code for a row whose fault cannot be shown without setting off another check.
        std::string alsoBroken{};
    } cases[] = {
        {"santa", "Santa at=-300,2500", ""},
        {"sleigh", "Sleigh at=-1000,2500", ""},
        {"outside", "Home2 at=-4500,2500 homeAddress=1", "Home2 at=-3500,2500 homeAddress=1"},
        {"sack-home", "Sack at=-900,2450 deliveryAddress=3\ncontroller presentsNeeded=2",
         "Sack at=-900,2450 deliveryAddress=3\ncontroller presentsNeeded=2\nSleighHome at=200,2500 "
         "homeAddress=3"},
        {"no-home", "Present kind=0 at=-800,2450 deliveryAddress=1\ncontroller presentsNeeded=2",
         "Present kind=0 at=-800,2450 deliveryAddress=1\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 "
         "homeAddress=1"},
        {"tag-frame",
         "Present kind=0 at=-800,2450 deliveryAddress=99\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 "
         "homeAddress=99",
         "Present kind=0 at=-800,2450 deliveryAddress=2\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 "
         "homeAddress=2",
         -1, -1, false, false, "mailbox"},
        {"ruin-spawn",
         "Area at=-1500,2450 rect=400,200 areaType=2\nPresent kind=0 at=-1500,2450 "
         "deliveryAddress=1\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 homeAddress=1",
         "Area at=-1500,2450 rect=400,200 areaType=2\nPresent kind=0 at=-1000,2450 "
         "deliveryAddress=1\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 homeAddress=1"},
        {"needed", "controller presentsNeeded=3", ""},
        {"par", "controller parTime=1", "controller parTime=1.5"},
        {"spawn-5",
         "Area at=-1500,2450 rect=400,200 areaType=5\nPresent kind=0 at=-1500,2450 "
         "deliveryAddress=1\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 homeAddress=1",
         "Area at=-1500,2450 rect=400,200 areaType=4\nPresent kind=0 at=-1000,2450 "
         "deliveryAddress=1\ncontroller presentsNeeded=2\nHome1 at=-2000,2520 homeAddress=1"},
        {"home-zero", "Home3 at=-2000,2520", "Home3 at=-2000,2520 homeAddress=5"},
        {"area-circle", "Area at=-1500,3000 circle=300", "Area at=-1500,3000 rect=300,300"},
        {"covered", "Home3 at=-300,2520 homeAddress=5 layer=front", "Home3 at=-300,2520 homeAddress=5"},
        {"sack-optional", "Present kind=0 at=-800,2450 deliveryAddress=1\nHome1 at=-2000,2520 homeAddress=1",
         "Present kind=0 at=-800,2450 deliveryAddress=1\nHome1 at=-2000,2520 homeAddress=1\ncontroller "
         "presentsNeeded=2"},
        {"bonus", "controller bBonusLevel=1", ""},
        {"uid", "", "", -1, -1, true},
        {"minimap", "", "", 10, 0},
        {"mailbox", "Home1 at=-2000,2520 homeAddress=1",
         "Home1 at=-2000,2520 homeAddress=1\nZynObject pSkin=mailboxes:1 at=-1800,2480", -1, -1, false, true},
        {"mailbox-number", "Home1 at=-2000,2520 homeAddress=1\nZynObject pSkin=mailboxes:2 at=-1800,2480",
         "Home1 at=-2000,2520 homeAddress=1\nZynObject pSkin=mailboxes:1 at=-1800,2480", -1, -1, false, true},
        {"mailbox-number", "ZynObject pSkin=mailboxes:3 at=-1000,2480", "", -1, -1, false, true},
    };
    // Without a clean base every row below would fail for the same foreign code, so this stops the
    // test at once.
    ASSERT_EQ(codes(build(kBaseScript)), std::set<std::string>{});
    for (const auto& row : cases) {
        const std::string brokenScript = row.broken + "\n";
        const std::string mendedScript = row.mended + "\n";
        std::vector<uint8_t> broken =
            build(kBaseScript + (row.bOwnMailboxes ? brokenScript : withMailboxes(brokenScript)));
        if (row.bStaleNextUID) {
            // The scripts of this row are both empty, so this second save is all that breaks the
            // level.
            broken = withNextUID(broken, 2);
        }
        std::set<std::string> expected{row.code};
        if (!row.alsoBroken.empty()) {
            expected.insert(row.alsoBroken);
        }
        // The whole set is compared, so a row fails when its own code is missing and also when an
        // unrelated check speaks up.
        EXPECT_EQ(codes(broken, row.brokenLevel), expected) << row.code;
        // The mended script goes through the same mailbox step as the broken one, which leaves the
        // row's own lines as the only difference.
        EXPECT_EQ(codes(build(kBaseScript + (row.bOwnMailboxes ? mendedScript : withMailboxes(mendedScript))),
                        row.mendedLevel),
                  std::set<std::string>{})
            << row.code;
    }
}

TEST_F(LevelToolsTest, aMapPictureOfAnotherSizeIsReported) {
    // Half the expected width and height, so the picture exists but does not fit.
    MemoryImageFile wrongSize(GameController::MINIMAP_WIDTH / 2, GameController::MINIMAP_HEIGHT / 2);
    ResourceManager& resources = *ryx->pResourceManager;
    // The name ends in the level number that is passed to the check below.
    resources.addResource(&wrongSize, u"minimap11");
    const std::set<std::string> found = codes(build(kBaseScript), 11);
    // The picture is a local object, so both lookup tables must forget it before the function
    // ends. The result is compared only afterwards, so the entries are gone whatever it turns out
    // to be.
    resources.resourceByName.erase(u"minimap11");
    resources.nameByResource.erase(&wrongSize);
    EXPECT_EQ(found, std::set<std::string>{"minimap"});
}

TEST_F(LevelToolsTest, santaDrawnAwayFromHisPhysicsPointIsReported) {
    std::unique_ptr<GameServer> server = load(build(kBaseScript), true);
    ASSERT_TRUE(server);
    {
        RoleScope scope(server.get(), nullptr);
        // Only the physics point moves, by 50 to the right; his drawn position stays where it was.
        // The unchecked cast rests on the santa line of the base script.
        static_cast<Santa*>(LevelToolSession::controllerOf(*server).findHero())->physPoint.position.x +=
            50.0f;
    }
    EXPECT_EQ(codes(LevelToolSession::levelBytes(*server)), std::set<std::string>{"physpoint"});
}

TEST_F(LevelToolsTest, levelZeroWarnsOfPresentsBesidesTheSack) {
    const std::string withPresent =
        kBaseScript + withMailboxes("Present kind=0 at=-800,2450 deliveryAddress=1\nHome1 at=-2000,2520 "
                                    "homeAddress=1\ncontroller presentsNeeded=2\n");
    // The same script is judged under two numbers: as level 0 it gets the warning, as level 1
    // nothing, so the rule depends on the number alone.
    EXPECT_EQ(codes(build(withPresent), 0), std::set<std::string>{"needsack"});
    EXPECT_EQ(codes(build(withPresent), 1), std::set<std::string>{});
}

TEST_F(LevelToolsTest, aLevelSavedWhilePlayingIsReportedAsGenerated) {
    std::string failure;
    // The last argument starts the server in play mode, so what a start creates for playing is
    // saved along with the script's objects.
    const std::vector<uint8_t> bytes = build(kBaseScript, failure, false);
    ASSERT_EQ(failure, "");
    // Looks for this one code and not for the exact set, since such a level may give other
    // findings too.
    EXPECT_EQ(codes(bytes).count("generated"), 1u);
}

TEST_F(LevelToolsTest, valuesTheGameClampsOrLeavesOutAreReportedEachWithItsCode) {
    // Only the strip-columns row needs this terrain, because its decoration refers to the label
    // #t; it stands on both sides and so must not cause a finding itself.
    const std::string ground = "Terrain #t construct=5,100 at=0,2400\n";
    // The sweet-count row tests the limit to the step: 1001 instances are reported and 1000 are
    // not. Others, such as stakes with 1000000000 against 1024, put the broken value far beyond
    // the accepted one.
    const struct {
        std::string code;
        std::string broken;
        std::string mended;
    } cases[] = {
        {"weather", "controller weatherIntensity=1e7", "controller weatherIntensity=4"},
        {"strip-columns", ground + "TerrainDeco construct=#t,terrain-dirt:0,5,389 skinSegments=1073741824",
         ground + "TerrainDeco construct=#t,terrain-dirt:0,5,389 skinSegments=16384"},
        {"bend-segments", "VegetationBend construct=tree-4:0 at=-1000,2450 bendSegments=0",
         "VegetationBend construct=tree-4:0 at=-1000,2450 bendSegments=1"},
        {"mesh-sections", "SkinDeformer construct=ladder:0 at=-1000,2600 deformSegments=1073741823",
         "SkinDeformer construct=ladder:0 at=-1000,2600 deformSegments=4096"},
        {"stakes", "Fence at=-1000,2600 stakeCount=1000000000", "Fence at=-1000,2600 stakeCount=1024"},
        {"bulbs", "LightCord at=-1000,2600 lightSeparation=0.000001",
         "LightCord at=-1000,2600 lightSeparation=25"},
        {"sweet-count", "SweetPath at=-1000,2600 points=-200,0;200,0 sweetInstances=1001",
         "SweetPath at=-1000,2600 points=-200,0;200,0 sweetInstances=1000"},
        {"sleigh-back", "sleigh #s pSleighBack=#s", ""},
    };
    for (const auto& row : cases) {
        // Kept, because the same bytes are first checked in edit mode and then loaded for playing.
        const std::vector<uint8_t> broken = build(kBaseScript + row.broken + "\n");
        EXPECT_EQ(codes(broken), std::set<std::string>{row.code}) << row.code;
        // A reported value must not keep the level from loading in play mode.
        EXPECT_TRUE(load(broken, false)) << row.code;
        EXPECT_EQ(codes(build(kBaseScript + row.mended + "\n")), std::set<std::string>{}) << row.code;
    }
}

TEST_F(LevelToolsTest, otherObjectsInAPathsSegmentListAreReportedAndTheLevelStillPlays) {
    std::unique_ptr<GameServer> server =
        load(build(kBaseScript + "BezierPath #p at=-1000,2600 points=-200,0;200,0\n"
                                 "PathPlatform at=-1000,2600 pPath=#p\n"
                                 "SweetPath at=-1000,2700 points=-200,0;200,0 sweetInstances=3\n"),
             true);
    ASSERT_TRUE(server);
    {
        RoleScope scope(server.get(), nullptr);
        GameController& controller = LevelToolSession::controllerOf(*server);
        for (ChildIterator it(controller.objectList, 0); !it.bDone; it.next()) {
            // The cast also accepts classes derived from BezierPath and gives null for the rest,
            // so no list of path classes is needed here.
            if (auto* path = dynamic_cast<BezierPath*>(static_cast<RyxBase*>(it.current))) {
                auto* stray = new BezierVertex;
                server->registerObject(stray, 0);
                // A vertex put straight into the segment list is the foreign object. It goes into
                // the path's own list, so the walk over objectList is not disturbed.
                path->segments.addChild(stray);
            }
        }
    }
    const std::vector<uint8_t> damaged = LevelToolSession::levelBytes(*server);
    EXPECT_EQ(codes(damaged), std::set<std::string>{"path-segment"});
    // The stray vertex is still in these bytes, so the load in play mode has to cope with it.
    EXPECT_TRUE(load(damaged, false));
}

// The registered objects of a tree, each before its children.
void collectRegistered(RyxBase* object, std::vector<RyxBase*>& found) {
    // An unregistered object is left out, but the walk still goes on into its children.
    if (object->isValidUID()) {
        found.push_back(object);
    }
    for (ChildIterator it(object, 0); !it.bDone; it.next()) {
        collectRegistered(static_cast<RyxBase*>(it.current), found);
    }
}

// The properties of each object, one after the other, written through the class layouts or the objects' own
// lists; the objects without a layout are written through their lists either way.
std::vector<uint8_t> writtenProperties(const std::vector<RyxBase*>& objects, int flags, bool bThroughLayouts) {
    Packet packet(flags, ContextLevelManager::MAX_LEVEL_FILE_SIZE / 16);
    for (RyxBase* object : objects) {
        // Null either because the caller asked for the lists or because the class has no layout;
        // both end in the list branch.
        const PropertyLayout* layout = bThroughLayouts ? PropertyLayout::of(*object) : nullptr;
        if (layout) {
            layout->netSerialize(*object, packet);
        } else {
            object->buildPropertyList()->netSerializeProperty(packet);
        }
    }
    return std::vector<uint8_t>(packet.data(), packet.data() + packet.getLength());
}

TEST_F(LevelToolsTest, everyObjectOfTheGameLevelsWritesThroughItsClassLayoutWhatItsOwnListWrites) {
    for (int level = 0; level < GAME_LEVEL_COUNT; ++level) {
        // Adds the level number to any failure message below, which would otherwise not tell the
        // ten rounds apart.
        SCOPED_TRACE(level);
        std::string failure;
        std::unique_ptr<GameServer> server =
            session.loadLevel("./levels/a" + std::to_string(level) + ".lev", false, failure);
        ASSERT_TRUE(server) << failure;
        RoleScope scope(server.get(), nullptr);
        std::vector<RyxBase*> objects;
        collectRegistered(server->root, objects);
        // Both the level file's flags and plain network flags are tried, so that agreement under
        // one set does not hide a difference under the other.
        for (int flags : {ContextLevelManager::LEVEL_PACKET_FLAGS, Packet::NETWORK}) {
            // The same objects are written in the same order both times, so any differing byte
            // comes from the way they were written. It does not tell which object it belongs to.
            EXPECT_EQ(writtenProperties(objects, flags, true), writtenProperties(objects, flags, false));
        }
    }
}

TEST_F(LevelToolsTest, onlyErrorsAndUnallowedWarningsFail) {
    // The first value tells errors from warnings, and 12 is the UID that an allowance can name
    // after the @.
    const LevelValidator::Finding warning{false, "covered", 12, "Santa", ""};
    const LevelValidator::Finding error{true, "santa", 12, "Santa", ""};
    EXPECT_TRUE(findingsPass({}, {}));
    EXPECT_FALSE(findingsPass({warning}, {}));
    EXPECT_TRUE(findingsPass({warning}, {"covered"}));
    EXPECT_TRUE(findingsPass({warning}, {"covered@12"}));
    EXPECT_FALSE(findingsPass({warning}, {"covered@13"}));
    // Allowing a code excuses warnings only; an error fails even when its code is on the list.
    EXPECT_FALSE(findingsPass({error}, {"santa"}));
    // The finding's text is empty, so the line ends with the colon and a space.
    EXPECT_EQ(formatFinding("a1.lev", error), "a1.lev: error santa 12 Santa: ");
}

} // namespace
