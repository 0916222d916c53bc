/*
 * Turns command-line text into what a headless level run needs. parseArguments sorts the words
 * into positional ones and options, gameOptions builds the game's options from the result, and
 * setConfiguration applies single FIELD=VALUE settings. The number parsers report bad text as an
 * empty optional, which the callers turn into their own failure value.
 */
#include "LevelHarness.h"

#include "app/MyGlobal.h"
#include "level/MyRootObject.h"
#include "net/NetRole.h"
#include "records/GameConfiguration.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#ifndef FROSTVALE_PROGRAM_FOLDER
// Used when the build doesn't define the folder: the current directory.
#define FROSTVALE_PROGRAM_FOLDER "."
#endif

namespace {
constexpr uint32_t HARNESS_SEED = 1;
}

std::string Arguments::get(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    // A switch is stored with an empty value, so asking for a given switch returns "" and not the
    // fallback.
    return found == options.end() ? fallback : found->second;
}

Arguments parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                         const std::vector<std::string>& switches) {
    Arguments parsed;
    // Starts at 1, so args[0] is skipped. A faulty option clears bValid but parsing goes on to the
    // end, so callers have to test bValid.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only two dashes mark an option, so a negative number such as -5 is positional.
        if (arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
        } else if (std::find(switches.begin(), switches.end(), arg) != switches.end()) {
            parsed.options.emplace(arg, "");
        } else if (std::find(valued.begin(), valued.end(), arg) != valued.end() && i + 1 < args.size()) {
            // Takes the next word as the value whatever it looks like, even one starting with two
            // dashes.
            parsed.options.emplace(arg, args[++i]);
        } else {
            parsed.bValid = false;
        }
    }
    return parsed;
}

std::optional<double> toNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // "12x" fails because strtod stops at the x; "inf" and "nan" parse but are not finite.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> toInt(const std::string& text) {
    const std::optional<double> value = toNumber(text);
    // The range is tested before the cast, which is undefined for values that don't fit. "1e3"
    // gives 1000, while "2.5" fails.
    if (!value || *value < INT_MIN || *value > INT_MAX || *value != std::trunc(*value)) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

HeadlessGame::Options gameOptions(const Arguments& arguments) {
    HeadlessGame::Options options;
    std::string program = arguments.get("--program", FROSTVALE_PROGRAM_FOLDER);
    // The folder has to end in a slash, so "data" becomes "data/". An empty folder stays empty.
    if (!program.empty() && program.back() != '/') {
        program += '/';
    }
    options.programFolder = utf8ToWide(program);
    options.logPath = utf8ToWide(arguments.get("--log", ""));
    options.randomSeed = HARNESS_SEED;
    return options;
}

GameController* controllerOf(NetRole& role) {
    if (!role.root || !role.root->getClass()->isKindOf(&MyRootObject::classRecord)) {
        return nullptr;
    }
    return static_cast<MyRootObject*>(role.root)->gameController;
}

bool setConfiguration(GameConfiguration& configuration, const std::string& assignment) {
    const size_t equals = assignment.find('=');
    // Split at the first equals sign: "detail=2" gives the field detail and the value 2, while
    // "a=b=1" fails because "b=1" is no integer.
    const std::optional<int> value =
        equals == std::string::npos ? std::nullopt : toInt(assignment.substr(equals + 1));
    if (!value) {
        return false;
    }
    const std::string field = assignment.substr(0, equals);
    const std::map<std::string, bool GameConfiguration::*> flags = {
        {"bAllowCheats", &GameConfiguration::bAllowCheats},
        {"bInGameClock", &GameConfiguration::bInGameClock},
        {"bInGameMusic", &GameConfiguration::bInGameMusic},
        {"bInGameHelp", &GameConfiguration::bInGameHelp},
        {"bMuteAudio", &GameConfiguration::bMuteAudio}};
    const std::map<std::string, int32_t GameConfiguration::*> numbers = {
        {"detail", &GameConfiguration::detail}, {"arrowPlacement", &GameConfiguration::arrowPlacement}};
    if (const auto flag = flags.find(field); flag != flags.end()) {
        // Flags take any integer; everything but 0 turns them on.
        configuration.*(flag->second) = *value != 0;
        return true;
    }
    if (const auto number = numbers.find(field); number != numbers.end()) {
        configuration.*(number->second) = *value;
        return true;
    }
    return false;
}

void addPlayerAtLevel(HeadlessGame& game, int levelNumber) {
    ProfileManager& profiles = game.game->profiles;
    profiles.addProfile(u"Player");
    // Relies on addProfile having made the new profile current, so the order matters.
    profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel = levelNumber;
}
