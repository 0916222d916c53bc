#include "support/LevelTest.h"

#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "level/ContextHud.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "support/LoaderFixture.h"
#include "util/StringUtils.h"

#include <fstream>

namespace {
constexpr int LEVEL_FILE_FLAGS = Packet::NETWORK | Packet::PERSISTENT;
}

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
    GameServer maker(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                     ContextLevelManager::GAME_ID, 1.11, u"Maker");
    maker.bEditing = true;
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    maker.connection = new NetConnection(address);
    maker.bOwnsConnection = true;
    maker.start(nullptr);
    RoleScope scope(&maker, nullptr);
    GameController& made = *static_cast<MyRootObject*>(maker.root)->gameController;
    made.playingArea = {AREA_LEFT, AREA_TOP, AREA_RIGHT, AREA_BOTTOM};
    if (edit) {
        edit(made);
    }
    Packet level(LEVEL_FILE_FLAGS, -1);
    maker.sendInitialState(&level);
    return std::vector<uint8_t>(level.data(), level.data() + level.getLength());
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
