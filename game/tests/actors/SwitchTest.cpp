/*
 * Exercises a Switch from use to effect: Santa is put in its zone, the switch is made the use
 * candidate and ticked, and the tests then look at its frame, its targets, the sounds and the
 * cameras. Targets are objects that count their activations, which shows both how often and in
 * which tick they were reached. Later tests cover the faulty automatic setting, which is fatal in
 * play, and the order in which a TriggerWatch is told of events.
 */
#include "support/FatalErrorCapture.h"
#include "support/TriggerTest.h"

#include "actors/Santa.h"
#include "actors/Switch.h"
#include "actors/TriggerWatch.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/WaypointCamera.h"
#include "object/ChildIterator.h"
#include "render/Skin.h"

#include <string>

namespace {

// A level object that counts the calls of its activate.
class CountingTarget : public ZynObject {
  public:
    void activate() override { ++activations; }
    int activations = 0;
};

class SwitchTest : public TriggerStageTest {
  protected:
    Switch* addSwitch(bool bOnceOnly, bool bAutomatic = false) {
        auto* lever = new Switch;
        // The flags have to be set before place, which checks their combination and picks the
        // frame.
        lever->bOnceOnly = bOnceOnly;
        lever->bAutomatic = bAutomatic;
        return place(lever, {200, 0, 0});
    }
    CountingTarget* addTarget(V3 position) { return place(new CountingTarget, position); }
    // Santa at the switch, which is this frame's use candidate.
    void use(Switch* lever) {
        putSantaAt(lever->position);
        chooseToUse(lever);
        lever->tick(0, DT);
        // Without this, later ticks in a test would count as further uses.
        chooseToUse(nullptr);
    }
    Skin* frame(int n) const {
        return FIND_RESOURCE(Skin, u"switch:" + std::u16string(1, char16_t(u'0' + n)));
    }
    int views() const {
        int count = 0;
        // Counts the cameras waiting on the game context; showing a target adds two of them.
        for (ChildIterator it(stage.controller()->contextGame->waypointCamera(), 0); !it.bDone; it.next()) {
            ++count;
        }
        return count;
    }
};

TEST_F(SwitchTest, ItsLookFollowsItsKindAndPosition) {
    // The frame is 0 for a one-use switch or 2 for a lever, plus 1 when it is on.
    const struct {
        bool bOnceOnly;
        bool bOn;
        int frame;
    } cases[] = {{true, false, 0}, {true, true, 1}, {false, false, 2}, {false, true, 3}};
    for (const auto& c : cases) {
        auto* lever = new Switch;
        lever->bOnceOnly = c.bOnceOnly;
        lever->bOn = c.bOn;
        place(lever, {200, 0, 0});
        EXPECT_EQ(lever->pSkin, frame(c.frame)) << c.frame;
        lever->destroy();
    }
    auto* hidden = new Switch;
    hidden->bInvisible = true;
    place(hidden, {200, 0, 0});
    EXPECT_EQ(hidden->pSkin, nullptr);
}

TEST_F(SwitchTest, ALeverTogglesAtEachUseAndActivatesItsTargetsInTheSameTick) {
    Switch* lever = addSwitch(false);
    CountingTarget* first = addTarget({900, 0, 0});
    CountingTarget* third = addTarget({950, 0, 0});
    lever->targets[0].link(first);
    // Slot 1 stays empty on purpose: a gap must not keep the later targets from being activated.
    lever->targets[2].link(third);
    use(lever);
    EXPECT_TRUE(lever->bOn);
    EXPECT_EQ(lever->pSkin, frame(3));
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(third->activations, 1);
    // Santa is still in the zone, but the switch is no longer the candidate.
    lever->tick(0, DT);
    EXPECT_EQ(first->activations, 1) << "once per use";
    use(lever);
    EXPECT_FALSE(lever->bOn);
    EXPECT_EQ(first->activations, 2);
    // Two uses give two sounds, the first for switching on and the second for switching off.
    EXPECT_EQ(sounds.names, (std::vector<std::u16string>{u"switchRaise", u"switchLower"}));
}

TEST_F(SwitchTest, ShowingTheTargetDelaysItAndStunsSanta) {
    Switch* lever = addSwitch(true);
    lever->bShowTarget = true;
    lever->transitionDelay = 1.5;
    lever->viewDelay = 2.0;
    lever->pActivationSound = FIND_RESOURCE(Sound, u"platformStart");
    CountingTarget* first = addTarget({100, 0, 0});
    lever->targets[0].link(first);
    use(lever);
    EXPECT_EQ(sounds.names, std::vector<std::u16string>{u"switchButton"});
    EXPECT_EQ(views(), 2);
    // The stun covers the way there, the rest and the way back: 1.5 + 2.0 + 1.5.
    EXPECT_EQ(santa->stunTime, 5.0);
    // The use itself was tick 1. The delay of 1.5 s lasts 96 ticks, so the targets are still
    // untouched at tick 96 and are activated at 97.
    for (int tick = 2; tick <= 96; ++tick) {
        lever->tick(0, DT);
    }
    EXPECT_EQ(first->activations, 0);
    lever->tick(0, DT);
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(sounds.count(u"platformStart"), 1);
}

TEST_F(SwitchTest, WithoutAFirstTargetNoCameraNoActivationSoundButTheOthersMove) {
    Switch* lever = addSwitch(true);
    lever->bShowTarget = true;
    lever->pActivationSound = FIND_RESOURCE(Sound, u"platformStart");
    CountingTarget* second = addTarget({900, 0, 0});
    CountingTarget* fifth = addTarget({950, 0, 0});
    lever->targets[1].link(second);
    lever->targets[4].link(fifth);
    use(lever);
    // The camera and the activation sound both depend on the first target. With that slot empty
    // there is nothing to show, so the remaining targets are activated at once, without the delay.
    EXPECT_EQ(views(), 0);
    EXPECT_EQ(santa->stunTime, 0.0);
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(fifth->activations, 1);
    EXPECT_EQ(sounds.count(u"platformStart"), 0);
}

TEST_F(SwitchTest, AOneUseSwitchFiresOnceAndAnAutomaticOneOnEntering) {
    Switch* button = addSwitch(true);
    CountingTarget* target = addTarget({900, 0, 0});
    button->targets[0].link(target);
    use(button);
    // The second use finds the switch already spent.
    use(button);
    EXPECT_EQ(target->activations, 1);

    button->destroy();
    Switch* automatic = addSwitch(true, true);
    automatic->targets[0].link(target);
    putSantaAt({0, 0, 0});
    // Santa is outside the zone, so the count must stay at the 1 left by the button.
    automatic->tick(0, DT);
    EXPECT_EQ(target->activations, 1);
    putSantaAt(automatic->position);
    // No candidate is chosen here: entering the zone is enough for an automatic switch.
    automatic->tick(0, DT);
    EXPECT_EQ(target->activations, 2);
    putSantaAt({0, 0, 0});
    automatic->tick(0, DT);
    putSantaAt(automatic->position);
    // Coming back in does not fire it again, as it is one-use.
    automatic->tick(0, DT);
    EXPECT_EQ(target->activations, 2);
}

TEST_F(SwitchTest, AnInvisibleSwitchIsSilentButStillWorks) {
    Switch* hidden = new Switch;
    hidden->bInvisible = true;
    hidden->pActivationSound = FIND_RESOURCE(Sound, u"platformStart");
    place(hidden, {200, 0, 0});
    CountingTarget* target = addTarget({100, 0, 0});
    hidden->targets[0].link(target);
    use(hidden);
    EXPECT_EQ(target->activations, 1);
    // Only the switch's own sound is dropped; the activation sound set on it still plays.
    EXPECT_EQ(sounds.names, std::vector<std::u16string>{u"platformStart"});
}

TEST_F(SwitchTest, AStunnedOrDeadSantaCannotUseIt) {
    Switch* lever = addSwitch(false);
    santa->stunTime = 0.5;
    use(lever);
    EXPECT_FALSE(lever->bOn);
    santa->stunTime = 0.0;
    // The stun is cleared first, so that the state alone has to block the use.
    santa->state = Santa::STATE_DYING;
    use(lever);
    EXPECT_FALSE(lever->bOn);
}

TEST_F(SwitchTest, AnAutomaticSwitchThatIsNotOneUseIsFatalInPlayAndLoggedInTheEditor) {
    auto* wrong = new Switch;
    wrong->bAutomatic = true;
    // The error is raised while the switch is being placed, so the whole call runs inside the
    // capture.
    const std::u16string text = fatalTextOf([&] { place(wrong, {200, 0, 0}); });
    EXPECT_NE(text.find(u"bOnceOnly"), std::u16string::npos);
    EXPECT_NE(text.find(u"Switch::netPostReplicate"), std::u16string::npos);

    stage.enterEditMode();
    auto* edited = new Switch;
    edited->bAutomatic = true;
    // In the editor the same mistake only leaves a log line, and the object can still be placed
    // and corrected.
    EXPECT_EQ(fatalTextOf([&] { place(edited, {300, 0, 0}); }), u"<no fatal error>");
    EXPECT_NE(log().find("is automatic but not one-use"), std::string::npos);
}

} // namespace

namespace {

// Notes what the watch hears, one word per call.
class RecordingWatch : public TriggerWatch {
  public:
    void onEnter(Trigger&) override { heard += "enter "; }
    void onLeave(Trigger&) override { heard += "leave "; }
    void onThrow(Trigger&, V3) override { heard += "throw "; }
    void onFire(Trigger&, bool bOn) override { heard += bOn ? "fire-on " : "fire-off "; }
    void onActivate(Trigger&, ZynObject&) override { heard += "activate "; }
    void onCamera(Trigger&, const FixedCamera& view) override {
        // A FollowCamera is also a FixedCamera, so the cast is what tells the two apart.
        heard += dynamic_cast<const FollowCamera*>(&view) ? "follow " : "fixed ";
    }
    void onSecret(Trigger&, int) override { heard += "secret "; }
    void onHint(Trigger&, bool, int, const std::u16string&) override { heard += "hint "; }
    void onSweet(Sweet&, int) override { heard += "sweet "; }
    std::string heard;
};

TEST_F(SwitchTest, TheWatchHearsTheZoneTheFiringTheCameraAndEachActivation) {
    RecordingWatch watch;
    setTriggerWatch(&watch);
    Switch* lever = addSwitch(false);
    lever->bShowTarget = true;
    lever->targets[0].link(addTarget({100, 0, 0}));
    lever->targets[1].link(addTarget({120, 0, 0}));
    use(lever);
    // Long enough for the delay before the activations to run out while the target is being shown.
    for (int tick = 0; tick < 64; ++tick) {
        lever->tick(0, DT);
    }
    putSantaAt({0, 0, 0});
    lever->tick(0, DT);
    // The watch is a local object, so its registration has to end before the test returns.
    setTriggerWatch(nullptr);
    // The cameras are announced before the activations because showing the target delays these.
    // Both targets are reported separately, and leaving comes last since Santa is moved out only
    // after the loop.
    EXPECT_EQ(watch.heard, "enter fire-on fixed follow activate activate leave ");
}

} // namespace
