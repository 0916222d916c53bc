/*
 * Drives the headless game through a whole level run. The constructor loads the game and adds a
 * profile; a test then makes level bytes with newLevel, passes them to play, and steps frames. The
 * accessors reach the server, root, controller and HUD through the runner, so they need play to
 * have been called first.
 */
#include "support/LevelTest.h"

#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "level/ContextHud.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/RoleScope.h"
#include "support/LevelMaker.h"
#include "support/LoaderFixture.h"
#include "util/StringUtils.h"

#include <fstream>

LevelTest::LevelTest() {
    HeadlessGame::Options options;
    options.programFolder = utf8ToWide(LoaderFixture::folder());
    options.logPath = folder.wideFile("game.log");
    game = std::make_unique<HeadlessGame>(options);
    EXPECT_TRUE(game->runLoader(STEP));
    ProfileManager& profiles = game->game->profiles;
    profiles.addProfile(u"Tester");
    profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel = 0;
}

LevelTest::~LevelTest() {
    game.reset();
}

std::vector<uint8_t> LevelTest::newLevel(const std::function<void(GameController&)>& edit) {
    // Keeps the making server's role current through the edit and the serialising; both end when
    // this function returns.
    LevelMaker maker(u"Maker");
    GameController& made = maker.controller();
    made.playingArea = {AREA_LEFT, AREA_TOP, AREA_RIGHT, AREA_BOTTOM};
    if (edit) {
        edit(made);
    }
    return maker.levelBytes(-1);
}

std::string LevelTest::levelFile() const {
    return folder.file("level.lev");
}

ContextLevelManager& LevelTest::play(const std::vector<uint8_t>& bytes, bool bEdit) {
    {
        std::ofstream file(levelFile(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    runner = new ContextLevelManager(utf8ToWide(levelFile()), bEdit);
    // The runner is deleted once it finishes, so the runner member and the accessors built on it
    // must not be used after that.
    runner->bDeleteWhenFinished = true;
    game->stack().pushContext(runner);
    return *runner;
}

void LevelTest::frame() {
    game->frame(STEP);
}

void LevelTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        frame();
    }
}

GameServer& LevelTest::server() const {
    return *runner->server;
}

MyRootObject& LevelTest::root() const {
    return *static_cast<MyRootObject*>(server().root);
}

GameController& LevelTest::controller() const {
    return *root().gameController;
}

ContextHud& LevelTest::hud() const {
    return *static_cast<ContextHud*>(controller().contextHUD);
}

std::string LevelTest::log() const {
    return readWholeFile(folder.file("game.log"));
}
