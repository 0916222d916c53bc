/*
 * Runs the whole game under the caller's control, on clocks derived from one member. The
 * constructor switches the platform to headless, installs the clocks, then builds the engine, its
 * services and the game in that order; the destructor takes the game down before the services and
 * the engine. runLoader() comes next and must precede stack(), since the context manager is made
 * there. frame() moves seconds on and then runs the engine's frame, so time stands still between
 * calls.
 */
#include "app/HeadlessGame.h"

#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "audio/RyxAudio.h"
#include "core/ErrorManager.h"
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
#include <ryx/platform/Window.h>

namespace {
constexpr int LOADER_FRAME_LIMIT = 100000;
constexpr char HEADLESS_GAME_WINDOW_TITLE[] = "Frostvale";
const std::u16string HEADLESS_GAME_GRAPHICS_SECTION = u"RyxGraphics";
} // namespace

HeadlessGame::HeadlessGame(const Options& options) {
    platform::setHeadlessPlatform(true);
    // A step of 1/64 s adds 16384 ticks. The lambdas hold this, so the object must stay where it
    // is and the destructor takes them out again.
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

void HeadlessGame::startServices(const Options& options) {
    Ryx& ryx = **engine;
    ryx.pTimeKeeper = std::make_unique<TimeKeeper>();
    // Starts from an empty buffer, so settings in an existing file are not read here. It comes
    // before the graphics because startGraphics() writes the window mode into it.
    ryx.pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
    ryx.pConfig->fileName = getUserDataFolder() + u"FVL.cfg";
    ryx.bEnableDelayedLoad = true;
    ryx.pEventDispatcher = std::make_unique<EventDispatcher>();
    startGraphics(options);
    ryx.pRyxInput = std::make_unique<RyxInput>();
    ryx.pRyxAudio = std::make_unique<RyxAudio>();
    ryx.pLanguage = std::make_unique<Language>();
    static_cast<Language&>(*ryx.pLanguage).setLanguage(0);
    ryx.timer.start(0.0);
}

void HeadlessGame::startGraphics(const Options& options) {
    Ryx& ryx = **engine;
    if (!options.bRealDevice) {
        ryx.pRyxGraphics = std::make_unique<RyxGraphics>();
        return;
    }
    MemoryIniFile& config = *ryx.pConfig;
    config.setBool(false, HEADLESS_GAME_GRAPHICS_SECTION, u"bFullScreen");
    config.setInt(options.windowWidth, HEADLESS_GAME_GRAPHICS_SECTION, u"videoModeWidth");
    config.setInt(options.windowHeight, HEADLESS_GAME_GRAPHICS_SECTION, u"videoModeHeight");
    window = platform::Window::create(HEADLESS_GAME_WINDOW_TITLE, 0, 0, options.windowWidth, options.windowHeight);
    if (!window) {
        RYX_ERROR(u"No window for the graphics device: no display and no offscreen video driver.");
    }
    ryx.hWindowHandle = window.get();
    // The device alone leaves the headless platform; it is chosen while the graphics start.
    platform::setHeadlessPlatform(false);
    ryx.pRyxGraphics = std::make_unique<RyxGraphics>();
    platform::setHeadlessPlatform(true);
}

bool HeadlessGame::canOpenRealDevice() {
    return platform::Window::create(HEADLESS_GAME_WINDOW_TITLE, 0, 0, 1, 1) != nullptr;
}

HeadlessGame::~HeadlessGame() {
    // The game goes first, while the services and global are still there for its destructor to
    // use.
    delete game;
    game = nullptr;
    global = nullptr;
    Ryx& ryx = **engine;
    ryx.pRyxInput.reset();
    ryx.pRyxAudio.reset();
    ryx.pRyxGraphics.reset();
    ryx.hWindowHandle = nullptr;
    window.reset();
    ryx.pEventDispatcher.reset();
    engine.reset();
    // These settings belong to the whole process, so they are put back for whatever runs next.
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
    // initPostLoader() makes the title picture after the fonts, so both together mean loading is
    // done. An emptied stack or the frame limit ends the loop otherwise.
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
