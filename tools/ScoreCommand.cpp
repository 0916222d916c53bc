// ryxtool score: a statistics record from field values, scored.

#include "LevelStatsFields.h"
#include "RyxToolCommands.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

bool parseValue(LevelStats& stats, const LevelStatsField& field, const std::string& text) {
    const char* end = text.data() + text.size();
    if (const auto* flag = std::get_if<bool LevelStats::*>(&field.member)) {
        if (text != "0" && text != "1" && text != "true" && text != "false") {
            return false;
        }
        stats.** flag = text == "1" || text == "true";
        return true;
    }
    if (const auto* count = std::get_if<int32_t LevelStats::*>(&field.member)) {
        const std::from_chars_result result = std::from_chars(text.data(), end, stats.**count);
        return !text.empty() && result.ec == std::errc() && result.ptr == end;
    }
    double& value = stats.*std::get<double LevelStats::*>(field.member);
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

const LevelStatsField* findField(const std::string& name) {
    for (const LevelStatsField& field : levelStatsFields()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

} // namespace

int runScoreCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        return RYXTOOL_EXIT_USAGE;
    }
    LevelStats stats;
    stats.bEmpty = false;
    for (const std::string& assignment : args) {
        const size_t equals = assignment.find('=');
        const LevelStatsField* field =
            equals == std::string::npos ? nullptr : findField(assignment.substr(0, equals));
        if (!field || !parseValue(stats, *field, assignment.substr(equals + 1))) {
            std::fprintf(stderr, "ryxtool: score: '%s' is no FIELD=VALUE of a statistics record.\n",
                         assignment.c_str());
            return RYXTOOL_EXIT_USAGE;
        }
    }
    stats.computeScore();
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
