#include "app/HeadlessGame.h"

#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "audio/RyxAudio.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/FileUtils.h"
#include "io/MemoryIniFile.h"
#include "language/Language.h"
#include "object/EventDispatcher.h"
#include "render/RyxGraphics.h"
#include "util/Random.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/DirectInput.h>
#include <ryx/platform/Headless.h>

namespace {
constexpr int LOADER_FRAME_LIMIT = 100000;
}

HeadlessGame::HeadlessGame(const Options& options) {
    platform::setHeadlessPlatform(true);
    platform::setCounterSource([this] { return static_cast<int64_t>(seconds * COUNTER_FREQUENCY); },
                               COUNTER_FREQUENCY);
    platform::setMillisecondSource([this] { return static_cast<uint32_t>(seconds * 1000); });
    setProgramFolderForTests(options.programFolder);
    HeadlessStartup startup;
    startup.logPath = options.logPath;
    startup.randomSeed = options.randomSeed;
    engine = std::make_unique<HeadlessRyx>(startup);
    startServices(options);
    seedRandomGenerator(options.randomSeed);
    game = new MyGlobal;
    global = game;
}

void HeadlessGame::startServices(const Options&) {
    Ryx& ryx = **engine;
    ryx.pTimeKeeper = std::make_unique<TimeKeeper>();
    ryx.pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
    ryx.pConfig->fileName = getUserDataFolder() + u"FVL.cfg";
    ryx.bEnableDelayedLoad = true;
    ryx.pEventDispatcher = std::make_unique<EventDispatcher>();
    ryx.pRyxGraphics = std::make_unique<RyxGraphics>();
    ryx.pRyxInput = std::make_unique<RyxInput>();
    ryx.pRyxAudio = std::make_unique<RyxAudio>();
    ryx.pLanguage = std::make_unique<Language>();
    static_cast<Language&>(*ryx.pLanguage).setLanguage(0);
    ryx.timer.start(0.0);
}

HeadlessGame::~HeadlessGame() {
    delete game;
    game = nullptr;
    global = nullptr;
    Ryx& ryx = **engine;
    ryx.pRyxInput.reset();
    ryx.pRyxAudio.reset();
    ryx.pRyxGraphics.reset();
    ryx.pEventDispatcher.reset();
    engine.reset();
    setProgramFolderForTests(u"");
    platform::releaseAllKeyboardKeys();
    platform::setCounterSource(nullptr, 0);
    platform::setMillisecondSource(nullptr);
    platform::setHeadlessPlatform(false);
}

RyxInput& HeadlessGame::input() const {
    return *(*engine)->pRyxInput;
}

ContextManager& HeadlessGame::stack() const {
    return *game->contextManager;
}

bool HeadlessGame::runLoader(double step) {
    game->initPreLoader();
    for (int i = 0; i < LOADER_FRAME_LIMIT && stack().topScreen(); ++i) {
        if (game->fontLarge && game->titlePicture) {
            return true;
        }
        frame(step);
    }
    return game->fontLarge && game->titlePicture;
}

void HeadlessGame::frame(double step) {
    seconds += step;
    Ryx& ryx = **engine;
    // The frame never waits: the clock only moves when the caller moves it.
    ryx.timer.period = 0.0;
    ryx.frame(game->contextManager.get());
}
