// Writes the level of the trigger and creature scenes: make_actor_level FILE [--hero X,Y] [--faults]
// [--program FOLDER].
#include "LevelFixtureTool.h"
#include "LevelHarness.h"
#include "support/ActorLevel.h"

#include <optional>
#include <string>

namespace {

// "X,Y" as a point at z 0.
std::optional<V3> parseHeroPoint(const std::string& text) {
    // Splits at the first comma: "100,-50" gives x 100 and y -50. Whatever follows, a further
    // comma included, is handed on as the text of y.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<double> x = toNumber(text.substr(0, comma));
    const std::optional<double> y = toNumber(text.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return V3{static_cast<float>(*x), static_cast<float>(*y), 0.0f};
}

} // namespace

int main(int argc, char** argv) {
    // The order is usage text, options with a value, then switches; --hero in the wrong list would
    // lose its point.
    const LevelFixtureToolOptions own{" [--hero X,Y] [--faults]", {"--hero"}, {"--faults"}};
    return runLevelFixtureTool(
        argc, argv, "make_actor_level", own, [](LevelFixture& fixture, const Arguments& arguments) {
            // Without --hero the options keep their default hero point.
            ActorLevelOptions options;
            options.bFaults = arguments.has("--faults");
            if (arguments.has("--hero")) {
                const std::optional<V3> hero = parseHeroPoint(arguments.get("--hero", ""));
                if (!hero) {
                    // Makes the caller print the usage and return 2 before any file is written.
                    return false;
                }
                options.hero = *hero;
            }
            buildActorLevel(fixture, options);
            return true;
        });
}
