/*
 * Runs a mole through its spells below and above ground in ticks of 1/64 s, checking its state,
 * sounds, pose and effect on presents. The mole goes on the fixture's stage and into its ticked
 * list, which tickFrame and tickFrames advance. Expected moments are therefore tick counts: a
 * spell of 2.0 s is 128 ticks, and tickCount holds the total so far.
 */
#include "actors/Mole.h"
#include "actors/Present.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"
#include "support/CreatureTest.h"

#include <set>

namespace {

class MoleTest : public CreatureTest {
  protected:
    // Within hearing of the camera.
    const V3 MOLE_AT{-300, 0, 0};

    // The times must be set before the mole is placed: the tests read its starting state with no
    // tick in between, WAITING for a delay of 1.5 and DOWN for 0.
    Mole* addMole(double initialDelay = 0.0, double inTime = 2.0, double outTime = 2.0) {
        auto* mole = new Mole;
        mole->initialDelay = initialDelay;
        mole->inTime = inTime;
        mole->outTime = outTime;
        place(mole, MOLE_AT);
        ticked.push_back(mole);
        return mole;
    }

    // Finds the pose by comparing skin pointers with those of the "mole" texture; -1 means the
    // current skin is not one of them.
    int moleFrame(const Mole& mole) const {
        const auto* texture = static_cast<Texture*>(ryx->pResourceManager->find(true, u"mole"));
        for (size_t i = 0; i < texture->skins.size(); ++i) {
            if (texture->skins[i] == mole.moleSprite.pSkin) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(MoleTest, RisesAndSinksInRhythmAndRuinsPresentsOnlyWhenAlmostOut) {
    Mole* mole = addMole();
    EXPECT_EQ(mole->state, Mole::STATE_DOWN);
    EXPECT_EQ(sounds.count(u"moleIn"), 1);
    Present* first = addPresentInPlay(MOLE_AT);
    Present* second = addPresentInPlay(MOLE_AT + V3(5, 0, 0));
    tickFrames(127);
    EXPECT_EQ(mole->state, Mole::STATE_DOWN);
    tickFrame();
    EXPECT_EQ(mole->state, Mole::STATE_UP);
    EXPECT_EQ(sounds.count(u"moleOut"), 1);
    // Counts are written as differences of absolute ticks. At tick 159 the emergence is exactly
    // 0.75 and the presents survive; one tick later it has passed 0.75 and both are ruined, with a
    // single attack sound.
    tickFrames(159 - 128);
    EXPECT_NEAR(mole->emergence.current, 0.75f, 1e-4);
    EXPECT_EQ(first->state, Present::STATE_IN_PLAY);
    tickFrame();
    EXPECT_NEAR(mole->emergence.current, 0.7653809f, 1e-4);
    EXPECT_EQ(first->state, Present::STATE_RUINED);
    EXPECT_EQ(second->state, Present::STATE_RUINED);
    EXPECT_EQ(sounds.count(u"moleAttack"), 1);
    tickFrames(255 - 160);
    EXPECT_EQ(mole->state, Mole::STATE_UP);
    tickFrame();
    EXPECT_EQ(mole->state, Mole::STATE_DOWN);
    EXPECT_EQ(sounds.count(u"moleIn"), 2);
}

TEST_F(MoleTest, InitialDelayPutsItOutOfStep) {
    Mole* mole = addMole(1.5);
    EXPECT_EQ(mole->state, Mole::STATE_WAITING);
    // 1.5 s is 96 ticks, and the full 128 ticks below ground follow, so it comes up at 96 + 128 =
    // 224.
    tickFrames(96);
    EXPECT_EQ(mole->state, Mole::STATE_DOWN);
    tickFrames(127);
    EXPECT_EQ(mole->state, Mole::STATE_DOWN);
    tickFrame();
    EXPECT_EQ(mole->state, Mole::STATE_UP);
    EXPECT_EQ(tickCount, 224);
}

TEST_F(MoleTest, ShowsItsPosesOnlyInView) {
    Mole* mole = addMole();
    tickFrame();
    EXPECT_EQ(moleFrame(*mole), Mole::SINKING_FRAME);
    // This reaches tick 192, one second after coming up. The 50 ticks sampled next end at 242,
    // just before the pose is held from 244.
    tickFrames(127 + 64);
    std::set<int> frames;
    for (int tick = 0; tick < 50; ++tick) {
        tickFrame();
        frames.insert(moleFrame(*mole));
    }
    EXPECT_EQ(frames, (std::set<int>{Mole::OUT_FRAME, Mole::OUT_FRAME_OTHER}));
    // The pose holds over the last 0.2 s up.
    tickFrames(256 - 12 - tickCount);
    const int held = moleFrame(*mole);
    tickFrames(11);
    EXPECT_EQ(moleFrame(*mole), held);

    // Off the view it still rises and ruins, with the frame left as it was.
    tickFrames(384 - tickCount);
    mole->bVisible = false;
    EXPECT_EQ(mole->state, Mole::STATE_UP);
    const int frame = moleFrame(*mole);
    Present* present = addPresentInPlay(MOLE_AT);
    // It came up at tick 384, and 40 ticks take it past the 32 after which it ruins presents.
    tickFrames(40);
    EXPECT_EQ(present->state, Present::STATE_RUINED);
    EXPECT_EQ(moleFrame(*mole), frame);
}

// Both times at 0 used to switch back and forth without end inside one call; now each switch waits for
// the next tick and the saved times are kept.
TEST_F(MoleTest, ZeroTimesAlternateOncePerTick) {
    Mole* mole = addMole(0.0, 0.0, -1.0);
    EXPECT_EQ(mole->state, Mole::STATE_DOWN);
    for (int tick = 1; tick <= 6; ++tick) {
        tickFrame();
        EXPECT_EQ(mole->state, tick % 2 == 1 ? Mole::STATE_UP : Mole::STATE_DOWN) << tick;
    }
    EXPECT_EQ(mole->inTime, 0.0);
    EXPECT_EQ(mole->outTime, -1.0);
}

} // namespace
