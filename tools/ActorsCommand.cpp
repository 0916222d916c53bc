// ryxtool actors: a level played on the headless platform from the first tick of play, its actors'
// events and states printed line by line.
#include "ActorReport.h"
#include "LevelHarness.h"
#include "LevelScript.h"
#include "RyxToolCommands.h"
#include "ToolSupport.h"
#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int ACTORS_DEFAULT_TICKS = 600;
constexpr double ACTORS_DEFAULT_STEP = 1.0 / 64.0;
constexpr uint32_t ACTORS_DEFAULT_SEED = 1;
constexpr const char* ACTORS_TOUCH_SWITCH = "--touch";

// The bindings by the names the options use, in the configuration's order.
constexpr std::array<std::pair<const char*, GameConfiguration::KeyBindingIndex>, 7> BINDINGS = {{
    {"LEFT", GameConfiguration::LEFT},
    {"RIGHT", GameConfiguration::RIGHT},
    {"UP", GameConfiguration::UP},
    {"DOWN", GameConfiguration::DOWN},
    {"FIRE", GameConfiguration::FIRE},
    {"ALTFIRE", GameConfiguration::ALTFIRE},
    {"MAP", GameConfiguration::MAP},
}};

struct ActorsSettings {
    std::string level;
    int ticks = ACTORS_DEFAULT_TICKS;
    double step = ACTORS_DEFAULT_STEP;
    uint32_t seed = ACTORS_DEFAULT_SEED;
    int every = 0;
    // Key lines of the input script: the key down before the first tick, up after the last.
    struct Hold {
        int first;
        int last;
        std::string binding;
    };
    std::vector<Hold> holds;
    // Touch input from the start (a held binding switches the game to keys, as it would), and the
    // user's in-game help and detail level when given.
    bool bTouch = false;
    std::optional<bool> bTutorial;
    std::optional<int32_t> detail;
};

// "K:BINDING" (bRange false) or "K1-K2:BINDING"; ticks from 1.
std::optional<ActorsSettings::Hold> parseHold(const std::string& text, bool bRange) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::string ticks = text.substr(0, colon);
    const size_t dash = bRange ? ticks.find('-') : std::string::npos;
    if (bRange && dash == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> first = toInt(ticks.substr(0, dash));
    const std::optional<int> last = bRange ? toInt(ticks.substr(dash + 1)) : first;
    if (!first || !last || *first < 1 || *last < *first) {
        return std::nullopt;
    }
    return ActorsSettings::Hold{*first, *last, text.substr(colon + 1)};
}

bool readCount(const std::string& value, int& count) {
    const std::optional<int> n = toInt(value);
    if (!n || *n < 0) {
        return false;
    }
    count = *n;
    return true;
}

bool readTicks(const std::string& value, ActorsSettings& settings) {
    return readCount(value, settings.ticks);
}

bool readEvery(const std::string& value, ActorsSettings& settings) {
    return readCount(value, settings.every);
}

bool readStep(const std::string& value, ActorsSettings& settings) {
    const std::optional<double> step = toNumber(value);
    if (!step || *step <= 0) {
        return false;
    }
    settings.step = *step;
    return true;
}

bool readSeed(const std::string& value, ActorsSettings& settings) {
    const std::optional<double> seed = toNumber(value);
    if (!seed || *seed < 0 || *seed > UINT32_MAX || *seed != std::trunc(*seed)) {
        return false;
    }
    settings.seed = static_cast<uint32_t>(*seed);
    return true;
}

// "0" or "1".
std::optional<bool> readBit(const std::string& value) {
    if (value != "0" && value != "1") {
        return std::nullopt;
    }
    return value == "1";
}

bool readTutorial(const std::string& value, ActorsSettings& settings) {
    settings.bTutorial = readBit(value);
    return settings.bTutorial.has_value();
}

bool readDetail(const std::string& value, ActorsSettings& settings) {
    const std::optional<bool> bHigh = readBit(value);
    if (bHigh) {
        settings.detail = *bHigh ? 1 : 0;
    }
    return bHigh.has_value();
}

bool readHold(const std::string& value, ActorsSettings& settings, bool bRange) {
    const std::optional<ActorsSettings::Hold> hold = parseHold(value, bRange);
    if (hold) {
        settings.holds.push_back(*hold);
    }
    return hold.has_value();
}

// The options of the command with their readers; a reader stores a good value and answers false for a
// bad one. --log and --program go to the headless game.
struct ActorsOption {
    const char* name;
    bool (*read)(const std::string& value, ActorsSettings& settings);
};

const std::vector<ActorsOption>& actorsOptions() {
    static const std::vector<ActorsOption> options = {
        {"--ticks", readTicks},
        {"--dt", readStep},
        {"--seed", readSeed},
        {"--every", readEvery},
        {"--tutorial", readTutorial},
        {"--detail", readDetail},
        {"--press",
         [](const std::string& value, ActorsSettings& settings) { return readHold(value, settings, false); }},
        {"--hold",
         [](const std::string& value, ActorsSettings& settings) { return readHold(value, settings, true); }},
    };
    return options;
}

std::vector<std::string> valuedOptionNames() {
    std::vector<std::string> names = {"--log", "--program"};
    for (const ActorsOption& option : actorsOptions()) {
        names.emplace_back(option.name);
    }
    return names;
}

// False with the reason in failure.
bool readSettings(const Arguments& arguments, ActorsSettings& settings, std::string& failure) {
    settings.level = arguments.positional[0];
    settings.bTouch = arguments.has(ACTORS_TOUCH_SWITCH);
    for (const auto& [name, value] : arguments.options) {
        for (const ActorsOption& option : actorsOptions()) {
            if (name == option.name && !option.read(value, settings)) {
                failure = "bad " + name + " " + value;
                return false;
            }
        }
    }
    return true;
}

// The holds as lines of play's input script, each key down before its first tick and up before the
// tick after its last (script ticks count frames from 0, the report's from 1).
bool buildScript(const ActorsSettings& settings, const GameConfiguration& configuration, LevelScript& script,
                 std::string& failure) {
    std::string text;
    for (const ActorsSettings::Hold& hold : settings.holds) {
        int code = 0;
        for (const auto& [name, index] : BINDINGS) {
            if (hold.binding == name) {
                code = configuration.keyBindings[static_cast<size_t>(index)].primary;
            }
        }
        if (code == 0) {
            failure = "no binding " + hold.binding;
            return false;
        }
        text += std::to_string(hold.first - 1) + " key " + std::to_string(code) + " down\n";
        text += std::to_string(hold.last) + " key " + std::to_string(code) + " up\n";
    }
    return script.parse(text, failure);
}

// Play from the first tick: state 4 at once, with a camera following Santa.
void startPlaying(GameServer& server, GameController& controller) {
    RoleScope scope(&server, nullptr);
    if (controller.state != GameController::STATE_PLAYING) {
        controller.gotoState(GameController::STATE_PLAYING, 0.0);
    }
    if (WaypointCamera* camera = controller.contextGame->waypointCamera()) {
        camera->addChild(new FollowCamera);
    }
}

// The user's settings the run asks for.
void applyUserSettings(HeadlessGame& game, const ActorsSettings& settings) {
    GameConfiguration& configuration = game.game->configuration;
    if (settings.bTutorial) {
        configuration.bInGameHelp = *settings.bTutorial;
    }
    if (settings.detail) {
        configuration.detail = *settings.detail;
    }
}

void startTouchInput(const ActorsSettings& settings) {
    if (settings.bTouch && ryx->pRyxInput) {
        ryx->pRyxInput->inputMode = RyxInput::INPUT_MODE_TOUCH;
    }
}

int runActors(HeadlessGame& game, const ActorsSettings& settings, const LevelScript& script) {
    applyUserSettings(game, settings);
    addPlayerAtLevel(game, 0);
    ActorReport report;
    auto* runner = new ContextLevelManager(utf8ToWide(settings.level));
    game.stack().pushContext(runner);
    if (!runner->loadFailure.empty()) {
        return fault("level not loaded: " + wideToUtf8(runner->loadFailure));
    }
    GameServer& server = *runner->server;
    GameController* controller = controllerOf(server);
    if (!controller) {
        return fault("the level has no controller");
    }
    startPlaying(server, *controller);
    seedRandomGenerator(settings.seed);
    startTouchInput(settings);
    RoleScope scope(&server, nullptr);
    report.noteEvents(0, *controller);
    int tick = 0;
    while (tick < settings.ticks && !runner->bFinished) {
        script.apply(tick, game, &server, controller);
        game.frame(settings.step);
        ++tick;
        RoleScope current(&server, nullptr);
        report.noteEvents(tick, *controller);
        if (settings.every > 0 && tick % settings.every == 0 && tick < settings.ticks) {
            report.printStatus(tick, *controller);
        }
    }
    RoleScope last(&server, nullptr);
    report.printEnd(tick, *controller);
    return EXIT_SUCCESS;
}

} // namespace

int runActorsCommand(const std::vector<std::string>& args) {
    const Arguments arguments = parseArguments(args, valuedOptionNames(), {ACTORS_TOUCH_SWITCH});
    if (arguments.positional.size() != 1) {
        return RYXTOOL_EXIT_USAGE;
    }
    if (!arguments.bValid) {
        return fault("unknown option or missing value");
    }
    ActorsSettings settings;
    std::string failure;
    if (!readSettings(arguments, settings, failure)) {
        return fault(failure);
    }
    ScratchDataHome home;
    HeadlessGame game(gameOptions(arguments));
    // The loader runs at the level's step: a frame's step is the one measured by the frame before it.
    if (!game.runLoader(settings.step)) {
        return fault("the game's content did not load");
    }
    LevelScript script;
    if (!buildScript(settings, game.game->configuration, script, failure)) {
        return fault(failure);
    }
    return runActors(game, settings, script);
}
