// ryxtool newlevel, play and join: levels made, played and joined on the headless platform.
#include "LevelHarness.h"
#include "LevelRoute.h"
#include "LevelScript.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "ToolSupport.h"
#include "actors/Santa.h"
#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "editor/EditorPanelListing.h"
#include "input/RyxInput.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/LevelFingerprint.h"
#include "level/LevelResult.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Node.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "net/RyxNetwork.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/Headless.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exactly 0.03125 in binary, and the same value as the default text of --dt in playSettings, which
// has to change with it.
constexpr double LEVEL_DEFAULT_STEP = 1.0 / 32.0;
// With the default step this is 600 / 32 = 18.75 seconds of level time.
constexpr int LEVEL_DEFAULT_TICKS = 600;
constexpr double DEFAULT_SERVE_TIMEOUT = 10.0;
constexpr double DEFAULT_JOIN_TIMEOUT = 5.0;

// Sets a property of the object by its level-file path ("playingArea.left").
bool setProperty(RyxBase& object, const std::string& assignment) {
    // Splits at the first '=', so the value may itself contain that sign.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    // The list owns the properties the loop walks through, so it has to live until fromString has
    // been called on the last of them.
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    Property* property = list.get();
    std::istringstream path(assignment.substr(0, equals));
    // Each part of the path goes one level deeper: "playingArea.left" first finds playingArea
    // among the object's properties, then left among the children of playingArea. A part without a
    // match fails before anything is set.
    for (std::string name; std::getline(path, name, '.');) {
        Property* found = nullptr;
        for (ChildIterator it(property, 0); !it.bDone && !found; it.next()) {
            auto* child = static_cast<Property*>(it.current);
            if (wideToUtf8(child->name) == name) {
                found = child;
            }
        }
        if (!found) {
            return false;
        }
        property = found;
    }
    property->fromString(utf8ToWide(assignment.substr(equals + 1)));
    return true;
}

bool readText(const std::string& path, std::string& text) {
    // Binary mode keeps the bytes as they are, with no translation of line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// Adds the cell values up, so the result is a number of cells as long as a revealed cell holds 1
// and a hidden one 0.
int countExplored(const GameController& controller) {
    int cells = 0;
    for (uint8_t cell : controller.revealedMap) {
        cells += cell;
    }
    return cells;
}

// ---- newlevel ----

int newLevel(const std::vector<std::string>& args) {
    const Arguments arguments = parseArguments(args, {"--set", "--program", "--log"}, {});
    if (!arguments.bValid || arguments.positional.size() != 1) {
        return RYXTOOL_EXIT_USAGE;
    }
    // Declared before the game so that it is destroyed after it; the game has the scratch
    // directory for its whole life.
    ScratchDataHome home;
    HeadlessGame game(gameOptions(arguments));
    if (!game.runLoader(LEVEL_DEFAULT_STEP)) {
        return fault("the game's content did not load");
    }
    GameServer server(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                      ContextLevelManager::GAME_ID, 1.11, u"ryxtool");
    // Set before start, so that the server is already in edit mode when it makes its level.
    server.bEditing = true;
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    server.connection = new NetConnection(address);
    server.bOwnsConnection = true;
    server.start(nullptr);
    // Stays in force to the end of the function: the property changes and the writing of the level
    // below both run under the server's role.
    RoleScope scope(&server, nullptr);
    GameController* controller = controllerOf(server);
    // Walks all options instead of asking for one, so --set can be repeated. A property that is
    // not found ends the command before the output file is touched.
    for (auto [name, value] : arguments.options) {
        if (name == "--set" && !setProperty(*controller, value)) {
            return fault("no controller property for " + value);
        }
    }
    // The level file is the payload of this packet: sendInitialState fills it, and its bytes go to
    // disk with nothing added.
    Packet level(Packet::LEVEL_FILE, ContextLevelManager::MAX_LEVEL_FILE_SIZE);
    server.sendInitialState(&level);
    if (!writeFile(arguments.positional[0], level.data(), level.getLength())) {
        return fault("could not write " + arguments.positional[0]);
    }
    return EXIT_SUCCESS;
}

// ---- play ----

struct PlaySettings {
    std::string level;
    int ticks = LEVEL_DEFAULT_TICKS;
    double step = LEVEL_DEFAULT_STEP;
    int levelNumber = 0;
    // Ticks between two trace lines; 0 turns tracing off. With 10, ticks 0, 10, 20 and so on are
    // printed.
    int trace = 0;
    bool bHash = false;
    bool bServe = false;
    bool bEdit = false;
    bool bPanel = false;
    // Tells a --ticks on the command line from the default, because a route run without it takes
    // its limit from the level's par time.
    bool bTicksGiven = false;
    double timeout = DEFAULT_SERVE_TIMEOUT;
    LevelScript script;
    // When set, the bot plays the level and neither the input script nor serving is used.
    std::optional<LevelRoute> route;
};

// Fails in two ways that the caller tells apart: no value with an empty failure text is a usage
// error, and no value with a text is a script that could not be read or parsed.
std::optional<PlaySettings> playSettings(const Arguments& arguments, std::string& failure) {
    PlaySettings settings;
    if (!arguments.bValid || arguments.positional.size() != 1) {
        return std::nullopt;
    }
    settings.level = arguments.positional[0];
    // The defaults are passed as text through the same conversion as given values, so one check
    // below covers both.
    const std::optional<int> ticks = toInt(arguments.get("--ticks", std::to_string(LEVEL_DEFAULT_TICKS)));
    const std::optional<double> step = toNumber(arguments.get("--dt", "0.03125"));
    const std::optional<int> number = toInt(arguments.get("--level-number", "0"));
    const std::optional<int> trace = toInt(arguments.get("--trace", "0"));
    const std::optional<double> timeout = toNumber(arguments.get("--timeout", "10"));
    // Zero ticks is allowed and just loads the level. The step must be above zero, since playRoute
    // divides by it.
    if (!ticks || *ticks < 0 || !step || *step <= 0 || !number || !trace || *trace < 0 || !timeout ||
        *timeout <= 0) {
        return std::nullopt;
    }
    settings.ticks = *ticks;
    settings.step = *step;
    settings.levelNumber = *number;
    settings.trace = *trace;
    settings.timeout = *timeout;
    settings.bHash = arguments.has("--hash");
    settings.bServe = arguments.has("--serve");
    settings.bEdit = arguments.has("--edit");
    settings.bPanel = arguments.has("--panel");
    settings.bTicksGiven = arguments.has("--ticks");
    if (arguments.has("--route")) {
        std::string text;
        settings.route.emplace();
        // The route supplies the keys itself and runs without waiting for real time, so it
        // excludes --input and --serve. The failure text is still empty here, which makes this a
        // usage error.
        if (arguments.has("--input") || settings.bServe) {
            return std::nullopt;
        }
        // The parser runs only if the file was read. A failure text that is still empty afterwards
        // is replaced by the "cannot read" message, so the caller does not take it for a usage
        // error.
        if (!readText(arguments.get("--route", ""), text) || !settings.route->parse(text, failure)) {
            failure = failure.empty() ? "cannot read " + arguments.get("--route", "") : failure;
            return std::nullopt;
        }
    }
    if (arguments.has("--input")) {
        std::string text;
        if (!readText(arguments.get("--input", ""), text) || !settings.script.parse(text, failure)) {
            failure = failure.empty() ? "cannot read " + arguments.get("--input", "") : failure;
            return std::nullopt;
        }
    }
    return settings;
}

void printTrace(int tick, GameController& controller) {
    const V3& eye = controller.contextGame->pCamera->eye;
    std::printf("tick %d state %d time %.4f points %d camera %.2f %.2f %.2f explored %d drawn %llu\n", tick,
                controller.state, controller.runStats.time, controller.runStats.points, eye.x, eye.y, eye.z,
                countExplored(controller),
                static_cast<unsigned long long>(platform::headlessDrawLog().drawCalls));
}

// Real time until a peer has joined (false after the time-out); the level ticks meanwhile.
bool waitForPeer(HeadlessGame& game, GameServer& server, const PlaySettings& settings) {
    // A steady clock, so that a change of the system time can neither shorten nor lengthen the
    // wait.
    const auto start = std::chrono::steady_clock::now();
    while (server.nodes.firstChild == nullptr) {
        // Tested before the sleep, so the wait may overrun the time-out by about one step and one
        // frame. The frames run here are not counted in the ticks of playLevel.
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(settings.timeout)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(settings.step));
        game.frame(settings.step);
    }
    std::printf("joined tree %s\n", server.joinedStateDigest.c_str());
    // Output to a pipe is buffered in blocks; without the flush, a program waiting for this line
    // might not see it until much later.
    std::fflush(stdout);
    return true;
}

// ---- play --route: the level bot ----

constexpr int KEY_FIRE = 57;
// Game time in seconds. With the default step, three frames give 0.09375 and are too short, so
// FIRE goes down in the fourth, at 0.125.
constexpr double PANEL_CLOSE_DELAY = 0.1;
// Multiplies the par time to give the bot's limit: a par time of 60 seconds at 1/32 second a tick
// allows 10 * 60 * 32 = 19200 ticks.
constexpr double DEFAULT_PAR_FACTOR = 10.0;

// Holds exactly the keys of the set down, changing only those that differ from the last frame.
void holdKeys(std::set<int>& held, const std::set<int>& wanted) {
    // Compares with what the last call left in held, so the same set must be passed in every time;
    // a key missing from it would never be released. A key in both sets gets no event and simply
    // stays down.
    for (int code : held) {
        if (!wanted.count(code)) {
            platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
        }
    }
    for (int code : wanted) {
        if (!held.count(code)) {
            platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
        }
    }
    held = wanted;
}

// The keys of the frame: FIRE closes a hint panel 0.1 s after it opens and moves on from the
// statistics; otherwise the route's.
std::set<int> botKeys(LevelRoute& route, GameController& controller, MyRootObject& root, double& waited,
                      const std::set<int>& held, double dt) {
    const bool bPanel = root.contextOverlay != nullptr;
    if (bPanel || controller.state == GameController::STATE_STATISTICS) {
        waited += dt;
        // FIRE is pressed for one frame at a time. The next frame returns no keys, so holdKeys
        // releases it and a later press counts as a new one, even when the step alone is longer
        // than the delay.
        if (waited >= PANEL_CLOSE_DELAY && !held.count(KEY_FIRE)) {
            waited = 0.0;
            return {KEY_FIRE};
        }
        return {};
    }
    // Starts the delay afresh for the next panel. The route is not asked for keys while a panel or
    // the statistics are up, so its own time stands still meanwhile.
    waited = 0.0;
    return route.keysFor(controller, dt);
}

void printRunRecord(const LevelStats& run) {
    std::printf("stats time %.4f points %d presents %d/%d extras %d/%d items %d/%d secrets %d/%d lives %d "
                "ruined %d\n",
                run.time, run.points, run.presentsDelivered, run.presentsNeeded, run.extraPresentsDelivered,
                run.extraPresents, run.itemsCollected, run.items, run.secretsFound, run.secrets,
                run.livesLost, run.presentsRuined);
    // Scores a copy, which leaves the statistics of the running level as they were.
    LevelStats scored = run;
    scored.computeScore();
    std::printf("score time %d presents %d extras %d items %d secrets %d lives %d total %d\n",
                scored.timeScore, scored.presentsScore, scored.extraPresentsScore, scored.itemsScore,
                scored.secretsScore, scored.livesScore, scored.totalScore);
}

void printSantaTrace(int tick, GameController& controller) {
    const auto& santa = *static_cast<Santa*>(controller.findHero());
    std::printf("tick %d state %d santa %.1f %.1f speed %.1f %.1f %s\n", tick, controller.state,
                santa.position.x, santa.position.y, santa.velocity.x, santa.velocity.y,
                santa.getStandingOn() ? "grounded" : "airborne");
}

int playRoute(HeadlessGame& game, ContextLevelManager& runner, const PlaySettings& settings) {
    GameServer& server = *runner.server;
    // A copy, because the settings are constant while the route changes as the bot follows it.
    LevelRoute route = *settings.route;
    int ticks = settings.ticks;
    if (!settings.bTicksGiven) {
        RoleScope scope(&server, nullptr);
        ticks = static_cast<int>(DEFAULT_PAR_FACTOR * controllerOf(server)->parTime / settings.step);
    }
    std::set<int> held;
    double waited = 0.0;
    // Ends at the tick limit, when the runner has finished, or as soon as the server has a result
    // other than LEVEL_RUNNING.
    for (int tick = 0; tick < ticks && !runner.bFinished && server.resultCode == LEVEL_RUNNING; ++tick) {
        GameController* controller = controllerOf(server);
        {
            // The scope covers the choice of keys and closes before the frame runs. The keys go in
            // ahead of the frame so that this same tick sees them.
            RoleScope scope(&server, nullptr);
            holdKeys(held, botKeys(route, *controller, *static_cast<MyRootObject*>(server.root), waited, held,
                                   settings.step));
        }
        // A route that has failed stops the run before another frame is simulated, so the record
        // and the hash below show the level at the point of failure.
        if (!route.getFailure().empty()) {
            break;
        }
        game.frame(settings.step);
        if (settings.trace > 0 && tick % settings.trace == 0) {
            printSantaTrace(tick, *controllerOf(server));
        }
    }
    // Releases whatever the bot still holds, so that no key stays down on the platform after the
    // run.
    holdKeys(held, {});
    GameController* controller = controllerOf(server);
    const LevelStats& run = controller->runStats;
    printRunRecord(run);
    std::printf("result %d\n", server.resultCode);
    std::printf("hash %s\n", levelFingerprint(server).c_str());
    // Tested after the record, result and hash are printed, so a failed run can still be examined.
    if (!route.getFailure().empty()) {
        std::fprintf(stderr, "ryxtool: %s\n", route.getFailure().c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // A bonus level ends with the result 5 also when its countdown runs out: the bot must reach the sleigh.
    const bool bInTime = !controller->bBonusLevel || controller->bonusTimeLeft > 0.0f;
    // Needed presents must all be delivered with no life lost and no present ruined; extras, items
    // and secrets do not matter. A run that uses up its ticks while the result is still
    // LEVEL_RUNNING fails as well.
    const bool bDone = server.resultCode == LEVEL_FINISHED && run.presentsDelivered >= run.presentsNeeded &&
                       run.livesLost == 0 && run.presentsRuined == 0 && bInTime;
    if (!bDone) {
        std::fprintf(stderr, "ryxtool: the bot did not finish the level cleanly\n");
        return RYXTOOL_EXIT_FAULT;
    }
    return EXIT_SUCCESS;
}

int playLevel(HeadlessGame& game, const PlaySettings& settings) {
    addPlayerAtLevel(game, settings.levelNumber);
    // Switched off before the manager is created, so that its server is set up for a peer that
    // joins over a real connection.
    if (settings.bServe) {
        (*game.engine)->pRyxNetwork->bEmulateLocalhost = false;
    }
    // The runner is used up to the return: the server reference, the result and the hash are read
    // through it after the loop, so the context has to survive its own bFinished.
    auto* runner = new ContextLevelManager(utf8ToWide(settings.level), settings.bEdit);
    game.stack().pushContext(runner);
    GameServer& server = *runner->server;
    if (!runner->loadFailure.empty()) {
        return fault("level not loaded: " + wideToUtf8(runner->loadFailure));
    }
    if (settings.bServe) {
        std::printf("listening %s\n", wideToUtf8(server.connection->address.toString()).c_str());
        std::fflush(stdout);
        if (!waitForPeer(game, server, settings)) {
            return fault("no peer joined");
        }
    }
    if (settings.route) {
        return playRoute(game, *runner, settings);
    }
    // Cleared so that drawing done while loading or waiting for a peer does not show in the trace.
    platform::headlessDrawLog().drawCalls = 0;
    for (int tick = 0; tick < settings.ticks && !runner->bFinished; ++tick) {
        if (settings.bServe) {
            // A peer is served in real time.
            std::this_thread::sleep_for(std::chrono::duration<double>(settings.step));
        }
        // Applied before the frame, so input written for tick 5 acts in the frame of tick 5.
        settings.script.apply(tick, game, &server, controllerOf(server));
        game.frame(settings.step);
        // Looked up again after the frame instead of reusing the pointer given to the script, and
        // tested for null before the trace.
        GameController* controller = controllerOf(server);
        if (settings.trace > 0 && tick % settings.trace == 0 && controller) {
            printTrace(tick, *controller);
        }
    }
    if (settings.bHash) {
        std::printf("hash %s\n", levelFingerprint(server).c_str());
    }
    // Prints nothing when there is no controller or it has no editor; --panel is not an error
    // then.
    if (GameController* controller = controllerOf(server);
        settings.bPanel && controller && controller->editor) {
        for (const std::string& row : EditorPanelListing::list(*controller->editor)) {
            std::printf("panel\t%s\n", row.c_str());
        }
    }
    // The result is reported as text and the exit code is success however the level ended, unlike
    // playRoute, which judges the run.
    std::printf("result %d\n", server.resultCode);
    return EXIT_SUCCESS;
}

int playLevel(const std::vector<std::string>& args) {
    const Arguments arguments =
        parseArguments(args,
                       {"--ticks", "--dt", "--input", "--route", "--config", "--level-number", "--trace",
                        "--timeout", "--log", "--program"},
                       {"--hash", "--serve", "--edit", "--panel"});
    std::string failure;
    const std::optional<PlaySettings> settings = playSettings(arguments, failure);
    if (!settings) {
        // A message means the arguments were well formed but a script was not usable, which is a
        // fault; without one the usage code is returned.
        if (!failure.empty()) {
            std::fprintf(stderr, "ryxtool: bad input script: %s\n", failure.c_str());
            return RYXTOOL_EXIT_FAULT;
        }
        return RYXTOOL_EXIT_USAGE;
    }
    ScratchDataHome home;
    HeadlessGame game(gameOptions(arguments));
    if (!game.runLoader(LEVEL_DEFAULT_STEP)) {
        return fault("the game's content did not load");
    }
    // Applied once the loader has run and before the level is made. --config can be repeated, and
    // an unknown setting ends the command.
    for (auto [name, value] : arguments.options) {
        if (name == "--config" && !setConfiguration(game.game->configuration, value)) {
            return fault("no setting for " + value);
        }
    }
    return playLevel(game, *settings);
}

} // namespace

// Must name the same commands as runLevelCommand, which treats whatever it does not recognise as
// join.
bool isLevelCommand(const std::string& command) {
    return command == "newlevel" || command == "play" || command == "join" || command == "actors" ||
           command == "snapshot" || command == "stuck";
}

// Needs at least the command name in args, and passes the whole list on with that name still in
// front.
int runLevelCommand(const std::vector<std::string>& args) {
    if (args[0] == "newlevel") {
        return newLevel(args);
    }
    if (args[0] == "play") {
        return playLevel(args);
    }
    if (args[0] == "actors") {
        return runActorsCommand(args);
    }
    if (args[0] == "snapshot") {
        return runSnapshotCommand(args);
    }
    if (args[0] == "stuck") {
        return runStuckCommand(args);
    }
    // Reached for "join", and for any other name let through without a branch above.
    return runJoinCommand(args);
}
