/*
 * Turns a level-building callback into a complete command-line program. The arguments are checked
 * before the costly content load, the callback runs once the load is done, and the file is written
 * only if the callback accepts its options. The shorter overload wraps its callback in one that
 * always answers true and passes it to the longer one, so both share one path.
 */
#include "LevelFixtureTool.h"

#include "LevelHarness.h"
#include "app/HeadlessGame.h"
#include "support/LevelFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr double LOADER_STEP = 1.0 / 32.0;
}

int runLevelFixtureTool(int argc, char** argv, const char* name,
                        const std::function<void(LevelFixture&)>& build) {
    // Capturing by reference is enough, since the callback runs before this call returns.
    return runLevelFixtureTool(argc, argv, name, {}, [&build](LevelFixture& fixture, const Arguments&) {
        build(fixture);
        return true;
    });
}

int runLevelFixtureTool(int argc, char** argv, const char* name, const LevelFixtureToolOptions& own,
                        const std::function<bool(LevelFixture&, const Arguments&)>& build) {
    std::vector<std::string> valued = own.valued;
    // Added to the caller's own list so that the parser takes the word after --program as its
    // value and not as a second FILE.
    valued.emplace_back("--program");
    const Arguments arguments =
        parseArguments(std::vector<std::string>(argv, argv + argc), valued, own.switches);
    if (!arguments.bValid || arguments.positional.size() != 1) {
        std::fprintf(stderr, "Usage: %s FILE%s [--program FOLDER]\n", name, own.usage.c_str());
        return 2;
    }
    // Declared before the game, so the scratch folder is destroyed after it.
    ScratchDataHome home;
    HeadlessGame game(gameOptions(arguments));
    if (!game.runLoader(LOADER_STEP)) {
        std::fprintf(stderr, "%s: the game's content did not load\n", name);
        return 1;
    }
    LevelFixture fixture;
    // A refused option shows up only here, after the load; nothing has been saved by then.
    if (!build(fixture, arguments)) {
        std::fprintf(stderr, "Usage: %s FILE%s [--program FOLDER]\n", name, own.usage.c_str());
        return 2;
    }
    if (!fixture.save(arguments.positional[0])) {
        std::fprintf(stderr, "%s: could not write %s\n", name, arguments.positional[0].c_str());
        return 1;
    }
    return EXIT_SUCCESS;
}
