// ryxtool score: a statistics record from field values, scored.

#include "LevelStatsFields.h"
#include "RyxToolCommands.h"

#include <cstdio>
#include <cstdlib>
#include <set>

// Exit codes tell the two outcomes apart: no argument or a bad assignment gives the usage code
// with nothing on standard output, and otherwise the computed results are printed.
int runScoreCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        return RYXTOOL_EXIT_USAGE;
    }
    LevelStats stats;
    stats.bEmpty = false;
    // Assignments are applied from left to right, so when two name the same field the later one
    // wins.
    for (const std::string& assignment : args) {
        if (!assignField(stats, assignment)) {
            std::fprintf(stderr, "ryxtool: score: '%s' is no FIELD=VALUE of a statistics record.\n",
                         assignment.c_str());
            return RYXTOOL_EXIT_USAGE;
        }
    }
    stats.computeScore();
    // This set only filters. The lines come out in the order of levelStatsFields(), and a name
    // here that matches no field there prints nothing.
    const std::set<std::string> results = {
        "timeScore",  "presentsScore", "extraPresentsScore", "itemsScore",    "secretsScore",
        "livesScore", "totalScore",    "bFullTime",          "bFullPresents", "bFullExtraPresents",
        "bFullItems", "bFullSecrets",  "bFullLives",         "bPerfect"};
    for (const LevelStatsField& field : levelStatsFields()) {
        if (results.contains(field.name)) {
            std::printf("%s = %s\n", field.name, formatField(stats, field).c_str());
        }
    }
    return EXIT_SUCCESS;
}
