/*
 * Reads and writes the fields of a LevelStats record by name, as text. One table pairs each name
 * with a pointer to member, and the type held in that variant (bool, int32_t or double) decides
 * how the value is printed or parsed. formatField turns a field into text, while assignField
 * splits an assignment, looks its name up in the table and hands the rest to parseValue. A field
 * missing from the table can be neither looked up nor assigned by name.
 */
#include "LevelStatsFields.h"

#include <charconv>

const std::vector<LevelStatsField>& levelStatsFields() {
    // Built on the first call and kept for the rest of the run, so the references and pointers
    // handed out from it stay valid.
    static const std::vector<LevelStatsField> fields = {
        {"bBonusLevel", &LevelStats::bBonusLevel},
        {"points", &LevelStats::points},
        {"time", &LevelStats::time},
        {"parTime", &LevelStats::parTime},
        {"presentsNeeded", &LevelStats::presentsNeeded},
        {"presentsDelivered", &LevelStats::presentsDelivered},
        {"extraPresents", &LevelStats::extraPresents},
        {"extraPresentsDelivered", &LevelStats::extraPresentsDelivered},
        {"items", &LevelStats::items},
        {"itemsCollected", &LevelStats::itemsCollected},
        {"secrets", &LevelStats::secrets},
        {"secretsFound", &LevelStats::secretsFound},
        {"livesLost", &LevelStats::livesLost},
        {"presentsRuined", &LevelStats::presentsRuined},
        {"timeScore", &LevelStats::timeScore},
        {"presentsScore", &LevelStats::presentsScore},
        {"extraPresentsScore", &LevelStats::extraPresentsScore},
        {"itemsScore", &LevelStats::itemsScore},
        {"secretsScore", &LevelStats::secretsScore},
        {"livesScore", &LevelStats::livesScore},
        {"totalScore", &LevelStats::totalScore},
        {"bFullTime", &LevelStats::bFullTime},
        {"bFullPresents", &LevelStats::bFullPresents},
        {"bFullExtraPresents", &LevelStats::bFullExtraPresents},
        {"bFullItems", &LevelStats::bFullItems},
        {"bFullSecrets", &LevelStats::bFullSecrets},
        {"bFullLives", &LevelStats::bFullLives},
        {"bPerfect", &LevelStats::bPerfect},
        {"bNewRecordPoints", &LevelStats::bNewRecordPoints},
        {"bNewRecordTime", &LevelStats::bNewRecordTime},
        {"bNewRecordPresents", &LevelStats::bNewRecordPresents},
        {"bNewRecordExtraPresents", &LevelStats::bNewRecordExtraPresents},
        {"bNewRecordItems", &LevelStats::bNewRecordItems},
        {"bNewRecordSecrets", &LevelStats::bNewRecordSecrets},
        {"bNewRecordLives", &LevelStats::bNewRecordLives},
        {"plays", &LevelStats::plays},
        {"totalTime", &LevelStats::totalTime},
        {"totalLivesLost", &LevelStats::totalLivesLost},
        {"totalPresentsRuined", &LevelStats::totalPresentsRuined},
        {"bCompleted", &LevelStats::bCompleted},
        {"bUnlocked", &LevelStats::bUnlocked},
        {"averageFps", &LevelStats::averageFps},
        {"bEmpty", &LevelStats::bEmpty},
    };
    return fields;
}

std::string formatDouble(double value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // The shortest form of a double needs at most 24 characters, well within the 64.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatField(const LevelStats& stats, const LevelStatsField& field) {
    // get_if gives a pointer to the stored member pointer, hence the two stars: one reaches the
    // member pointer, the other applies it to the record.
    if (const auto* flag = std::get_if<bool LevelStats::*>(&field.member)) {
        return stats.**flag ? "true" : "false";
    }
    if (const auto* count = std::get_if<int32_t LevelStats::*>(&field.member)) {
        return std::to_string(stats.**count);
    }
    // Only the double alternative is left here. A new type in the variant needs its own branch
    // above, or std::get throws.
    return formatDouble(stats.*std::get<double LevelStats::*>(field.member));
}

namespace {

bool parseValue(LevelStats& stats, const LevelStatsField& field, const std::string& text) {
    const char* end = text.data() + text.size();
    if (const auto* flag = std::get_if<bool LevelStats::*>(&field.member)) {
        // Just these four spellings are taken, in lower case; "True" or "yes" is refused and the
        // flag keeps its value.
        if (text != "0" && text != "1" && text != "true" && text != "false") {
            return false;
        }
        stats.** flag = text == "1" || text == "true";
        return true;
    }
    if (const auto* count = std::get_if<int32_t LevelStats::*>(&field.member)) {
        const std::from_chars_result result = std::from_chars(text.data(), end, stats.**count);
        // Reaching the end is required, so "12x" fails although 12 parses, and so does "1.5" for
        // an integer field. from_chars skips no leading spaces and takes no plus sign.
        return !text.empty() && result.ec == std::errc() && result.ptr == end;
    }
    double& value = stats.*std::get<double LevelStats::*>(field.member);
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Compares whole names with case; null when none matches.
const LevelStatsField* findField(const std::string& name) {
    for (const LevelStatsField& field : levelStatsFields()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

} // namespace

bool assignField(LevelStats& stats, const std::string& assignment) {
    const size_t equals = assignment.find('=');
    // Splits at the first '=': "points=5" gives the name "points" and the text "5". Without an '='
    // the field stays null, and the && below then skips the parsing.
    const LevelStatsField* field =
        equals == std::string::npos ? nullptr : findField(assignment.substr(0, equals));
    return field && parseValue(stats, *field, assignment.substr(equals + 1));
}
