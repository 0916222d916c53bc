/*
 * Checks creatures that shuttle along Bezier paths, mainly the firefly and the hedgehog: facing,
 * animation, leg poses, and what they do to Santa and presents. A follower is linked to its path,
 * placed on the stage and ticked; its shuttle moves alpha between 0 and 1, and the path turns
 * alpha into a position and an angle. The last tests cover followers with no usable path, which
 * stay put but go on animating, killing and ruining.
 */
#include "actors/Firefly.h"
#include "actors/Hedgehog.h"
#include "actors/PathPlatform.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"
#include "support/CreatureTest.h"
#include "support/TestTolerances.h"
#include "util/MathUtils.h"
#include "world/BezierPath.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

class PathCreaturesTest : public CreatureTest {
  protected:
    // A level path along x from the start through the length (even speed).
    BezierPath* flatPath(V3 start, float length) {
        // Handles of a third of the length put the control points at 0, 1/3, 2/3 and 1 of it,
        // which reduces the cubic to x = length * t. Equal steps of alpha then cover equal
        // distances.
        const float third = length / 3.0f;
        return addPath(start, {{{0, 0, 0}, {third, 0, 0}}, {{length, 0, 0}, {third, 0, 0}}});
    }

    // The path is linked before the creature is placed and ticked. The creature also joins the
    // ticked list, so tickFrame advances it.
    template <class T> T* follower(BezierPath* path, V3 position = {}) {
        auto* creature = new T;
        creature->pPath.link(path);
        place(creature, position);
        ticked.push_back(creature);
        return creature;
    }

    // Identifies the frame by skin pointer within the named texture, or gives -1 if the skin
    // belongs to none of its frames.
    int frameNumber(const Renderable& object, const std::u16string& image) const {
        const auto* texture = static_cast<Texture*>(ryx->pResourceManager->find(true, image));
        for (size_t i = 0; i < texture->skins.size(); ++i) {
            if (texture->skins[i] == object.pSkin) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(PathCreaturesTest, FacesItsWayOfTravel) {
    // The sign is that of the horizontal travel: an angle pointing left and a dir of -1 each flip
    // it, and together they cancel. An angle of -2.0 lies beyond a quarter turn and so counts as
    // left, while exactly vertical stretches count as right.
    const struct {
        float angle;
        int dir;
        float xScale;
    } cases[] = {{kPi, 1, -1.0f},   {kPi, -1, 1.0f},    {0.0f, 1, 1.0f},      {0.0f, -1, -1.0f},
                 {-2.0f, 1, -1.0f}, {kHalfPi, 1, 1.0f}, {-kHalfPi, -1, -1.0f}};
    Firefly firefly;
    for (const auto& c : cases) {
        firefly.pathAngle = c.angle;
        firefly.shuttle.dir = c.dir;
        EXPECT_EQ(firefly.facing(), c.xScale) << c.angle << " " << c.dir;
    }
}

TEST_F(PathCreaturesTest, FireflyFluttersThroughAllFramesButTheLastFourTimesASecond) {
    auto* firefly = follower<Firefly>(flatPath({-1000, 300, 0}, 200));
    std::vector<int> frames;
    for (int tick = 0; tick < 17; ++tick) {
        tickFrame();
        frames.push_back(frameNumber(*firefly, u"firefly"));
    }
    // A frame lasts 4 ticks, so the four take 16 ticks, or a quarter of a second. The first run is
    // one shorter because the first tick already reads the clock at 1/64 s: ticks 1 to 3 show
    // frame 0 and tick 4 shows frame 1.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0}));
    EXPECT_NEAR(firefly->position.y, 300.0f, TOLERANCE);
}

TEST_F(PathCreaturesTest, FireflyTravellingBackOnALeftwardStretchIsNotMirrored) {
    // A path running right to left: forward is leftward.
    BezierPath* path = addPath({500, 300, 0}, {{{0, 0, 0}, {-50, 0, 0}}, {{-150, 0, 0}, {-50, 0, 0}}});
    auto* firefly = follower<Firefly>(path);
    tickFrame();
    EXPECT_EQ(firefly->scale.x, -1.0f);
    firefly->shuttle.dir = -1;
    // Halfway along, the backward step stays clear of both ends, where the shuttle could turn
    // round.
    firefly->shuttle.alpha = 0.5f;
    tickFrame();
    EXPECT_EQ(firefly->scale.x, 1.0f);
}

TEST_F(PathCreaturesTest, HedgehogLegsAtTheStartOfAStep) {
    Hedgehog hedgehog;
    // The phase is set by hand and poseLegs called directly, so the pose is checked without a path
    // or a tick.
    hedgehog.walkPhase = 0.0f;
    hedgehog.poseLegs();
    const struct {
        int leg;
        float x;
        float y;
        float angle;
    } cases[] = {{Hedgehog::LEG_A, 7.0f, -25.0f, 0.3926991f},
                 {Hedgehog::LEG_B, -21.0f, -23.0f, -0.3926991f},
                 {Hedgehog::LEG_C, 20.12132f, -23.58579f, 0.2776802f},
                 {Hedgehog::LEG_D, -6.12132f, -24.41421f, 0.5077180f}};
    for (const auto& c : cases) {
        const Renderable& leg = hedgehog.legs[static_cast<size_t>(c.leg)];
        EXPECT_NEAR(leg.position.x, c.x, TOLERANCE) << c.leg;
        EXPECT_NEAR(leg.position.y, c.y, TOLERANCE) << c.leg;
        EXPECT_NEAR(leg.rotation.z, c.angle, TOLERANCE) << c.leg;
    }
    EXPECT_EQ(hedgehog.legs[Hedgehog::LEG_C].scale.x, 0.8f);
    EXPECT_EQ(hedgehog.legs[Hedgehog::LEG_D].color, 0xffc0c0c0u);
    EXPECT_EQ(hedgehog.legs[Hedgehog::LEG_A].scale.x, 1.0f);
}

TEST_F(PathCreaturesTest, HedgehogStepsOncePerThirtyUnitsAndStandsAboveItsPath) {
    auto* hedgehog = follower<Hedgehog>(flatPath({-1000, 0, 0}, 300));
    // The shuttle covers a tenth of the path per second, here 30 of 300 units in 64 ticks. After
    // 32 ticks the hedgehog has gone 15 units, which is half a step.
    tickFrames(32);
    EXPECT_NEAR(hedgehog->walkPhase, 0.5f, 1e-3);
    EXPECT_NEAR(hedgehog->rotation.z, -0.049087387f, 1e-4);
    tickFrames(32);
    // The phase is back at a whole step, where rounding may leave it at 0.9999 or at 0.0001.
    // Adding 0.5 before taking the remainder brings both close to 0.5, so one tolerance serves.
    EXPECT_NEAR(std::fmod(hedgehog->walkPhase + 0.5f, 1.0f), 0.5f, 1e-3);
    EXPECT_NEAR(hedgehog->position.x, -1000.0f + 300.0f * 0.1f, 1e-2);
    EXPECT_NEAR(hedgehog->position.y, 32.0f, TOLERANCE);
    EXPECT_EQ(hedgehog->maxAmbientRadius, 250.0f);
}

TEST_F(PathCreaturesTest, HedgehogPosesItsLegsOnlyInView) {
    auto* hedgehog = follower<Hedgehog>(flatPath({-1000, 0, 0}, 300));
    tickFrames(8);
    // Kept as a copy: the pose must equal it after 8 ticks out of view and differ from it after
    // one tick back in view.
    const V3 posed = hedgehog->legs[Hedgehog::LEG_A].position;
    hedgehog->bVisible = false;
    tickFrames(8);
    EXPECT_EQ(hedgehog->legs[Hedgehog::LEG_A].position, posed);
    hedgehog->bVisible = true;
    tickFrame();
    EXPECT_NE(hedgehog->legs[Hedgehog::LEG_A].position, posed);
}

// The legs take the body's world matrix when placed (before drawing), with the pose of the last tick:
// each leg's matrix is the one its own update gives under the body's, bit for bit.
TEST_F(PathCreaturesTest, PlacedHedgehogLegsFollowTheBodyAndTheirPose) {
    auto* hedgehog = follower<Hedgehog>(flatPath({-1000, 0, 0}, 300));
    for (int round = 0; round < 3; ++round) {
        tickFrames(5);
        hedgehog->placeLegs();
        for (const Renderable& leg : hedgehog->legs) {
            Renderable expected;
            // The expected matrix is built from the leg's own pose, with the body's world matrix
            // as parent.
            expected.setup(leg.pSkin, &leg.position, &leg.rotation, &leg.scale, nullptr, &hedgehog->xform);
            EXPECT_EQ(std::memcmp(&leg.xform, &expected.xform, sizeof expected.xform), 0) << round;
            EXPECT_EQ(leg.boundsCentre, expected.boundsCentre) << round;
        }
    }
    const D3DXMATRIX placed = hedgehog->legs[Hedgehog::LEG_A].xform;
    // The body has not moved since the copy was taken, so a different matrix can come only from
    // the new pose. poseLegs must run before placeLegs, which works from the pose it finds.
    hedgehog->walkPhase += 0.25f;
    hedgehog->poseLegs();
    hedgehog->placeLegs();
    EXPECT_NE(std::memcmp(&hedgehog->legs[Hedgehog::LEG_A].xform, &placed, sizeof placed), 0);
}

TEST_F(PathCreaturesTest, HedgehogBlinksForATenthOfASecond) {
    auto* hedgehog = follower<Hedgehog>(flatPath({-1000, 0, 0}, 300));
    int blinking = 0;
    int blinks = 0;
    bool bWasBlinking = false;
    for (int tick = 0; tick < 64 * 8; ++tick) {
        tickFrame();
        const bool bBlinking = frameNumber(*hedgehog, u"hedgy") == Hedgehog::BLINK_FRAME;
        blinking += bBlinking ? 1 : 0;
        // Counts a blink on its first tick only, when the tick before showed another frame.
        blinks += bBlinking && !bWasBlinking ? 1 : 0;
        bWasBlinking = bBlinking;
    }
    EXPECT_GE(blinks, 4);
    // Each blink shows for the ticks within 0.1 s of its time: 6 or 7 at 1/64 s (the first, due at
    // the start, may be shorter).
    EXPECT_GE(blinking, 6 * (blinks - 1));
    EXPECT_LE(blinking, 7 * blinks);
}

TEST_F(PathCreaturesTest, TouchingKillsOnlyAVulnerableSanta) {
    const struct {
        double stun;
        double blink;
        bool bKilled;
    } cases[] = {{0.0, 0.0, true}, {1.0, 0.0, false}, {0.0, 1.0, false}};
    for (const auto& c : cases) {
        for (const bool bHedgehog : {false, true}) {
            // An earlier case may have left Santa dying and moving, so his state, timers and
            // velocity are set anew for each creature.
            santa->setStateDelayed(Santa::STATE_ALIVE, 0.0);
            santa->stunTime = c.stun;
            santa->blinkTime = c.blink;
            santa->velocity = {};
            // The creature just left of Santa.
            BezierPath* path = flatPath({-30, 30, 0}, 10);
            PathFollower* creature = bHedgehog
                                         ? static_cast<PathFollower*>(follower<Hedgehog>(path, {-30, 0, 0}))
                                         : follower<Firefly>(path, {-30, 30, 0});
            // With the shuttle off, the creature stays at the start of its path, to the left of
            // Santa.
            creature->shuttle.bActivated = false;
            ticked.clear();
            nextFrame();
            creature->tick(time + DT, DT);
            EXPECT_EQ(santa->state == Santa::STATE_DYING, c.bKilled) << bHedgehog << " " << c.stun;
            if (c.bKilled) {
                // The kill throws Santa at 512 units per second to the right, away from the
                // creature.
                EXPECT_NEAR(std::sqrt(santa->velocity.squaredLength()), 512.0f, 1e-2);
                EXPECT_GT(santa->velocity.x, 0.0f);
            }
            // The creature remains on the stage, so it is moved far away to keep it from touching
            // Santa in the next case.
            creature->position = {-5000, 0, 0};
            creature->update();
        }
    }
}

TEST_F(PathCreaturesTest, HedgehogRuinsPresentsInPlayUnlessAlreadyOnTheirWay) {
    auto* hedgehog = follower<Hedgehog>(flatPath({-800, 0, 0}, 10), {-800, 32, 0});
    hedgehog->shuttle.bActivated = false;
    // Three presents within reach differ only in their state: in play, waiting, and in play with a
    // change to RUINED already due in 1 s.
    Present* inPlay = addPresentInPlay({-800, 0, 0});
    Present* waiting = actorstage::addPresent(stage, 1, {-790, 0, 0}, 2);
    Present* leaving = addPresentInPlay({-810, 0, 0});
    leaving->setStateDelayed(Present::STATE_RUINED, 1.0);
    hedgehog->tick(time + DT, DT);
    EXPECT_EQ(inPlay->state, Present::STATE_RUINED);
    EXPECT_EQ(waiting->state, Present::STATE_WAITING);
    EXPECT_EQ(leaving->state, Present::STATE_IN_PLAY);
    // An untouched countdown shows that the hedgehog neither hastened nor restarted the pending
    // change.
    EXPECT_EQ(leaving->stateLeft, 1.0);
}

// A follower without a path, or on a path without segments, used to be moved to the origin (and the
// hedgehog read the missing path's length); it stays where the level put it.
TEST_F(PathCreaturesTest, FollowersWithoutAPathToFollowStayPut) {
    // Each round needs a new creature, hence factories. std::function converts their different
    // pointer types to PathFollower*.
    const std::function<PathFollower*()> makers[] = {[] { return new Firefly; }, [] { return new Hedgehog; },
                                                     [] { return new PathPlatform; }};
    enum Link { NO_LINK, EMPTY_PATH, NOT_A_PATH };
    for (const Link link : {NO_LINK, EMPTY_PATH, NOT_A_PATH}) {
        for (const auto& make : makers) {
            PathFollower* creature = make();
            if (link == EMPTY_PATH) {
                creature->pPath.link(addPath({100, 100, 0}, {}));
            } else if (link == NOT_A_PATH) {
                // The link accepts an object that is not a path, so a follower must check what it
                // is linked to before following it.
                creature->pPath.link(place(new ZynObject, {100, 100, 0}));
            }
            place(creature, {-1200, 400, 0});
            nextFrame();
            creature->tick(time + DT, DT);
            EXPECT_FALSE(creature->bOnPath);
            EXPECT_EQ(creature->position.x, -1200.0f);
            EXPECT_EQ(creature->position.y, 400.0f);
            // The shuttle does not advance either, so no progress builds up while there is nothing
            // to follow.
            EXPECT_EQ(creature->shuttle.alpha, 0.0f);
        }
    }
}

// Without a path they stay where the level put them, but still flutter, blink, kill and ruin.
TEST_F(PathCreaturesTest, FollowersWithoutAPathStillAnimateKillAndRuinInPlace) {
    auto* firefly = place(new Firefly, {-1200, 400, 0});
    auto* hedgehog = place(new Hedgehog, {-800, 32, 0});
    ticked = {firefly, hedgehog};
    Present* inPlay = addPresentInPlay({-800, 0, 0});
    std::vector<int> fireflyFrames;
    bool bBlinked = false;
    for (int tick = 0; tick < 64 * 3; ++tick) {
        tickFrame();
        fireflyFrames.push_back(frameNumber(*firefly, u"firefly"));
        // A blink shows for a few ticks at a time, so it is looked for in each tick and
        // remembered.
        bBlinked = bBlinked || frameNumber(*hedgehog, u"hedgy") == Hedgehog::BLINK_FRAME;
    }
    // The same frame sequence as for a firefly on a path: the flutter depends on time and not on
    // movement.
    EXPECT_EQ(std::vector<int>(fireflyFrames.begin(), fireflyFrames.begin() + 16),
              (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0}));
    EXPECT_TRUE(bBlinked);
    EXPECT_EQ(inPlay->state, Present::STATE_RUINED);
    for (const PathFollower* creature : std::initializer_list<const PathFollower*>{firefly, hedgehog}) {
        EXPECT_FALSE(creature->bOnPath);
    }
    EXPECT_EQ(firefly->position, V3(-1200, 400, 0));
    EXPECT_EQ(hedgehog->position, V3(-800, 32, 0));

    for (const bool bHedgehog : {false, true}) {
        // Santa is revived for the second creature, since the first one has killed him.
        santa->setStateDelayed(Santa::STATE_ALIVE, 0.0);
        santa->velocity = {};
        PathFollower* creature = bHedgehog ? static_cast<PathFollower*>(place(new Hedgehog, {-30, 32, 0}))
                                           : place(new Firefly, {-30, 30, 0});
        ticked.clear();
        nextFrame();
        creature->tick(time + DT, DT);
        EXPECT_EQ(santa->state, Santa::STATE_DYING) << bHedgehog;
        creature->position = {-5000, 0, 0};
        creature->update();
    }
}

} // namespace
