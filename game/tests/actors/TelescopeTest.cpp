/*
 * Tests the Telescope, the use test it shares with hints and switches, and the secret areas. A
 * used telescope queues two cameras, one that glides to its lookAt point and one that returns to
 * Santa, and stuns him meanwhile. queryUsable decides whether a trigger may be used: by tap
 * distance in touch mode, by Santa's presence in the zone with keys. Most tests place Santa,
 * choose a candidate and tick the trigger themselves.
 */
#include "support/TriggerTest.h"

#include "actors/Santa.h"
#include "actors/SecretArea.h"
#include "actors/Switch.h"
#include "actors/Telescope.h"
#include "actors/TriggerHint.h"
#include "level/ContextBlender.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/WaypointCamera.h"
#include "object/ChildIterator.h"

#include <vector>

namespace {

class TelescopeTest : public TriggerStageTest {
  protected:
    std::vector<FixedCamera*> views() const {
        std::vector<FixedCamera*> list;
        for (ChildIterator it(stage.controller()->contextGame->waypointCamera(), 0); !it.bDone; it.next()) {
            list.push_back(dynamic_cast<FixedCamera*>(static_cast<RyxBase*>(it.current)));
        }
        return list;
    }
};

TEST_F(TelescopeTest, UsedItGlidesToItsPointRestsAndComesBackWhileSantaStandsStill) {
    auto* telescope = place(new Telescope, {300, 0, 0});
    telescope->lookAt = {1000, 2000, -500};
    telescope->transitionDelay = 1.0;
    telescope->viewDelay = 2.0;
    putSantaAt({300, 0, 0});
    chooseToUse(telescope);
    telescope->tick(0, DT);
    const std::vector<FixedCamera*> list = views();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_NE(list[0], nullptr);
    // The first camera must be a plain fixed one; the second is the one that follows Santa.
    EXPECT_EQ(dynamic_cast<FollowCamera*>(list[0]), nullptr);
    EXPECT_EQ(list[0]->duration, 1.0);
    EXPECT_EQ(list[0]->eye.z, -500.0f);
    auto* follow = dynamic_cast<FollowCamera*>(list[1]);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->duration, 1.0);
    // The return waits for the glide and the rest, 1.0 + 2.0, and then takes another 1.0, which
    // makes up the stun of 4.0.
    EXPECT_EQ(follow->delay, 3.0);
    EXPECT_EQ(santa->stunTime, 4.0);

    // The telescope is still the candidate and Santa still stands in its zone, so only the stun
    // can prevent a second pair of cameras.
    telescope->tick(0, DT);
    EXPECT_EQ(views().size(), 2u) << "a stunned Santa cannot use it again";
}

TEST_F(TelescopeTest, ItNeedsToBeTheUseCandidateWithSantaInItsZone) {
    auto* telescope = place(new Telescope, {300, 0, 0});
    putSantaAt({300, 0, 0});
    telescope->tick(0, DT);
    EXPECT_TRUE(views().empty());
    // The reverse of the case above: now it is the candidate, but Santa is outside its zone.
    putSantaAt({300 + 90, 0, 0});
    chooseToUse(telescope);
    telescope->tick(0, DT);
    EXPECT_TRUE(views().empty());
}

TEST_F(TelescopeTest, APointOnOrBehindTheSceneIsSeenFromTheDefaultDepth) {
    auto* telescope = place(new Telescope, {300, 0, 0});
    EXPECT_EQ(telescope->lookAt.z, -400.0f);
    telescope->lookAt = {0, 2000, 0};
    putSantaAt({300, 0, 0});
    chooseToUse(telescope);
    telescope->tick(0, DT);
    ASSERT_FALSE(views().empty());
    EXPECT_EQ(views()[0]->eye.z, -400.0f);
    // Only the camera gets the default depth; the stored point keeps the z it was given.
    EXPECT_EQ(telescope->lookAt.z, 0.0f);
    EXPECT_NE(log().find("behind the scene"), std::string::npos);
}

TEST_F(TelescopeTest, TheTubeAimsAtThePoint) {
    auto* telescope = new Telescope;
    telescope->rotation.z = 0.5f;
    // Set before placing, because the tube is aimed while the telescope is being placed.
    telescope->lookAt = {300 + 100, 100, -400};
    place(telescope, {300, 0, 0});
    // The point lies 100 across and 100 up, an angle of pi/4. The tube's rotation is relative to
    // the telescope, whose own 0.5 is therefore taken off, leaving about 0.285.
    EXPECT_NEAR(telescope->tube.rotation.z, std::atan(1.0f) - 0.5f, 1e-6);
}

// ---- The use test of the usable triggers ----

TEST_F(TelescopeTest, ATapUsesItOnlyWithinReachAndWithSantaNear) {
    setTouchMode(true);
    auto* telescope = place(new Telescope, {300, 0, 0});
    const V3 c = telescope->boundsCentre;
    // A tap counts below 100 from the centre of the bounds, and Santa must be less than 150 away.
    // At 99 and 150 the tap hits but Santa is too far, so a message appears; at 100 the tap misses
    // and nothing is said, however near he is.
    const struct {
        float tap;
        float santa;
        bool bUsable;
        bool bTooFar;
    } cases[] = {{99, 149, true, false}, {99, 150, false, true}, {100, 10, false, false}};
    for (const auto& k : cases) {
        // Clears the message of the previous case, which would otherwise be read again below.
        stage.controller()->fgEffectsList->deleteChildren();
        putSantaAt(telescope->position + V3(0, k.santa, 0));
        int priority = 0;
        float distance = 0;
        EXPECT_EQ(telescope->queryUsable(c.x + k.tap, c.y, c.z, &priority, &distance), k.bUsable) << k.tap;
        // Priority and distance are checked only after a hit; the distance is that of the tap from
        // the centre.
        if (k.bUsable) {
            EXPECT_EQ(priority, 2);
            EXPECT_NEAR(distance, k.tap, 1e-3);
        }
        EXPECT_EQ(floatingTexts(), k.bTooFar ? u"TOO FAR AWAY;" : u"") << k.santa;
    }
}

TEST_F(TelescopeTest, UseTestsOfHintsAndSwitches) {
    setTouchMode(true);
    auto* hint = new TriggerHint;
    hint->bAutomatic = false;
    place(hint, {-300, 0, 0});
    // Left at its default setting, it is automatic and so can never be chosen for use, even by a
    // tap on its centre.
    auto* automatic = place(new TriggerHint, {-300, 0, 0});
    auto* button = new Switch;
    button->bOnceOnly = true;
    place(button, {-300, 0, 0});
    putSantaAt(hint->position + V3(0, 249, 0));
    int priority = 0;
    float distance = 0;
    // The three triggers stand on the same point, so this one centre serves for all the taps.
    const V3 c = hint->boundsCentre;
    // A hint has a smaller reach than a telescope: 49 hits and 50 misses.
    EXPECT_TRUE(hint->queryUsable(c.x + 49, c.y, c.z, &priority, &distance));
    EXPECT_FALSE(hint->queryUsable(c.x + 50, c.y, c.z, &priority, &distance));
    EXPECT_FALSE(automatic->queryUsable(c.x, c.y, c.z, &priority, &distance));
    putSantaAt(button->position);
    EXPECT_TRUE(button->queryUsable(c.x, c.y, c.z, &priority, &distance));
    button->bAvailable = false;
    EXPECT_FALSE(button->queryUsable(c.x, c.y, c.z, &priority, &distance));
}

TEST_F(TelescopeTest, WithKeysSantaMustBeInTheZone) {
    auto* telescope = place(new Telescope, {300, 0, 0});
    putSantaAt({300 + 60, 0, 0});
    int priority = 0;
    float distance = 0;
    // Santa already stands in the zone, but the trigger learns of it in its tick, so a query
    // before the first tick still fails.
    EXPECT_FALSE(telescope->queryUsable(0, 0, 0, &priority, &distance));
    telescope->tick(0, DT);
    EXPECT_TRUE(telescope->queryUsable(0, 0, 0, &priority, &distance));
    EXPECT_EQ(priority, 2);
    // Without a tap the distance is measured from Santa to the centre of the bounds.
    EXPECT_NEAR(distance, santa->position.distance(telescope->boundsCentre), 1e-4);
}

// ---- Secret areas ----

TEST_F(TelescopeTest, ASecretAreaCountsOnceWithItsPoints) {
    auto* secret = place(new SecretArea, {-500, 0, 0});
    GameController* GC = stage.controller();
    EXPECT_EQ(secret->pLevelList, GC->secretList);
    GC->runStats.points = 4000;
    putSantaAt({-500, 0, 0});
    secret->tick(0, DT);
    // The area is worth 5000: 4000 + 5000 = 9000.
    EXPECT_EQ(GC->runStats.points, 9000);
    EXPECT_EQ(GC->runStats.secretsFound, 1);
    EXPECT_EQ(sounds.count(u"secretArea"), 1);
    // Leaving and entering again must not add points a second time.
    putSantaAt({0, 0, 0});
    secret->tick(0, DT);
    putSantaAt({-500, 0, 0});
    secret->tick(0, DT);
    EXPECT_EQ(GC->runStats.points, 9000);
    EXPECT_EQ(GC->runStats.secretsFound, 1);
}

} // namespace
