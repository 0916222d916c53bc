/*
 * Starts a headless game, runs its loader and lets a test step a cut-scene through the screen
 * stack. The scene is watched through an object link and not a plain pointer, so it can be deleted
 * during a frame and scene() then gives null.
 */
#include "support/CutSceneTest.h"

#include "app/ContextManager.h"
#include "input/RyxInput.h"
#include "level/ContextCutScene.h"
#include "support/LoaderFixture.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <ryx/platform/DirectInput.h>

namespace {
constexpr uint32_t SCENE_SEED = 1;
constexpr double TIME_TOLERANCE = 1e-9;
constexpr int CENTRE_X = 400;
constexpr int CENTRE_Y = 240;
} // namespace

CutSceneTest::CutSceneTest() {
    HeadlessGame::Options options;
    options.programFolder = utf8ToWide(LoaderFixture::folder());
    options.logPath = folder.wideFile("game.log");
    game = std::make_unique<HeadlessGame>(options);
    EXPECT_TRUE(game->runLoader(STEP));
}

CutSceneTest::~CutSceneTest() {
    // The link lets go of the scene before the game and its stack are destroyed.
    sceneLink.link(nullptr);
    game.reset();
}

void CutSceneTest::seedScene() {
    seedRandomGenerator(SCENE_SEED);
}

void CutSceneTest::push(ContextCutScene* scene) {
    // Linked before the push, so the link already follows the scene during whatever the push sets
    // off.
    sceneLink.link(scene);
    game->stack().pushContext(scene);
}

ContextCutScene* CutSceneTest::scene() const {
    return static_cast<ContextCutScene*>(sceneLink.target);
}

void CutSceneTest::frame() {
    game->frame(STEP);
}

void CutSceneTest::runUntil(double t) {
    // The scene is looked up anew each round because a frame may delete it. With a clock that
    // starts at 0 and gains one step a frame, t = 0.1 gives three frames, ending at 0.09375; the
    // tolerance admits a frame that ends on t despite rounding.
    while (scene() && !scene()->bFinished && scene()->time + STEP <= t + TIME_TOLERANCE) {
        frame();
    }
}

void CutSceneTest::pressKey(int code) {
    platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
    frame();
    platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
    frame();
}

void CutSceneTest::pressPointer() {
    game->input().onMouseButtonDown(CENTRE_X, CENTRE_Y, 0);
    frame();
    game->input().onMouseButtonUp(CENTRE_X, CENTRE_Y, 0);
    frame();
}
