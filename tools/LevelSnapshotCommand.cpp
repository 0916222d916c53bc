// ryxtool snapshot: a level played for a while with no input and drawn through the real graphics device
// into a PNG picture of the view.
#include "Bitmap.h"
#include "ContentError.h"
#include "LevelHarness.h"
#include "PngCodec.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "render/RyxGraphics.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double SNAPSHOT_STEP = 1.0 / 32.0;
constexpr int SNAPSHOT_DEFAULT_TICKS = 64;

struct SnapshotSettings {
    std::string level;
    std::string picture;
    int ticks = SNAPSHOT_DEFAULT_TICKS;
    int levelNumber = 0;
    std::optional<std::pair<float, float>> lookAt;
};

// "X,Y" as two finite numbers.
std::optional<std::pair<float, float>> snapshotPoint(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<double> x = toNumber(text.substr(0, comma));
    const std::optional<double> y = toNumber(text.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<float>(*x), static_cast<float>(*y));
}

std::optional<SnapshotSettings> snapshotSettings(const Arguments& arguments) {
    if (!arguments.bValid || arguments.positional.size() != 2) {
        return std::nullopt;
    }
    SnapshotSettings settings;
    settings.level = arguments.positional[0];
    settings.picture = arguments.positional[1];
    const std::optional<int> ticks = toInt(arguments.get("--ticks", std::to_string(SNAPSHOT_DEFAULT_TICKS)));
    const std::optional<int> number = toInt(arguments.get("--level-number", "0"));
    if (!ticks || *ticks < 1 || !number) {
        return std::nullopt;
    }
    settings.ticks = *ticks;
    settings.levelNumber = *number;
    if (arguments.has("--at")) {
        settings.lookAt = snapshotPoint(arguments.get("--at", ""));
        if (!settings.lookAt) {
            return std::nullopt;
        }
    }
    return settings;
}

int snapshotFault(const std::string& text) {
    std::fprintf(stderr, "ryxtool: %s\n", text.c_str());
    return RYXTOOL_EXIT_FAULT;
}

// The game layer's camera looks at the point from where it stands, every camera view dropped.
void moveLookAt(GameServer& server, float x, float y) {
    RoleScope scope(&server, nullptr);
    GameController* controller = controllerOf(server);
    auto* camera = static_cast<WaypointCamera*>(controller->contextGame->pCamera.get());
    camera->jumpTo(x, y, camera->eye.z);
}

bool writeBackBuffer(HeadlessGame& game, const std::string& path) {
    const std::unique_ptr<MemoryImageFile> frame = (*game.engine)->pRyxGraphics->grabBackBuffer();
    Bitmap picture(frame->width, frame->height);
    for (int32_t y = 0; y < frame->height; ++y) {
        for (int32_t x = 0; x < frame->width; ++x) {
            picture.pixel(x, y) = frame->pixel(x, y) | 0xFF000000u;
        }
    }
    try {
        PngCodec::write(path, picture);
    } catch (const ContentError& error) {
        std::fprintf(stderr, "ryxtool: %s\n", error.what());
        return false;
    }
    return true;
}

int snapshot(HeadlessGame& game, const SnapshotSettings& settings) {
    ProfileManager& profiles = game.game->profiles;
    profiles.addProfile(u"Player");
    profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel = settings.levelNumber;
    auto* runner = new ContextLevelManager(utf8ToWide(settings.level), false);
    game.stack().pushContext(runner);
    if (!runner->loadFailure.empty()) {
        return snapshotFault("level not loaded: " + wideToUtf8(runner->loadFailure));
    }
    for (int tick = 0; tick < settings.ticks && !runner->bFinished; ++tick) {
        if (tick == settings.ticks - 1 && settings.lookAt) {
            moveLookAt(*runner->server, settings.lookAt->first, settings.lookAt->second);
        }
        game.frame(SNAPSHOT_STEP);
    }
    if (!writeBackBuffer(game, settings.picture)) {
        return snapshotFault("could not write " + settings.picture);
    }
    return EXIT_SUCCESS;
}

} // namespace

int runSnapshotCommand(const std::vector<std::string>& args) {
    const Arguments arguments =
        parseArguments(args, {"--ticks", "--at", "--level-number", "--log", "--program"}, {});
    const std::optional<SnapshotSettings> settings = snapshotSettings(arguments);
    if (!settings) {
        return RYXTOOL_EXIT_USAGE;
    }
    if (!HeadlessGame::canOpenRealDevice()) {
        std::fprintf(stderr, "ryxtool: no display for the graphics device\n");
        return RYXTOOL_EXIT_NO_DISPLAY;
    }
    ScratchDataHome home;
    HeadlessGame::Options options = gameOptions(arguments);
    options.bRealDevice = true;
    HeadlessGame game(options);
    if (!game.runLoader(SNAPSHOT_STEP)) {
        return snapshotFault("the game's content did not load");
    }
    return snapshot(game, *settings);
}
