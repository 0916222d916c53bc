// ryxtool stuck: the places of a level that Santa cannot leave.
#include "LevelClassNames.h"
#include "LevelHarness.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "StuckProbe.h"
#include "ToolSupport.h"
#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "level/ContextLevelManager.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "object/RyxBase.h"
#include "util/StringUtils.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/ZynObject.h"

#include <cstdio>
#include <optional>

namespace {

// The number of points on a segment grows as its length divided by the step, and a point can cost
// three timed attempts, so very small steps are refused.
constexpr float LEAST_STEP = 1.0f;
constexpr double LONGEST_STEP = 0.1;

// Each default goes through text and back, so given and default values share one path. The default
// dt of 1/32 becomes "0.031250" and returns exactly. An unreadable or out-of-range value gives
// nullopt, which the caller turns into the usage exit code.
std::optional<StuckProbe::Settings> readSettings(const Arguments& arguments) {
    StuckProbe::Settings settings;
    const std::optional<double> step = toNumber(arguments.get("--step", std::to_string(settings.step)));
    const std::optional<double> seconds =
        toNumber(arguments.get("--seconds", std::to_string(settings.seconds)));
    const std::optional<double> dt = toNumber(arguments.get("--dt", std::to_string(settings.dt)));
    if (!step || !seconds || !dt || *step < LEAST_STEP || *seconds <= 0.0 || *dt <= 0.0 ||
        *dt > LONGEST_STEP) {
        return std::nullopt;
    }
    settings.step = static_cast<float>(*step);
    settings.seconds = *seconds;
    settings.dt = *dt;
    return settings;
}

std::string describeSegment(HullSegment& segment) {
    ZynObject* owner = segment.pHull->getOwner();
    std::string className = levelclasses::codeNameOf(owner->getClass());
    // Without a code name the class's own name is printed, so the line still identifies the owner.
    if (className.empty()) {
        className = wideToUtf8(owner->getClass()->getName());
    }
    return className + " " + std::to_string(owner->objectUID) + " segment " +
           std::to_string(segment.objectUID);
}

int runStuck(HeadlessGame& game, const std::string& level, const StuckProbe::Settings& settings) {
    // Hints would stop the level for their panels.
    game.game->configuration.bInGameHelp = false;
    addPlayerAtLevel(game, 0);
    auto* runner = new ContextLevelManager(utf8ToWide(level));
    game.stack().pushContext(runner);
    if (!runner->loadFailure.empty()) {
        return fault("level not loaded: " + wideToUtf8(runner->loadFailure));
    }
    GameController* controller = controllerOf(*runner->server);
    // StuckProbe's constructor dereferences both the controller and the hero without a test, so
    // this check has to come before it.
    if (!controller || !controller->findHero()) {
        return fault("the level has no controller or no Santa");
    }
    {
        // The role is current just for this block. The probe's methods open scopes of their own,
        // and another one below covers the printing.
        RoleScope scope(runner->server.get(), nullptr);
        controller->gotoState(GameController::STATE_PLAYING, 0.0);
        if (WaypointCamera* camera = controller->contextGame->waypointCamera()) {
            camera->addChild(new FollowCamera);
        }
    }
    StuckProbe probe(game, *runner, settings);
    const std::vector<StuckProbe::StandPoint> points = probe.standPoints();
    const std::vector<StuckProbe::Finding> findings = probe.probe(points);
    RoleScope scope(runner->server.get(), nullptr);
    for (const StuckProbe::Finding& finding : findings) {
        std::printf("%s: stuck at %.1f %.1f on %s%s\n", level.c_str(), finding.world.x, finding.world.y,
                    describeSegment(*finding.segment).c_str(), finding.bCarrying ? " carrying" : "");
    }
    // The first number counts stand points, not attempts. With a present each point is tried
    // twice, so 10 points can give up to 20 findings.
    std::printf("%s: %zu points%s, %zu stuck\n", level.c_str(), points.size(),
                probe.hasCargo() ? " with and without a present" : "", findings.size());
    // One finding is enough for the fault exit code, so a script can test a level by the exit
    // status alone.
    return findings.empty() ? EXIT_SUCCESS : RYXTOOL_EXIT_FAULT;
}

} // namespace

int runStuckCommand(const std::vector<std::string>& args) {
    const Arguments arguments =
        parseArguments(args, {"--step", "--seconds", "--dt", "--log", "--program"}, {});
    if (arguments.positional.size() != 1 || !arguments.bValid) {
        return RYXTOOL_EXIT_USAGE;
    }
    const std::optional<StuckProbe::Settings> settings = readSettings(arguments);
    if (!settings) {
        return RYXTOOL_EXIT_USAGE;
    }
    // The folder must be declared before the game. Locals are destroyed in reverse order, so the
    // game is gone before the folder is deleted and XDG_DATA_HOME is put back.
    ScratchDataHome home;
    HeadlessGame game(gameOptions(arguments));
    if (!game.runLoader(settings->dt)) {
        return fault("the game's content did not load");
    }
    return runStuck(game, arguments.positional[0], *settings);
}
