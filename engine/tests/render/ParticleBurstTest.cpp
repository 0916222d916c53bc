/*
 * Checks particle bursts and the particles they hold, down to the random numbers used. The tests
 * seed the generator, note the draws it will give, rewind it and construct a burst, whose
 * particles can then be predicted exactly. Bursts create their particles in the constructor and
 * keep them as linked children; tick moves them, steps their frames and marks them for deletion
 * once their life is over. The generator state is global, so the order of seeding and constructing
 * matters throughout.
 */
#include "render/ParticleBurst.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "render/BurstParticle.h"
#include "render/GlintEffect.h"
#include "render/GlintParticle.h"
#include "render/SmokeEffect.h"
#include "render/SplashEffect.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/SyntheticFont.h"
#include "support/TestSupport.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t SEED = 12345;
constexpr float HALF_PI = 1.5707964f;

// The draws the generator gives from the seed, as fractions.
std::vector<float> drawsFrom(uint32_t seed, int n) {
    seedRandomGenerator(seed);
    std::vector<float> u;
    for (int i = 0; i < n; ++i) {
        u.push_back(static_cast<float>(randomNext()) / 65536.0f);
    }
    // Rewinds, so that the code under test receives the very draws just returned. With n of 0 the
    // function does nothing but seed.
    seedRandomGenerator(seed);
    return u;
}

uint32_t stateAfter(uint32_t seed, int draws) {
    seedRandomGenerator(seed);
    for (int i = 0; i < draws; ++i) {
        randomNext();
    }
    // Taken before the rewind below. The caller is left with the generator at the seed, whatever
    // it was before.
    const uint32_t state = randomState;
    seedRandomGenerator(seed);
    return state;
}

// Lists the children in link order. The cast is unchecked, so a child that is not a Renderable
// must not be in the burst.
std::vector<Renderable*> particlesOf(const RyxBase& burst) {
    std::vector<Renderable*> particles;
    for (BasicLink* node = burst.firstChild; node; node = node->next) {
        particles.push_back(static_cast<Renderable*>(node));
    }
    return particles;
}

class ParticleBurstTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->hq2x = 1;
        for (const char16_t* name : {u"splash", u"splashCircular", u"smoke"}) {
            // Five frames, so the last index is 4, which the frame checks below depend on.
            auto texture = makeGlyphPage({4, 4, 4, 4, 4}, 4);
            // The resource manager gets a plain pointer while the fixture keeps the ownership;
            // moving the unique_ptr afterwards does not change the address.
            engine->pResourceManager->addResource(texture.get(), name);
            textures.push_back(std::move(texture));
        }
        glint = makeGlyphPage({8}, 8);
        engine->pResourceManager->addResource(glint->skins[0], u"glint:0");
    }

    Texture* texture(const char16_t* name) const {
        return static_cast<Texture*>(engine->pResourceManager->find(true, name));
    }

    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    // Declared after the engine, so the textures are destroyed first, while the engine still
    // exists.
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<Texture> glint;
};

} // namespace

TEST_F(ParticleBurstTest, EachParticleTakesItsDrawsInTheDocumentedOrder) {
    drawsFrom(SEED, 0);
    ParticleBurst kept(1, 0, 0, 0, 10, 20, 0, 1, 1, 2, true, 0xFFFFFFFFu, texture(u"smoke"), 1, 2);
    // Copied at once, because stateAfter puts the generator back to SEED. That same rewind gives
    // the next burst its starting point.
    const uint32_t after4 = randomState;
    EXPECT_EQ(after4, stateAfter(SEED, 4));
    ParticleBurst turned(1, 0, 0, 0, 10, 20, 0, 1, 1, 2, false, 0xFFFFFFFFu, texture(u"smoke"), 1, 2);
    const uint32_t after5 = randomState;
    EXPECT_EQ(after5, stateAfter(SEED, 5)) << "a random rotation takes a fifth draw";
    seedRandomGenerator(SEED);
    GlintEffect glints(1, 0, 0, 0, 10, 20, 0, 1, 0xFFFFFFFFu, 2);
    const uint32_t after3 = randomState;
    EXPECT_EQ(after3, stateAfter(SEED, 3));
    seedRandomGenerator(SEED);
    ParticleBurst none(0, 0, 0, 0, 10, 20, 0, 1, 1, 2, false, 0xFFFFFFFFu, texture(u"smoke"), 1, 2);
    // A burst of no particles takes no draws, so the state is still the seed itself.
    EXPECT_EQ(randomState, SEED);
}

TEST_F(ParticleBurstTest, DrawsGiveAngleSpeedRateScaleAndRotation) {
    const std::vector<float> u = drawsFrom(SEED, 10);
    const float direction = 0.5f;
    const float spread = 2.0f;
    ParticleBurst burst(2, 10, 20, 3, 100, 200, direction, spread, 1, 3, false, 0xFF336699u,
                        texture(u"smoke"), 1, 5);
    const std::vector<Renderable*> particles = particlesOf(burst);
    ASSERT_EQ(particles.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& p = *static_cast<BurstParticle*>(particles[i]);
        // The five draws of one particle lie together, so the second particle starts at index 5.
        // In order they give the angle, speed, rate, scale and rotation.
        const float* d = &u[5 * i];
        const float s = 2 * d[0] - 1;
        // The draw is stretched to -1 to 1, so the fan reaches half the spread to either side: 0.5
        // - 1 to 0.5 + 1 here.
        const float angle = direction + spread * 0.5f * s;
        // In a fan the speed falls off towards the edges: the cosine is 1 along the middle and 0
        // at s = -1.
        const float speed = (100 + 100 * d[1]) * std::cos(s * HALF_PI);
        EXPECT_FLOAT_EQ(p.endPosition.x, 10 + speed * std::cos(angle)) << i;
        EXPECT_FLOAT_EQ(p.endPosition.y, 20 + speed * std::sin(angle)) << i;
        EXPECT_FLOAT_EQ(p.endPosition.z, 3);
        EXPECT_FLOAT_EQ(static_cast<float>(p.ageRate), 1 + 4 * d[2]) << i;
        EXPECT_FLOAT_EQ(p.scale.x, 1 + 2 * d[3]) << i;
        EXPECT_FLOAT_EQ(p.scale.y, 1 + 2 * d[3]) << i;
        EXPECT_FLOAT_EQ(p.scale.z, 1);
        EXPECT_FLOAT_EQ(p.rotation.z, d[4] * 6.2831855f) << i;
        EXPECT_EQ(p.color, 0xFF336699u);
        EXPECT_TRUE(p.bSkipVisibility);
        EXPECT_EQ(p.pSkin, nullptr) << "no frame before the first tick";
    }

    // A full circle keeps the drawn speed; a fan of 0 sends every particle along the direction.
    const std::vector<float> v = drawsFrom(SEED, 4);
    ParticleBurst circle(1, 0, 0, 0, 100, 200, 0, 6.2831855f, 1, 1, true, 0, texture(u"smoke"), 1, 1);
    const auto& round = *static_cast<BurstParticle*>(circle.firstChild);
    // The same angle formula, but without the cosine on the speed, which would otherwise leave a
    // gap in the circle opposite the direction.
    const float circleAngle = 6.2831855f * 0.5f * (2 * v[0] - 1);
    EXPECT_FLOAT_EQ(round.endPosition.x, (100 + 100 * v[1]) * std::cos(circleAngle));
    // With the flag true the rotation is the angle of flight and not a fifth draw.
    EXPECT_FLOAT_EQ(round.rotation.z, circleAngle);
    drawsFrom(SEED, 0);
    ParticleBurst line(1, 0, 0, 0, 100, 200, 1.0f, 0, 1, 1, true, 0, texture(u"smoke"), 1, 1);
    const auto& straight = *static_cast<BurstParticle*>(line.firstChild);
    EXPECT_FLOAT_EQ(straight.rotation.z, 1.0f);
    // Compares only the direction, so it holds whatever speed was drawn.
    EXPECT_NEAR(std::atan2(straight.endPosition.y, straight.endPosition.x), 1.0f, 1e-6);
}

TEST_F(ParticleBurstTest, AParticleFliesEasedPlaysItsFramesOnceAndEnds) {
    Texture* frames = texture(u"splash");
    // A rate of 2 means a life of 1 / 2 = 0.5 seconds, and the flight goes from the origin to x
    // 100.
    BurstParticle particle(0, 0, 0, 100, 0, 1, true, 0xFFFFFFFFu, frames, 2.0);
    struct Step {
        double dt;
        float x;
        size_t frame;
    };
    // Life 0.5 s: at 0.25 s three quarters of the way on frame trunc(4 x 0.5); at t = 1 exactly still
    // drawn, at its end and on its last frame.
    const Step steps[] = {{0, 0, 0}, {0.125, 43.75f, 1}, {0.125, 75, 2}, {0.25, 100, 4}};
    for (const Step& step : steps) {
        particle.tick(0, step.dt);
        ASSERT_FALSE(particle.bPendingDelete);
        EXPECT_FLOAT_EQ(particle.position.x, step.x);
        EXPECT_EQ(particle.pSkin, frames->skins[step.frame]);
        // The transform must already hold the new position after the same tick.
        EXPECT_FLOAT_EQ(particle.xform._41, step.x);
    }
    // Any step past t = 1 ends the particle, here by a thousandth of a second.
    particle.tick(0, 0.001);
    EXPECT_TRUE(particle.bPendingDelete);
}

TEST_F(ParticleBurstTest, ABurstDeletesItselfAfterItsLastParticle) {
    RyxBase scene;
    // Allocated with new because the burst leaves the scene during the second tick; the pointer
    // must not be used after that.
    auto* burst = new SmokeEffect(3, 0, 0, 0, 10, 20, 0, 1, 1, 1, 0xFFFFFFFFu, 4, 4);
    scene.addChild(burst);
    // At rate 4 a particle lives 0.25 s, so 0.2 s leaves all three in place and the next 0.1 s
    // ends them.
    scene.tick(0, 0.2);
    ASSERT_EQ(scene.firstChild, burst);
    EXPECT_EQ(burst->countChildren(), 3);
    // Past their life the particles go, and in the same walk the burst after them.
    scene.tick(0, 0.1);
    EXPECT_EQ(scene.firstChild, nullptr);

    ParticleBurst empty(0, 0, 0, 0, 10, 20, 0, 1, 1, 1, false, 0, texture(u"smoke"), 1, 1);
    empty.tick(0, 0.01);
    // Without children the first tick already marks it. It has no parent to remove it, so it may
    // live on the stack.
    EXPECT_TRUE(empty.bPendingDelete);
}

TEST_F(ParticleBurstTest, ASplashRingLiesBeneathItsDropletsAndStaysPut) {
    drawsFrom(SEED, 0);
    // Two droplets at four draws each make the eight expected below; the ring adds a third child
    // but no draw.
    SplashEffect splash(2, 5, 6, 0, 10, 20, 1.0f, 1, 0.5f, 2.5f, 0xFF0000FFu, 2, 4);
    const uint32_t after8 = randomState;
    EXPECT_EQ(after8, stateAfter(SEED, 8)) << "the ring takes no draw";
    const std::vector<Renderable*> particles = particlesOf(splash);
    ASSERT_EQ(particles.size(), 3u);
    // The ring is the first child, ahead of the droplets. It takes the lowest rate, 2, and the
    // largest scale, 2.5, instead of random values in between.
    const auto& ring = *static_cast<BurstParticle*>(particles[0]);
    EXPECT_EQ(ring.pFrames, texture(u"splashCircular"));
    EXPECT_EQ(static_cast<BurstParticle*>(particles[1])->pFrames, texture(u"splash"));
    EXPECT_DOUBLE_EQ(ring.ageRate, 2);
    EXPECT_FLOAT_EQ(ring.scale.x, 2.5f);
    EXPECT_FLOAT_EQ(ring.rotation.z, 1.0f - HALF_PI);
    // Equal ends make the flight stand still, so after 0.25 s, half its life, it is still at (5,
    // 6).
    EXPECT_EQ(ring.endPosition, ring.startPosition);
    splash.tick(0, 0.25);
    EXPECT_FLOAT_EQ(ring.position.x, 5);
    EXPECT_FLOAT_EQ(ring.position.y, 6);

    for (const char16_t* missing : {u"splash", u"smoke"}) {
        // Removes only the name; the fixture still owns the texture. The effects look their
        // textures up by name when constructed, so construction must now report the missing one.
        engine->pResourceManager->resourceByName.erase(missing);
    }
    EXPECT_NE(fatalTextOf([] {
                  SplashEffect s(1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1);
              }).find(u"Could not find resource 'splash'."),
              std::u16string::npos);
    EXPECT_NE(fatalTextOf([] {
                  SmokeEffect s(1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1);
              }).find(u"Could not find resource 'smoke'."),
              std::u16string::npos);
}

TEST_F(ParticleBurstTest, AGlintShrinksWhileItSpins) {
    // The single draw becomes the starting spin, a fraction of a full turn.
    const std::vector<float> u = drawsFrom(SEED, 1);
    GlintParticle glintParticle(0, 0, 0, 40, HALF_PI, 0xFFFFFFFFu, 2.0);
    EXPECT_EQ(glintParticle.pSkin, glint->skins[0]);
    EXPECT_FLOAT_EQ(glintParticle.spin, u[0] * 6.2831855f);
    const float startSpin = glintParticle.spin;
    glintParticle.tick(0, 0);
    EXPECT_FLOAT_EQ(glintParticle.scale.x, 1.5f);
    // Half the life at rate 2. The scale is 1.5 x (1 - 0.5 squared) = 1.125, the rotation has
    // gained 4 x 0.5 = 2 radians, and the eased flight has covered three quarters of 40, straight
    // up.
    glintParticle.tick(0, 0.25);
    EXPECT_FLOAT_EQ(glintParticle.scale.x, 1.125f);
    EXPECT_FLOAT_EQ(glintParticle.scale.y, 1.125f);
    EXPECT_FLOAT_EQ(glintParticle.rotation.z, startSpin + 2.0f);
    EXPECT_NEAR(glintParticle.position.y, 30.0f, 1e-4);
    glintParticle.tick(0, 0.25);
    EXPECT_FLOAT_EQ(glintParticle.scale.x, 0.0f);
    EXPECT_FLOAT_EQ(glintParticle.rotation.z, startSpin + 4.0f);
    // At t = 1 exactly the glint has shrunk to nothing but is still there; only a later tick marks
    // it.
    EXPECT_FALSE(glintParticle.bPendingDelete);
    glintParticle.tick(0, 0.01);
    EXPECT_TRUE(glintParticle.bPendingDelete);
}
