/*
 * Plays whole scenarios of the Santa level through the real game loop, with injected keys, and
 * checks at which ticks things happen. The constructor builds and saves the level, loads it into
 * the running game and switches the controller to play; after that tickWith is the one way time
 * moves on. It increments tick after the frame, so the loops choose keys by tick + 1, the tick
 * about to run, and check results by tick. Exact tick numbers depend on the level's layout, the
 * seed and the movement constants, so a change to one of them can shift many expectations.
 */
#include "support/LevelFixture.h"
#include "support/LevelTest.h"
#include "support/SantaLevel.h"
#include "support/SoundLog.h"

#include "actors/Pocket.h"
#include "actors/Present.h"
#include "actors/PresentRuin.h"
#include "actors/Santa.h"
#include "actors/SantaPart.h"
#include "actors/SantaPocketTable.h"
#include "actors/Sleigh.h"
#include "app/MyGlobal.h"
#include "level/ContextBlender.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/StateWatch.h"
#include "support/TestClock.h"
#include "util/Random.h"
#include "world/Area.h"
#include "world/Hull.h"
#include "world/HullSegment.h"

#include <ryx/platform/DirectInput.h>
#include <ryx/platform/Headless.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr int AREA_WATER = 2;

// The level of the Santa scenarios, saved by the level fixture and played by the level runner from the
// first tick of play (state 4 at once, a camera following Santa), in ticks of 1/64 s counted from 1.
class SantaLevelRunTest : public LevelTest {
  protected:
    SantaLevelRunTest() {
        std::vector<uint8_t> bytes;
        {
            // The fixture lives in its own scope, so it is gone before the game runs its first
            // frame and loads the bytes.
            LevelFixture fixture;
            buildSantaLevel(fixture);
            bytes = fixture.save();
        }
        // A frame's step is the one measured by the frame before it: the level's first frame takes 1/64 s.
        game->frame(DT);
        play(bytes);
        startPlaying();
    }

    // Needs a loaded level, since it works on the level's controller, and runs under the server's
    // role scope because it changes the controller's state directly.
    void startPlaying() {
        RoleScope scope(&server(), nullptr);
        controller().gotoState(GameController::STATE_PLAYING, 0.0);
        controller().contextGame->waypointCamera()->addChild(new FollowCamera);
        // Seeded last, so that draws made while loading do not shift the random numbers of play.
        seedRandomGenerator(1);
    }

    // Looks the key up in the game's own configuration, so the scenarios still work when the
    // default keys change.
    int code(GameConfiguration::KeyBindingIndex binding) const {
        return game->game->configuration.keyBindings[static_cast<size_t>(binding)].primary;
    }

    // One tick with exactly the bindings down.
    void tickWith(const std::set<GameConfiguration::KeyBindingIndex>& down) {
        for (auto binding : {GameConfiguration::LEFT, GameConfiguration::RIGHT, GameConfiguration::UP,
                             GameConfiguration::FIRE}) {
            // All four bindings are written each tick, so one that is not in the set is released
            // and not left down from the tick before.
            platform::injectKeyboardKey(static_cast<uint8_t>(code(binding)), down.count(binding) > 0);
        }
        game->frame(DT);
        ++tick;
    }

    // Returns the first object in the list that is a T or derived from it, or null. santa() and
    // sleigh() dereference the result at once, so they may be used only while the level holds one.
    template <class T> T* first(RyxBase* list) {
        for (ChildIterator it(list, 0); !it.bDone; it.next()) {
            if (auto* object = dynamic_cast<T*>(static_cast<RyxBase*>(it.current))) {
                return object;
            }
        }
        return nullptr;
    }

    Santa& santa() { return *first<Santa>(controller().santaList); }
    Sleigh& sleigh() { return *first<Sleigh>(controller().sleighList); }

    Present* present(int address) {
        for (ChildIterator it(controller().presentList, 0); !it.bDone; it.next()) {
            auto* p = dynamic_cast<Present*>(static_cast<RyxBase*>(it.current));
            // Sacks are passed over even if their address matches, because they are not what a
            // house waits for.
            if (p && !p->bIsSack && p->deliveryAddress == address) {
                return p;
            }
        }
        return nullptr;
    }

    // Looks two levels deep, through the children of each list of the game context, so the debris
    // is found in whichever list it was put.
    std::vector<PresentRuin*> debris() {
        std::vector<PresentRuin*> found;
        for (ChildIterator lists(controller().contextGame, 0); !lists.bDone; lists.next()) {
            for (ChildIterator it(static_cast<RyxBase*>(lists.current), 0); !it.bDone; it.next()) {
                if (auto* ruin = dynamic_cast<PresentRuin*>(static_cast<RyxBase*>(it.current))) {
                    found.push_back(ruin);
                }
            }
        }
        return found;
    }

    // Follows the ground segment to its hull and the hull to its owner; a null segment or hull
    // means false, as when Santa is in the air.
    bool standsOnHullOf(const RyxBase* owner) {
        const HullSegment* ground = santa().getStandingOn();
        return ground && ground->pHull && ground->pHull->pRef.target == owner;
    }

    // The draws of one tick's frame, recorded by the headless device.
    std::vector<platform::HeadlessDraw> recordFrame() {
        platform::HeadlessDrawLog& log = platform::headlessDrawLog();
        // Cleared first, because the log is global and may hold draws from before. The recorded
        // frame is a normal tick without keys and counts in tick.
        log.draws.clear();
        log.bRecording = true;
        tickWith({});
        log.bRecording = false;
        return std::move(log.draws);
    }

    SoundLog sounds;
    int tick = 0;
};

using B = GameConfiguration;

// The ticks at which the level controller entered its states, each change heard as it happens (a state
// whose entry leads on to another within the tick included).
class ControllerStates {
  public:
    // Installs itself as the state watch, a plain function with a context pointer. It holds
    // references to the controller and the tick counter, so both must outlive it.
    ControllerStates(GameController& controller, const int& tick) : controller(controller), tick(tick) {
        setStateWatch(hear, this);
    }
    ~ControllerStates() { setStateWatch(nullptr, nullptr); }
    // Not copyable, since the watch keeps the address of this one object and the destructor
    // removes the watch.
    ControllerStates(const ControllerStates&) = delete;
    ControllerStates& operator=(const ControllerStates&) = delete;

    // The first tick in the state, or -1.
    int tickOf(int state) const {
        const auto found = entered.find(state);
        return found == entered.end() ? -1 : found->second;
    }

  private:
    static void hear(StateBase& object, void* context) {
        auto* self = static_cast<ControllerStates*>(context);
        // The watch hears state changes of other objects too, so they are filtered by address.
        if (&object == static_cast<StateBase*>(&self->controller)) {
            // Heard during the frame that makes the next tick.
            self->entered.emplace(object.state, self->tick + 1);
        }
    }

    GameController& controller;
    const int& tick;
    std::map<int, int> entered;
};

TEST_F(SantaLevelRunTest, AJumpOntoTheWoodenBoxAndDownAgain) {
    std::vector<float> heights;
    int onBox = -1;
    int down = -1;
    int jumpsOnBox = 0;
    while (tick < 150) {
        std::set<GameConfiguration::KeyBindingIndex> keys = {B::RIGHT};
        // FIRE goes down in tick 56 and stays down through 110, well past the landing on the box
        // at 94.
        if (tick + 1 >= 56 && tick + 1 <= 110) {
            keys.insert(B::FIRE);
        }
        tickWith(keys);
        // Tick n is stored at index n - 1, so heights[78] belongs to tick 79.
        heights.push_back(santa().physPoint.position.y);
        if (onBox < 0 && santa().getStandingOn() && santa().physPoint.position.y > 99) {
            onBox = tick;
            EXPECT_NEAR(santa().physPoint.position.x, 542.3672, 1e-3);
        }
        if (onBox > 0 && down < 0) {
            // Until Santa is down again, a height above 100.5 can only come from a second jump off
            // the box, whose top is at 100.
            jumpsOnBox = std::max(jumpsOnBox, santa().physPoint.position.y > 100.5f ? 1 : 0);
        }
        if (onBox > 0 && down < 0 && santa().getStandingOn() && santa().physPoint.position.y < 1) {
            down = tick;
            // Set to 1.0 by the hard landing, eased by the posing of the same tick.
            EXPECT_GT(santa().impactFlag, 0.9f);
        }
    }
    // The jump rises 12 units in tick 56 and half a unit less in each tick after it: 12 + 11.5 +
    // ... + 0.5 = 150 by tick 79, and 0 in tick 80, hence two equal heights.
    EXPECT_NEAR(heights[78], 150, 1e-3);
    EXPECT_NEAR(heights[79], 150, 1e-3);
    EXPECT_EQ(onBox, 94);
    // By the same sum the height is 104.5 in tick 93 and would be 97.5 in tick 94, below the box's
    // top, so Santa lands at 100 in that tick.
    EXPECT_NEAR(heights[93], 100, 1e-3);
    EXPECT_EQ(jumpsOnBox, 0) << "FIRE held from before the landing jumps only once";
    // Still on the box's line in the tick that passes its edge (112), falling from 113.
    EXPECT_EQ(down, 132);
}

TEST_F(SantaLevelRunTest, APresentCarriedToItsHouseIsDeliveredAndTheLevelEndsInTheSleigh) {
    Present* first = present(1);
    ASSERT_NE(first, nullptr);
    // The id is kept because the present is destroyed after its delivery; from then on the test
    // asks the server for the id and no longer reads the pointer.
    const int32_t firstUID = first->objectUID;
    // Must exist before the loop. Reading the controller's state after a tick would miss a state
    // that is entered and left within it, as happens at the sleigh.
    ControllerStates states(controller(), tick);
    int delivered = -1;
    int seated = -1;
    int statistics = -1;
    int takeOff = -1;
    // Ends as soon as the server reports a result, and 1200 ticks bound the run if it never does.
    while (tick < 1200 && server().resultCode == 0) {
        std::set<GameConfiguration::KeyBindingIndex> keys;
        if (tick + 1 <= 178) {
            keys.insert(B::RIGHT);
        }
        if (tick + 1 == 18) {
            keys.insert(B::UP);
        }
        // FIRE jumps the box at tick 56 and is pressed again in the tick after the statistics
        // appear. While statistics is still -1 the second comparison asks for tick 0, which never
        // comes, so it stays quiet until then.
        if (tick + 1 == 56 || tick + 1 == statistics + 1) {
            keys.insert(B::FIRE);
        }
        tickWith(keys);
        if (tick == 18) {
            EXPECT_EQ(santa().getPocket(kSantaRightPocket)->getCargo(), first);
        }
        // Testing delivered first also keeps the pointer from being read once the present may be
        // gone.
        if (delivered < 0 && first->state == Present::STATE_FLYING) {
            delivered = tick;
            EXPECT_EQ(controller().runStats.points, 10000);
            EXPECT_EQ(sounds.count(u"stardust"), 1);
        }
        // The flight into the house takes 64 ticks, one second: the object still exists at 63 and
        // is gone at 64.
        if (delivered > 0 && tick == delivered + 63) {
            EXPECT_NE(server().lookupObject(firstUID), nullptr) << "still flying in";
        }
        if (delivered > 0 && tick == delivered + 64) {
            EXPECT_EQ(server().lookupObject(firstUID), nullptr) << "gone once in the house";
        }
        if (seated < 0 && standsOnHullOf(&sleigh()) && santa().physPoint.position.y < -49) {
            seated = tick;
        }
        if (statistics < 0 && controller().state == GameController::STATE_STATISTICS) {
            statistics = tick;
        }
        if (takeOff < 0 && sleigh().state == Sleigh::STATE_PROPELLER_TURNING) {
            takeOff = tick;
        }
    }
    ASSERT_GT(delivered, 18);
    // The delivery comes after the pick-up in tick 18 and before the jump in tick 56, so it
    // happens while Santa walks past the house.
    EXPECT_LE(delivered, 54);
    EXPECT_EQ(controller().runStats.presentsDelivered, 1);
    EXPECT_EQ(seated, 189);
    // At the sleigh about 1.1 s after the last move input, and on to the level's end in the same tick.
    const int atSleigh = states.tickOf(GameController::STATE_AT_SLEIGH);
    // A band from 1.0 to 1.2 s accepts ticks 242 to 254, counted from the last tick with RIGHT
    // down, 178.
    EXPECT_NEAR((atSleigh - 178) * DT, 1.1, 0.1);
    EXPECT_EQ(states.tickOf(GameController::STATE_LEVEL_OVER), atSleigh);
    EXPECT_EQ(takeOff, atSleigh) << "the take-off starts with the end";
    EXPECT_GT(statistics, atSleigh);
    EXPECT_EQ(server().resultCode, 5);
}

TEST_F(SantaLevelRunTest, APresentCarriedIntoTheWaterIsRuinedAndWaitsAtItsPlaceAgain) {
    Present* second = present(2);
    ASSERT_NE(second, nullptr);
    int ruined = -1;
    // The loop stops at tick 231, which is 192 ticks or 3 s after the ruin at 39; by then the
    // present has to be waiting at its place again.
    while (tick < 231) {
        std::set<GameConfiguration::KeyBindingIndex> keys;
        if (tick + 1 <= 60) {
            keys.insert(B::LEFT);
        }
        if (tick + 1 == 18) {
            keys.insert(B::UP);
        }
        tickWith(keys);
        if (tick == 18) {
            EXPECT_EQ(santa().getPocket(kSantaRightPocket)->getCargo(), second);
        }
        if (ruined < 0 && second->state == Present::STATE_RUINED) {
            ruined = tick;
            // Checked in the same tick as the ruin, so the pocket may not keep the present even
            // for a moment.
            EXPECT_EQ(second->pocket, nullptr) << "a present ruined in hand leaves the pocket";
        }
        // Long after LEFT was released in tick 61, Santa has to be still in the water and, as
        // checked below, alive: it ruins presents but does not kill him.
        if (tick == 192) {
            auto* area = static_cast<Area*>(santa().currentArea.target);
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->areaType, AREA_WATER);
        }
    }
    EXPECT_EQ(ruined, 39);
    EXPECT_EQ(second->state, Present::STATE_WAITING);
    EXPECT_NEAR(second->physPoint.position.x, -100, 1e-3);
    EXPECT_NEAR(second->physPoint.position.y, 0, 1e-3);
    ASSERT_EQ(debris().size(), 1u);
    EXPECT_GT(debris()[0]->position.x, -450) << "the debris lies where the present was ruined, in the water";
    EXPECT_LT(debris()[0]->position.x, -250);
    EXPECT_EQ(santa().state, Santa::STATE_ALIVE);
    EXPECT_EQ(controller().runStats.presentsRuined, 1);
    EXPECT_EQ(controller().runStats.livesLost, 0);
}

TEST_F(SantaLevelRunTest, ThornsKillAndSantaReturnsToTheSavePoint) {
    int death = -1;
    int secondDeath = -1;
    // 600 ticks are enough for two deaths and too few for a third, because one follows the other
    // after 256 + 67 = 323 ticks at the earliest seen here.
    while (tick < 600) {
        tickWith({B::LEFT});
        if (death < 0 && santa().state == Santa::STATE_DYING) {
            death = tick;
        } else if (death > 0 && secondDeath < 0 && tick > death + 256 &&
                   santa().state == Santa::STATE_DYING) {
            secondDeath = tick;
        }
        if (death > 0 && tick == death + 256) {
            // Back at the save point's centre and one tick of play from it.
            EXPECT_EQ(santa().state, Santa::STATE_ALIVE);
            EXPECT_NEAR(santa().respawnPoint.x, -650, 1e-3);
            EXPECT_NEAR(santa().respawnPoint.y, 40, 1e-3);
            // One tick of acceleration at 3000 from rest gives 46.875 units per second, and that
            // over 1/64 s moves him about 0.73 to the left.
            EXPECT_NEAR(santa().physPoint.position.x, -650 - 3000 * DT * DT, 1e-3);
        }
    }
    ASSERT_GT(death, 0);
    // Santa starts again at the save point's centre, and this must not save a second time.
    EXPECT_EQ(sounds.count(u"saveProgress"), 1);
    // The blink of 1.06 s is 67.84 ticks. The respawn tick uses one and 66 more pass in safety, so
    // with LEFT held the thorns kill in the 67th tick after it.
    EXPECT_EQ(secondDeath, death + 256 + 67);
    EXPECT_EQ(controller().runStats.livesLost, 2);
}

TEST_F(SantaLevelRunTest, CarriedCargoIsDrawnBetweenTheFigurePartsByItsPocket) {
    Present* small = present(1);
    Present* sack = nullptr;
    for (ChildIterator it(controller().presentList, 0); !it.bDone; it.next()) {
        auto* p = dynamic_cast<Present*>(static_cast<RyxBase*>(it.current));
        // Keeps the current value for anything that is no sack, so the last sack in the list is
        // the one used.
        sack = p && p->bIsSack ? p : sack;
    }
    ASSERT_NE(sack, nullptr);
    using P = SantaPart;
    // The order in which the figure's parts are drawn. cargoPlace is the index at which the cargo
    // is inserted: 1 puts it right after the right arm, 4 between body and left arm, and 7 after
    // the eyes, last of all.
    const std::vector<std::string> figure = {"RightArm", "SecondLeg", "FirstLeg", "Body",
                                             "LeftArm",  "Head",      "Eyes"};
    const struct {
        Present* cargo;
        int pocket;
        size_t cargoPlace;
    } cases[] = {{small, kSantaRightPocket, 1}, {small, kSantaLeftPocket, 4}, {sack, kSantaLargePocket, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pocket);
        {
            // Lifted where Santa stands, so that it passes no house on its way into the hand.
            RoleScope scope(&server(), nullptr);
            c.cargo->editorSetPosition(santa().position.x, santa().position.y, 0);
            // The pocket is named directly, so the choice of hand by side and facing plays no
            // part, and the same small present can be tried in both.
            c.cargo->carry(&santa(), santa().getPocket(c.pocket));
        }
        // Recorded before the matrices are compared, so that the sprites' xform values are those
        // of the recorded frame.
        const std::vector<platform::HeadlessDraw> draws = recordFrame();
        const std::vector<std::pair<const Renderable*, std::string>> sprites = {
            {&santa().part(P::RightArm), "RightArm"}, {&santa().part(P::SecondLeg), "SecondLeg"},
            {&santa().part(P::FirstLeg), "FirstLeg"}, {&santa().part(P::Body), "Body"},
            {&santa().part(P::LeftArm), "LeftArm"},   {&santa().part(P::Head), "Head"},
            {&santa().part(P::Eyes), "Eyes"},         {c.cargo, "Cargo"}};
        // Each draw named by the sprite whose world matrix it was drawn with; runs of one sprite's pieces
        // count once.
        std::vector<std::string> order;
        for (const platform::HeadlessDraw& draw : draws) {
            for (const auto& [sprite, name] : sprites) {
                // The comparison is bit for bit. Draws that match no sprite, such as scenery, are
                // ignored. A sprite that is drawn again after another one appears twice in order
                // and fails the test.
                if (std::memcmp(&draw.world, &sprite->xform, sizeof draw.world) == 0 &&
                    (order.empty() || order.back() != name)) {
                    order.push_back(name);
                }
            }
        }
        std::vector<std::string> expected = figure;
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.cargoPlace), "Cargo");
        EXPECT_EQ(order, expected);
        RoleScope scope(&server(), nullptr);
        // The cargo is released before the next case, which puts the same present or the sack into
        // another pocket.
        c.cargo->carry(nullptr, nullptr);
    }
}

} // namespace
