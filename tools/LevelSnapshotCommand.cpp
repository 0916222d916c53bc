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
#include "util/V3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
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
    // The camera's eye; z NaN keeps the camera's depth.
    std::optional<V3> lookAt;
};

// "X,Y" or "X,Y,Z" as finite numbers.
std::optional<V3> snapshotPoint(const std::string& text, float defaultZ) {
    std::vector<float> numbers;
    size_t start = 0;
    while (start <= text.size() && numbers.size() < 4) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<double> number = toNumber(text.substr(start, comma - start));
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(static_cast<float>(*number));
        start = comma + 1;
    }
    if (numbers.size() < 2 || numbers.size() > 3) {
        return std::nullopt;
    }
    return V3(numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : defaultZ);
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
        settings.lookAt = snapshotPoint(arguments.get("--at", ""), std::numeric_limits<float>::quiet_NaN());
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

// The game layer's camera looks at the point from the depth given or from where it stands, every camera
// view dropped.
void moveLookAt(GameServer& server, const V3& point) {
    RoleScope scope(&server, nullptr);
    GameController* controller = controllerOf(server);
    auto* camera = static_cast<WaypointCamera*>(controller->contextGame->pCamera.get());
    camera->jumpTo(point.x, point.y, std::isnan(point.z) ? camera->eye.z : point.z);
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
    addPlayerAtLevel(game, settings.levelNumber);
    auto* runner = new ContextLevelManager(utf8ToWide(settings.level), false);
    game.stack().pushContext(runner);
    if (!runner->loadFailure.empty()) {
        return snapshotFault("level not loaded: " + wideToUtf8(runner->loadFailure));
    }
    for (int tick = 0; tick < settings.ticks && !runner->bFinished; ++tick) {
        if (tick == settings.ticks - 1 && settings.lookAt) {
            moveLookAt(*runner->server, *settings.lookAt);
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
        parseArguments(args, {"--ticks", "--at", "--level-number", "--config", "--log", "--program"}, {});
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
    for (auto [name, value] : arguments.options) {
        if (name == "--config" && !setConfiguration(game.game->configuration, value)) {
            return snapshotFault("no setting for " + value);
        }
    }
    return snapshot(game, *settings);
}
