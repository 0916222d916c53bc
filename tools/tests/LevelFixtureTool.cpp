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
    const Arguments arguments =
        parseArguments(std::vector<std::string>(argv, argv + argc), {"--program"}, {});
    if (!arguments.bValid || arguments.positional.size() != 1) {
        std::fprintf(stderr, "Usage: %s FILE [--program FOLDER]\n", name);
        return 2;
    }
    ScratchDataHome home;
    HeadlessGame game(gameOptions(arguments));
    if (!game.runLoader(LOADER_STEP)) {
        std::fprintf(stderr, "%s: the game's content did not load\n", name);
        return 1;
    }
    LevelFixture fixture;
    build(fixture);
    if (!fixture.save(arguments.positional[0])) {
        std::fprintf(stderr, "%s: could not write %s\n", name, arguments.positional[0].c_str());
        return 1;
    }
    return EXIT_SUCCESS;
}
