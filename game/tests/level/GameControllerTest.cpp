/*
 * These tests load whole levels through the LevelTest fixture and check how GameController sets
 * them up, moves between states, reads keys, reveals its map and shows messages. Most of them call
 * play(newLevel(...)), force a state with the fixture's gotoState, then step the game with frame()
 * and read the controller's fields. The callback given to newLevel changes the level before it
 * loads, so values that loading reads belong there. State requests count only under the server's
 * role, which is why helpers and tests open a RoleScope around such calls.
 */
#include "level/GameController.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/ContextLevelManager.h"
#include "level/ContextStatistics.h"
#include "level/GameServer.h"
#include "level/LevelAccess.h"
#include "level/MyRootObject.h"
#include "level/OverlayMiniMap.h"
#include "level/RpcSetMessage.h"
#include "level/RpcSetMessageForNode.h"
#include "level/RpcShakeCamera.h"
#include "level/SpriteText.h"
#include "level/WaypointCamera.h"
#include "menus/SnowFall.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/StateWatch.h"
#include "render/Renderable.h"
#include "support/LevelTest.h"
#include "support/TestKeys.h"
#include "world/Backdrop.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/PhysObject.h"
#include "world/ZynObject.h"

#include <ryx/platform/DirectInput.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Keyboard scan codes as DirectInput numbers them, not Windows virtual-key codes; press() narrows
// them to a byte for the injected key.
constexpr int KEY_F5 = 63;
constexpr int KEY_F8 = 66;

// A level object whose use test answers a fixed priority and distance.
class UsableStub : public ZynObject {
  public:
    UsableStub(int priority, float distance) : answerPriority(priority), answerDistance(distance) {}
    // Ignores the position it is asked about and always reports itself usable, so the controller's
    // choice between several stubs depends only on the two stored answers.
    bool queryUsable(float, float, float, int* priority, float* distance) override {
        *priority = answerPriority;
        *distance = answerDistance;
        return true;
    }
    int answerPriority;
    float answerDistance;
};

// Copies the list in its own order, so tests can compare layer order by pointer and count members
// without holding an iterator on a list that later changes.
std::vector<RyxBase*> childrenOf(RyxBase* list) {
    std::vector<RyxBase*> children;
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        children.push_back(static_cast<RyxBase*>(it.current));
    }
    return children;
}

// The boundaries of the level: plain ZynObjects with a hull of four points.
std::vector<ZynObject*> boundariesOf(GameController& controller) {
    std::vector<ZynObject*> found;
    for (RyxBase* object : childrenOf(controller.objectList)) {
        auto* zyn = static_cast<ZynObject*>(object);
        // The exact class is compared, so objects of derived classes do not count even with four
        // hull points. It is also tested first: the cast above is unchecked, and pHull is read
        // only once the object is known to be a plain ZynObject. The null test covers objects
        // without a hull.
        if (object->getClass() == &ZynObject::classRecord && zyn->pHull && zyn->pHull->countVertices() == 4) {
            found.push_back(zyn);
        }
    }
    return found;
}

class GameControllerTest : public LevelTest {
  protected:
    // Under the level's role, as the level's own code runs.
    void gotoState(int state, double delay = 0.0) {
        // The role holds until the end of the function. Without it the request could run under
        // another role, and a client's request leaves the state as it was.
        RoleScope scope(&server(), nullptr);
        controller().gotoState(state, delay);
    }

    // The key goes down before the frame and up after it, so exactly one frame runs with it held.
    // The release is first seen by the next frame; a test that needs the key to be up must run
    // another frame before it looks.
    void press(int code) {
        platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
        frame();
        platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
    }

    // Presents as the level counts them: registered members of presentList.
    static void addPresents(GameController& made, int count) {
        // NetRole::current() is used without a null check, so a role must be in force here. The
        // helper is meant for the newLevel callback, before loading counts the presents.
        for (int i = 0; i < count; ++i) {
            auto* present = new RyxBase;
            NetRole::current()->registerObject(present, 0);
            made.presentList->addChild(present);
        }
    }
};

TEST_F(GameControllerTest, ANewLevelLoadsWithItsListsContentBoundaryAndFirstState) {
    play(newLevel());
    GameController& c = controller();
    std::vector<RyxBase*> layerOrder;
    for (RyxBase** list : c.listsInLayerOrder()) {
        layerOrder.push_back(*list);
    }
    // Both sides hold pointers, so a missing, extra or misplaced layer fails the comparison, not
    // just a wrong number of layers.
    EXPECT_EQ(childrenOf(c.contextGame), layerOrder);
    EXPECT_EQ(childrenOf(&c).size(), 4u);
    EXPECT_EQ(c.findHero()->position, V3(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(c.findSleigh()->position, V3(200.0f, 200.0f, 0.0f));
    EXPECT_NE(c.editor, nullptr);
    EXPECT_EQ(c.state, GameController::STATE_OPENING);
    // Loading fills the countdown from parTime. The bonus level tests depend on this when they set
    // parTime before the load.
    EXPECT_FLOAT_EQ(c.bonusTimeLeft, static_cast<float>(c.parTime));

    const std::vector<ZynObject*> boundaries = boundariesOf(c);
    ASSERT_EQ(boundaries.size(), 1u);
    Hull& hull = *boundaries[0]->pHull;
    // Corners are compared by index, so their order matters as well as their places: from the top
    // left down, across to the right and up again, counter-clockwise with y pointing up. The area
    // is 8000 wide and reaches from y -240 to 4800.
    const V3 corners[] = {{-4000, 4800, 0}, {-4000, -240, 0}, {4000, -240, 0}, {4000, 4800, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hull.getVertex(i)->vertex, corners[i]) << i;
    }
    ASSERT_EQ(c.bgList->countChildren(), 1);
    EXPECT_EQ(c.weatherList->countChildren(), 0);

    // Every load makes its own boundary again, never one more.
    play(newLevel());
    EXPECT_EQ(boundariesOf(controller()).size(), 1u);
}

// Needed and extra presents add up to the presents in the level: 12 split into 10 and 2, while 8
// are all needed and leave 0. The controller and its run statistics must hold the same needed
// count.
TEST_F(GameControllerTest, PresentsNeededFollowThePresentsOfTheLevel) {
    const struct {
        int presents;
        int32_t needed;
        int32_t extras;
    } rows[] = {{12, 10, 2}, {8, 8, 0}};
    for (const auto& row : rows) {
        play(newLevel([&](GameController& made) { addPresents(made, row.presents); }));
        EXPECT_EQ(controller().presentsNeeded, row.needed);
        EXPECT_EQ(controller().runStats.presentsNeeded, row.needed);
        EXPECT_EQ(controller().runStats.extraPresents, row.extras);
    }
}

TEST_F(GameControllerTest, SnowFallsOnlyWithWeatherAndHighDetail) {
    const struct {
        float weather;
        int32_t detail;
        int snow;
    } rows[] = {{0.0f, 1, 0}, {0.5f, 1, 1}, {0.5f, 0, 0}};
    for (const auto& row : rows) {
        // The detail setting has to be in place before play(), since the snow is created while the
        // level loads. With weather 0.5, detail 1 gives one snow object and detail 0 gives none.
        game->game->configuration.detail = row.detail;
        play(newLevel([&](GameController& made) { made.weatherIntensity = row.weather; }));
        EXPECT_EQ(controller().weatherList->countChildren(), row.snow) << row.weather << " " << row.detail;
    }
}

TEST_F(GameControllerTest, SnowBeyondTheWeatherLimitFallsAsTheMostALevelMayAskFor) {
    game->game->configuration.detail = 1;
    const struct {
        float weather;
        int32_t flakes;
    } rows[] = {{1e7f, 512}, {2147483648.0f, 512}, {INFINITY, 512}, {4.0f, 512}, {0.5f, 64}};
    // The count grows by 128 flakes per unit of weather up to 512: 0.5 gives 64 and 4.0 just
    // reaches the limit. 2147483648 is one more than an int32_t can hold and infinity has no
    // integer value, so the limit must apply before the value becomes an integer.
    for (const auto& row : rows) {
        play(newLevel([&](GameController& made) { made.weatherIntensity = row.weather; }));
        ASSERT_EQ(controller().weatherList->countChildren(), 1) << row.weather;
        EXPECT_EQ(static_cast<SnowFall*>(controller().weatherList->firstChild)->count, row.flakes)
            << row.weather;
    }
    // NaN compares false with everything, so it needs its own row: it must count as no weather
    // rather than slip past the limit.
    play(newLevel([&](GameController& made) { made.weatherIntensity = NAN; }));
    EXPECT_EQ(controller().weatherList->countChildren(), 0);
}

TEST_F(GameControllerTest, TheUseCandidateIsTheHighestPriorityThenTheNearest) {
    play(newLevel());
    gotoState(GameController::STATE_PLAYING);
    GameController& c = controller();
    // Priority decides before distance: the stub at distance 5 loses because its priority is 2,
    // and of the two with priority 3 the one at 10 beats the one at 20.
    auto* far = new UsableStub(3, 20.0f);
    auto* near = new UsableStub(3, 10.0f);
    auto* nearest = new UsableStub(2, 5.0f);
    for (RyxBase* object :
         {static_cast<RyxBase*>(far), static_cast<RyxBase*>(near), static_cast<RyxBase*>(nearest)}) {
        c.objectList->addChild(object);
    }
    press(KEY_X);
    EXPECT_EQ(c.useCandidate.target, near);
    EXPECT_EQ(c.useCandidatePriority, 3);
    EXPECT_FLOAT_EQ(c.useCandidateDistance, 10.0f);
    // The other order picks the same one.
    c.objectList->removeChild(far);
    // Taking the far stub out and adding it again changes its place in the list, so a search that
    // merely kept the first or last match would now choose differently.
    c.objectList->addChild(far);
    // A frame without the key pressed empties the candidate and resets its priority to 0, so the
    // next press is judged afresh and not against the old winner.
    frame();
    EXPECT_EQ(c.useCandidate.target, nullptr);
    EXPECT_EQ(c.useCandidatePriority, 0);
    press(KEY_X);
    EXPECT_EQ(c.useCandidate.target, near);
    frame();
}

TEST_F(GameControllerTest, ABonusLevelRunsOutOfTimeAfterItsParTime) {
    play(newLevel([](GameController& made) {
        made.bBonusLevel = true;
        made.parTime = 2.0;
    }));
    gotoState(GameController::STATE_PLAYING);
    // The 64 frames use up the 2.0 seconds, 1/32 second each, a step that binary floating point
    // holds exactly, so the countdown can be compared with 0 directly. The level is still playing
    // at that point; the following frame sees the spent time and ends it, which makes 65 play
    // frames.
    for (int tick = 1; tick <= 64; ++tick) {
        frame();
        ASSERT_EQ(controller().state, GameController::STATE_PLAYING) << tick;
    }
    EXPECT_EQ(controller().bonusTimeLeft, 0.0f);
    frame();
    EXPECT_EQ(controller().state, GameController::STATE_LEVEL_OVER);
    EXPECT_EQ(controller().playFrameCount, 65);
}

TEST_F(GameControllerTest, ABonusLevelWhoseTimeRunsOutAsSantaRestsEndsOnce) {
    play(newLevel([](GameController& made) { made.bBonusLevel = true; }));
    gotoState(GameController::STATE_PLAYING);
    GameController& c = controller();
    auto& hero = static_cast<PhysObject&>(*c.findHero());
    // Sets up both events for the same frame: the last movement lies a second back and Santa
    // stands on the sleigh, so he counts as resting, while the 0.001 seconds left are shorter than
    // one frame.
    c.lastMoveInputTime = c.time - 1.0;
    c.bonusTimeLeft = 0.001f;
    hero.state = 1;
    hero.setStandingOn(static_cast<HullSegment*>(c.findSleigh()->pHull->segments.firstChild));
    ASSERT_TRUE(c.isHeroResting());
    int levelEnds = 0;
    // The watch counts entries into STATE_LEVEL_OVER, because the final state alone would look the
    // same after one end or two. It receives the address of a local counter, so it must be removed
    // before this function returns.
    setStateWatch(
        [](StateBase& object, void* count) {
            if (dynamic_cast<GameController*>(&object) &&
                static_cast<GameController&>(object).state == GameController::STATE_LEVEL_OVER) {
                ++*static_cast<int*>(count);
            }
        },
        &levelEnds);
    frame();
    setStateWatch(nullptr, nullptr);
    EXPECT_EQ(c.state, GameController::STATE_LEVEL_OVER);
    EXPECT_EQ(levelEnds, 1);
}

// A client's own tick asks for state changes (a countdown ending, Santa resting) but leaves them to the
// server, whose changes it receives.
TEST_F(GameControllerTest, AClientsRequestsNeverChangeTheLevelState) {
    play(newLevel());
    gotoState(GameController::STATE_PLAYING);
    GameController& c = controller();
    // Declared before the scope that uses it, so it outlives that scope. Leaving the inner block
    // brings the server's side back before the checks.
    NetRole client(2, false, u"FVL", 1.11, u"Client", 0.05);
    {
        RoleScope clientScope(&client, nullptr);
        // One immediate and one delayed request: the first would change state, the second
        // stateGoto, so both fields are checked. The later request through the fixture shows that
        // the role, not the level, held these back.
        c.gotoState(GameController::STATE_LEVEL_OVER, 0.0);
        c.gotoState(GameController::STATE_AT_SLEIGH, 1.0);
    }
    EXPECT_EQ(c.state, GameController::STATE_PLAYING);
    EXPECT_EQ(c.stateGoto, GameController::STATE_PLAYING);
    gotoState(GameController::STATE_LEVEL_OVER);
    EXPECT_EQ(c.state, GameController::STATE_LEVEL_OVER);
}

TEST_F(GameControllerTest, RestingOnTheSleighChecksThePresentsASecondLater) {
    play(newLevel());
    gotoState(GameController::STATE_PLAYING);
    GameController& c = controller();
    auto& hero = static_cast<PhysObject&>(*c.findHero());
    // Santa's own tick moves him on; he is put back on the sleigh before each frame.
    auto* seat = static_cast<HullSegment*>(c.findSleigh()->pHull->segments.firstChild);
    for (int i = 0; i < 5; ++i) {
        hero.state = 1;
        hero.setStandingOn(seat);
        frame();
    }
    // Five seated frames are enough for the controller to ask for the sleigh check. From here its
    // one second delay runs on although Santa is taken off the seat.
    ASSERT_EQ(c.stateGoto, GameController::STATE_AT_SLEIGH);
    const double started = c.time;
    hero.setStandingOn(nullptr);
    // The limit of two seconds keeps the loop from running forever if the change never comes; the
    // state check after it then fails instead.
    while (c.state == GameController::STATE_PLAYING && c.time < started + 2.0) {
        frame();
    }
    // The check at the sleigh moves straight on to waiting for Santa to leave it.
    EXPECT_EQ(c.state, GameController::STATE_PRESENTS_MISSING);
    EXPECT_NEAR(c.time - started, 1.0, 2 * STEP);
    frame();
    EXPECT_EQ(c.state, GameController::STATE_PLAYING);
}

TEST_F(GameControllerTest, RepeatedDelayedRequestsKeepThePendingTime) {
    play(newLevel());
    gotoState(GameController::STATE_PLAYING);
    // A request is repeated before every frame. After 31 frames of 1/32 second the one second
    // delay is not yet over, and the 32nd completes it. If each request started the delay again,
    // the state would never change.
    for (int tick = 0; tick < 31; ++tick) {
        gotoState(GameController::STATE_AT_SLEIGH, 1.0);
        frame();
        ASSERT_EQ(controller().state, GameController::STATE_PLAYING) << tick;
    }
    gotoState(GameController::STATE_AT_SLEIGH, 1.0);
    frame();
    // Santa is not on the sleigh: the check moves straight on to waiting for him.
    EXPECT_EQ(controller().state, GameController::STATE_PRESENTS_MISSING);
}

TEST_F(GameControllerTest, CheatKeysWorkOnlyWhenCheatsAreAllowed) {
    play(newLevel());
    gotoState(GameController::STATE_PLAYING);
    GameController& c = controller();
    press(KEY_F5);
    press(KEY_F8);
    EXPECT_FALSE(c.cheatsUsed);
    EXPECT_EQ(c.runStats.presentsDelivered, 0);

    game->game->configuration.bAllowCheats = true;
    press(KEY_F5);
    int cells = 0;
    for (uint8_t cell : c.revealedMap) {
        cells += cell;
    }
    // Every revealed cell holds 1, so the sum is the number of cells, and 49152 means the whole
    // map is uncovered.
    EXPECT_EQ(cells, 49152);
    EXPECT_TRUE(c.cheatsUsed);
    // With a need of one, the second press must not raise the delivered count past it.
    c.runStats.presentsNeeded = 1;
    press(KEY_F8);
    press(KEY_F8);
    EXPECT_EQ(c.runStats.presentsDelivered, 1);
}

TEST_F(GameControllerTest, TheStatisticsAndMapKeysOpenTheirOverlaysBuiltButNoMapOnABonusLevel) {
    const GameConfiguration& config = game->game->configuration;
    struct Row {
        bool bBonus;
        int key;
        // Null means the key must open nothing, as for the map on a bonus level.
        const RuntimeClass* opened;
    };
    const Row rows[] = {
        {false, config.keyBindings[GameConfiguration::MAP].primary, &OverlayMiniMap::classRecord},
        {false, config.keyBindings[GameConfiguration::ALTFIRE].primary, &ContextStatistics::classRecord},
        {true, config.keyBindings[GameConfiguration::MAP].primary, nullptr},
        {true, config.keyBindings[GameConfiguration::ALTFIRE].primary, &ContextStatistics::classRecord},
    };
    for (const Row& row : rows) {
        play(newLevel([&](GameController& made) { made.bBonusLevel = row.bBonus; }));
        gotoState(GameController::STATE_PLAYING);
        press(row.key);
        const Overlay* shown = root().contextOverlay;
        ASSERT_EQ(shown ? shown->getClass() : nullptr, row.opened) << row.bBonus << " " << row.key;
        if (!shown) {
            continue;
        }
        // Built when opened: the map has its masked picture, the statistics their page.
        if (row.opened == &OverlayMiniMap::classRecord) {
            EXPECT_NE(static_cast<const OverlayMiniMap*>(shown)->minimapTexture, nullptr);
        }
        EXPECT_GT(shown->countChildren(), 3);
        RoleScope scope(&server(), nullptr);
        // Closed under the server's role at the end of each row, so the next row's result cannot
        // come from an overlay left open.
        root().local_closeOverlay();
    }
}

// Needs no level, as the function is static. 600 frames in 20 seconds give 30; zero or negative
// time gives 0 instead of a division, and INT32_MAX frames in a millisecond stay at INT32_MAX
// instead of overflowing.
TEST(GameControllerFpsTest, AverageFramesPerSecond) {
    EXPECT_EQ(GameController::computeAverageFps(600, 20.0), 30);
    EXPECT_EQ(GameController::computeAverageFps(600, 0.0), 0);
    EXPECT_EQ(GameController::computeAverageFps(5, -1.0), 0);
    EXPECT_EQ(GameController::computeAverageFps(INT32_MAX, 0.001), INT32_MAX);
}

TEST_F(GameControllerTest, TheExploredMapMarksALensUnderTheView) {
    play(newLevel());
    GameController& c = controller();
    Camera& camera = *c.contextGame->pCamera;
    // Clears the map first, so each total covers one call alone. The camera looks straight along z
    // at the point under the eye, which centres the revealed lens there.
    const auto markFrom = [&](V3 eye) {
        c.revealedMap.fill(0);
        camera.eye = eye;
        camera.lookAt = V3(eye.x, eye.y, 0.0f);
        c.markExploredMap();
    };
    const auto rowCells = [&](int row) {
        std::vector<int> columns;
        for (int x = 0; x < GameController::MINIMAP_WIDTH; ++x) {
            if (c.revealedMap[static_cast<size_t>(row * GameController::MINIMAP_WIDTH + x)]) {
                columns.push_back(x);
            }
        }
        return columns;
    };
    const auto total = [&] {
        int cells = 0;
        for (uint8_t cell : c.revealedMap) {
            cells += cell;
        }
        return cells;
    };
    markFrom(V3(0.0f, 240.0f, -400.0f));
    EXPECT_EQ(total(), 332);
    EXPECT_TRUE(rowCells(171).empty());
    EXPECT_FALSE(rowCells(172).empty());
    EXPECT_FALSE(rowCells(190).empty());
    const std::vector<int> middle = rowCells(181);
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(middle.front(), 114);
    EXPECT_EQ(middle.back(), 139);

    markFrom(V3(0.0f, 0.0f, -400.0f));
    // Exactly half of the 332 cells above: with the eye at y 0 the lower half of the lens falls
    // past the map's bottom edge and is dropped, not wrapped or moved inside.
    EXPECT_EQ(total(), 166);

    markFrom(V3(0.0f, 2400.0f, -4000.0f));
    EXPECT_EQ(total(), 30882);
    EXPECT_TRUE(rowCells(0).empty());
    EXPECT_FALSE(rowCells(1).empty());

    // Areas that cover nothing mark nothing.
    for (const GameController::PlayingArea& area :
         {GameController::PlayingArea{0, 4800, 0, 0}, GameController::PlayingArea{4000, 4800, -4000, 0},
          GameController::PlayingArea{-4000, 0, 4000, 4800},
          GameController::PlayingArea{NAN, 4800, 4000, 0}}) {
        c.playingArea = area;
        markFrom(V3(0.0f, 240.0f, -400.0f));
        EXPECT_EQ(total(), 0) << area.left << " " << area.right << " " << area.top;
    }
}

TEST_F(GameControllerTest, MessagesShowOnTheirLineAndReplaceTheLast) {
    play(newLevel());
    GameController& c = controller();
    c.local_setMessage(GameController::MESSAGE_LINE_1, 697, 2.0f, u"");
    EXPECT_EQ(c.contextHUD->messageLine1.countChildren(), 12);
    // A line has one child per character, so 3 after the earlier 12 shows that the old text was
    // removed and not added to.
    c.local_setMessage(GameController::MESSAGE_LINE_1, 0, 2.0f, u"GO!");
    EXPECT_EQ(c.contextHUD->messageLine1.countChildren(), 3);
    c.local_setMessage(GameController::MESSAGE_LINE_2, 0, 2.0f, u"Hi");
    EXPECT_EQ(c.contextHUD->messageLine2.countChildren(), 2);
    c.local_setMessage(3, 0, 2.0f, u"lost");
    EXPECT_NE(log().find("Unknown messenger."), std::string::npos);
}

// The calls' arguments after the target, as a peer reads them.
std::vector<uint8_t> argumentBytes(RPC& call) {
    Packet targetOnly(Packet::NETWORK, -1);
    // The qualified call skips virtual dispatch and writes only the part common to all calls. Its
    // length marks where the arguments start in the whole packet, which holds as long as each call
    // writes that common part first.
    call.RPC::netSerialize(targetOnly);
    Packet whole(Packet::NETWORK, -1);
    call.netSerialize(whole);
    return std::vector<uint8_t>(whole.data() + targetOnly.getLength(), whole.data() + whole.getLength());
}

TEST_F(GameControllerTest, TheClientCallsCarryTheirArgumentsAndRunOnlyOnAClient) {
    play(newLevel());
    GameController& c = controller();
    RoleScope scope(&server(), nullptr);
    RpcSetMessage message(&c, 1, 697, u"", 2.0f);
    // 697 takes two bytes: 0xB9 carries the low six bits, 57, with the top bit saying that more
    // follows, and 0x0A adds 10 times 64. The last two bytes are 2.0 as a half float, 0x4000, low
    // byte first.
    EXPECT_EQ(argumentBytes(message), (std::vector<uint8_t>{0x01, 0xB9, 0x0A, 0x00, 0x00, 0x40}));
    RpcSetMessageForNode nodeMessage(&c, 0x12345678u, 2, 0, u"", 1.0f);
    EXPECT_EQ(argumentBytes(nodeMessage),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0x02, 0x00, 0x00, 0x00, 0x3C}));
    RpcShakeCamera shake(&c, 1.0f, 0.5f);
    EXPECT_EQ(argumentBytes(shake), (std::vector<uint8_t>{0x00, 0x3C, 0x00, 0x38}));

    // The same call object runs twice: under the server's role it leaves the line empty, and under
    // the client's role below it fills it.
    message.executeLocally();
    EXPECT_EQ(c.contextHUD->messageLine1.countChildren(), 0);
    NetRole client(2, false, u"FVL", 1.11, u"Client", 0.05);
    RoleScope clientScope(&client, nullptr);
    message.executeLocally();
    EXPECT_EQ(c.contextHUD->messageLine1.countChildren(), 12);
    // The message for a node is shown only where the id matches the running role's hostUID; one
    // more than that id is ignored, and the exact id puts the four characters of the text on the
    // line.
    RpcSetMessageForNode other(&c, static_cast<uint32_t>(client.hostUID) + 1, 2, 0, u"Mine", 1.0f);
    other.executeLocally();
    EXPECT_EQ(c.contextHUD->messageLine2.countChildren(), 0);
    RpcSetMessageForNode mine(&c, static_cast<uint32_t>(client.hostUID), 2, 0, u"Mine", 1.0f);
    mine.executeLocally();
    EXPECT_EQ(c.contextHUD->messageLine2.countChildren(), 4);
    shake.executeLocally();
    EXPECT_DOUBLE_EQ(static_cast<WaypointCamera&>(*c.contextGame->pCamera).shakeAmplitude, 1.0);
}

} // namespace
