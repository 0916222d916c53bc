/*
 * Checks two generators: the program-wide one, whose whole state is the global randomState, and
 * the seeding of a Mersenne Twister. The tests of the first set the state, draw, and compare with
 * values worked out from the recurrence state * 214013 + 2531011 (mod 2^32), where a draw is the
 * upper sixteen bits of the new state. The twister's table is compared with that of std::mt19937.
 */
#include "util/MersenneTwister.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Restores the program-wide state so tests do not leak their seeds into one another.
class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { savedState = randomState; }
    void TearDown() override { randomState = savedState; }

    uint32_t savedState = 0;
};

TEST_F(RandomTest, FirstDrawsFromZeroMatchTheRecurrence) {
    seedRandomGenerator(0);
    // From state 0 the new state is 2531011, and 2531011 >> 16 is 38.
    EXPECT_EQ(randomNext(), 38u);
    EXPECT_EQ(randomState, 2531011u);
    EXPECT_EQ(randomNext(), 7719u);
    EXPECT_EQ(randomState, 505908858u);
}

// Steps the state back so that the next draw is the given value.
void prepareNextDraw(uint32_t draw) {
    const uint32_t inverseMultiplier = 0xB9B33155u; // 214013 * 0xB9B33155 == 1 (mod 2^32)
    // Runs the recurrence backwards: take off the increment, then multiply by the inverse. The
    // next step then leaves draw << 16 in the state. Both operations rely on unsigned wraparound.
    randomState = ((draw << 16) - 2531011u) * inverseMultiplier;
}

TEST_F(RandomTest, TopDrawKeepsAllSixteenBitsAndItsFractionStaysBelowOne) {
    prepareNextDraw(65535);
    EXPECT_EQ(randomNext(), 65535u);
    prepareNextDraw(65535);
    EXPECT_EQ(randomFraction(), 65535.0 / 65536.0);
    seedRandomGenerator(0);
    EXPECT_EQ(randomFraction(), 38.0 / 65536.0);
}

TEST_F(RandomTest, RangeIsTheDrawModuloN) {
    seedRandomGenerator(0);
    EXPECT_EQ(randomRange(255), 38u);
    // 7719 = 30 * 255 + 69, so this draw gives 69, while 38 is below 255 and passes unchanged.
    EXPECT_EQ(randomRange(255), 7719u % 255);
}

TEST_F(RandomTest, Random32TakesLowHalfFirst) {
    seedRandomGenerator(0);
    EXPECT_EQ(random32(), (7719u << 16) | 38u);
}

TEST_F(RandomTest, UsersShareOneSequence) {
    seedRandomGenerator(0);
    // Uses up the first draw, 38. The modulus 65536 below leaves a sixteen-bit draw as it is, so
    // the second draw shows unaltered.
    randomNext();
    EXPECT_EQ(randomRange(65536), 7719u);
}

TEST(MersenneTwisterTest, UnseededIndexIs625) {
    // One above the 624 that seeding sets, which tells an unseeded twister from a freshly seeded
    // one.
    EXPECT_EQ(MersenneTwister().index, 625);
}

TEST(MersenneTwisterTest, SeedingMatchesTheReferenceInitialisation) {
    MersenneTwister twister;
    twister.seedRandom(5489);
    EXPECT_EQ(twister.index, 624);
    EXPECT_EQ(twister.words[0], 5489u);
    EXPECT_EQ(twister.words[1], 1301868182u);
    EXPECT_EQ(twister.words[2], 2938499221u);
    EXPECT_EQ(twister.words[623], 79981964u);

    // The standard library writes a freshly seeded engine's state as its 624 words.
    std::stringstream reference;
    reference << std::mt19937(5489);
    for (int i = 0; i < MersenneTwister::STATE_WORDS; ++i) {
        uint32_t word = 0;
        reference >> word;
        // Each word is derived from the one before, so the loop stops at the first mismatch
        // instead of reporting all that follow from it.
        ASSERT_EQ(twister.words[i], word) << "word " << i;
    }
}

} // namespace
