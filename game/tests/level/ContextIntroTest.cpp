/*
 * Runs the opening cut-scene frame by frame and compares its objects with a fixed timetable: iris
 * and caption, the sleigh's flight from 3 s, the fall of the sack from 31 s, the closing iris at
 * 50 s and the end shortly after 51.3 s. The long test walks that timetable in one pass, so its
 * checks depend on the order of the runUntil calls. The others cover the music, which must outlast
 * the scene, and the inputs that end the scene early and stop the propeller's sound.
 */
#include "level/ContextIntro.h"

#include "actors/Propeller.h"
#include "app/ContextManager.h"
#include "audio/RyxAudio.h"
#include "audio/SoundStream.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/SantaFigure.h"
#include "level/SpriteText.h"
#include "menus/RadialFader.h"
#include "render/Skin.h"
#include "support/CutSceneTest.h"
#include "support/TestTolerances.h"
#include "util/MathUtils.h"

#include <ryx/platform/Audio.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

int childCount(const RyxBase& parent) {
    int count = 0;
    for (const BasicLink* child = parent.firstChild; child; child = child->next) {
        ++count;
    }
    return count;
}

// The face number becomes a single character after the colon, so it has to be from 0 to 9.
Skin* headSkin(int face) {
    return static_cast<Skin*>(
        ryx->pResourceManager->find(true, u"santaHead:" + std::u16string(1, u'0' + face)));
}

// The sleigh's height swings between -55 and -45, one swing taking pi / 2, about 1.57 s.
float bobbedY(double t) {
    return -50.0f + 5.0f * static_cast<float>(std::cos(4.0 * t));
}

// Compares the first row of the rotation and the translation exactly, without a tolerance, so the
// sack must carry the sleigh's own values and not ones calculated alongside.
bool ridesWithSleigh(const ContextIntro& intro) {
    const D3DXMATRIX& carried = intro.sack->matrixB;
    const D3DXMATRIX& sleigh = intro.sleigh->xform;
    return carried._11 == sleigh._11 && carried._12 == sleigh._12 && carried._41 == sleigh._41 &&
           carried._42 == sleigh._42;
}

class ContextIntroTest : public CutSceneTest {};

} // namespace

TEST_F(ContextIntroTest, OpensUnderTheClosedIrisWithoutThePointer) {
    ContextIntro& intro = start<ContextIntro>();
    EXPECT_TRUE(intro.bDeleteWhenFinished);
    EXPECT_TRUE(intro.bEscapeFinishes);
    EXPECT_TRUE(intro.bFinishOnAnyInput);
    EXPECT_FALSE(intro.bShowPointer);
    frame();
    const RadialFader& fader = *game->stack().pRadialFader;
    EXPECT_EQ(fader.target, 0.0f);
    // The iris starts closed at 1 and has opened by one STEP after one frame, which makes a full
    // second for the whole way.
    EXPECT_NEAR(fader.value, 1.0f - STEP, 1e-4);
}

TEST_F(ContextIntroTest, FliesInThroughTheCloudsAndLosesTheSack) {
    ContextIntro& intro = start<ContextIntro>();
    const V3 anchor = intro.sleigh->pSkin->anchor;
    EXPECT_EQ(intro.sleighFront->position, anchor);
    EXPECT_EQ(intro.propeller->position, anchor + V3(-87.0f, 56.0f, 0.0f));

    runUntil(2.5);
    EXPECT_EQ(childCount(*intro.caption), 26);

    // The last frame before 3 s still has the sleigh at its start and no sound; the next one
    // starts the propeller.
    runUntil(3.0 - STEP);
    EXPECT_EQ(intro.sleigh->position.x, -700.0f);
    EXPECT_NEAR(intro.sleigh->position.y, bobbedY(intro.time), LOOSE_TOLERANCE);
    EXPECT_FALSE(intro.propellerSound.bPlayed);
    runUntil(3.0);
    EXPECT_TRUE(intro.propellerSound.bPlayed);

    runUntil(4.0);
    EXPECT_EQ(intro.cloudsCreated, 4);
    runUntil(10.0);
    EXPECT_EQ(intro.cloudsCreated, 4);
    runUntil(13.0);
    EXPECT_NEAR(intro.sleigh->position.x, 0.0f, LOOSE_TOLERANCE);
    EXPECT_NEAR(intro.sleigh->position.y, bobbedY(intro.time), LOOSE_TOLERANCE);
    runUntil(20.0);
    EXPECT_EQ(intro.cloudsCreated, 4);
    EXPECT_EQ(intro.sleigh->rotation.z, 0.0f);

    float strongestRock = 0.0f;
    bool bSackRode = true;
    // Stops one frame short of 31 s, the last moment at which the sack still has to ride along.
    while (intro.time + STEP < 31.0) {
        frame();
        strongestRock = std::max(strongestRock, std::fabs(intro.sleigh->rotation.z));
        bSackRode = bSackRode && ridesWithSleigh(intro);
        // The exact comparison needs a frame that lands on 26.0 itself, as steps of a binary
        // fraction of a second do. With another step the check would not run.
        if (intro.time == 26.0) {
            EXPECT_EQ(intro.cloudsCreated, 29);
        }
    }
    EXPECT_TRUE(bSackRode) << "the sack follows the sleigh, rocking included, until it falls";
    EXPECT_GT(strongestRock, 0.0f);
    EXPECT_EQ(intro.cloudsCreated, 47);
    EXPECT_NEAR(intro.sackSlide.current.x, anchor.x - 130.0f, 0.1f);

    runUntil(31.5);
    EXPECT_FALSE(ridesWithSleigh(intro));
    EXPECT_EQ(intro.santa->facing, 1);
    runUntil(32.1);
    EXPECT_NEAR(intro.sleigh->rotation.z, 0.0f, 1e-6) << "the rocking has died out";
    EXPECT_EQ(intro.santa->facing, -1);
    runUntil(32.25);
    EXPECT_EQ(intro.santa->head.pSkin, headSkin(0));
    runUntil(32.5);
    EXPECT_NEAR(intro.sack->position.x, -400.0f, LOOSE_TOLERANCE);
    EXPECT_NEAR(intro.sack->position.y, -440.0f, LOOSE_TOLERANCE);
    // Two full turns during the fall.
    EXPECT_NEAR(intro.sack->rotation.z, 4.0f * kPi, 1e-4);
    runUntil(33.0);
    EXPECT_EQ(intro.santa->head.pSkin, headSkin(2));
    runUntil(33.5);
    EXPECT_EQ(childCount(*intro.caption), 6);
    runUntil(38.0);
    EXPECT_EQ(intro.santa->head.pSkin, headSkin(0));
    EXPECT_NEAR(intro.sleigh->position.y, bobbedY(intro.time), LOOSE_TOLERANCE) << "the bobbing goes on";

    runUntil(50.0 - STEP);
    EXPECT_EQ(game->stack().pRadialFader->target, 0.0f);
    runUntil(50.0);
    EXPECT_EQ(game->stack().pRadialFader->target, 1.0f) << "the iris closes over the last second";

    runUntil(51.3);
    EXPECT_FALSE(intro.bFinished);
    EXPECT_EQ(intro.cloudsCreated, 47);
    EXPECT_LT(childCount(*intro.backClouds) + childCount(*intro.frontClouds), 47)
        << "clouds that have left the picture are gone";
    // The scene finishes in this frame and leaves the stack in the next, so bFinished has to be
    // read in between, while the intro still exists.
    frame();
    EXPECT_TRUE(intro.bFinished);
    frame();
    EXPECT_EQ(scene(), nullptr);
}

// The map's tune goes on at full volume from the scene's first frame to its last and after it.
TEST_F(ContextIntroTest, TheMapsMusicPlaysThroughTheWholeScene) {
    ryx->pRyxAudio->bNoAudio = false;
    auto* music = static_cast<SoundStream*>(ryx->pResourceManager->find(true, u"musicMenu"));
    // Clearing the music first makes the next call a change of tune even if this one was current
    // already.
    ryx->pRyxAudio->setMusic(nullptr);
    ryx->pRyxAudio->setMusic(music);
    // Both conditions are needed: a channel can go on playing while faded down. Volume starts at
    // 0, so a query that leaves it unwritten counts as not heard.
    const auto heard = [music] {
        float volume = 0;
        platform::audioChannelGetAttribute(music->pStream, platform::AUDIO_ATTRIB_VOL, volume);
        return platform::audioChannelIsActive(music->pStream) != platform::AUDIO_ACTIVE_STOPPED &&
               volume == 1.0f;
    };
    start<ContextIntro>();
    // The scene is over before 53 s; the bound ends the loop if it is not.
    for (double t = 1.0; scene() != nullptr && t < 53.0; t += 1.0) {
        runUntil(t);
        ASSERT_TRUE(heard()) << t;
    }
    frame();
    EXPECT_EQ(scene(), nullptr);
    EXPECT_EQ(ryx->pRyxAudio->pMusic, music);
    EXPECT_TRUE(heard());
}

TEST_F(ContextIntroTest, EscapeFireOrAPressEndsItAndSilencesThePropeller) {
    const std::function<void()> skips[] = {
        [this] { pressKey(KEY_ESCAPE); },
        [this] { pressKey(KEY_SPACE); },
        [this] { pressPointer(); },
    };
    // The silent device plays the channels for real, so a stop shows.
    ryx->pRyxAudio->bNoAudio = false;
    for (const auto& skip : skips) {
        ContextIntro& intro = start<ContextIntro>();
        runUntil(10.0);
        // The handle is copied because the scene, and the sound object with it, is gone after the
        // skip.
        const platform::AudioHandle channel = intro.propellerSound.channel;
        ASSERT_NE(channel, 0u);
        EXPECT_NE(platform::audioChannelIsActive(channel), platform::AUDIO_ACTIVE_STOPPED);
        skip();
        EXPECT_EQ(scene(), nullptr);
        EXPECT_EQ(platform::audioChannelIsActive(channel), platform::AUDIO_ACTIVE_STOPPED);
    }
}
