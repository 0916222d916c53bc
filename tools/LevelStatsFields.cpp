#include "LevelStatsFields.h"

#include <charconv>

const std::vector<LevelStatsField>& levelStatsFields() {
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
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatField(const LevelStats& stats, const LevelStatsField& field) {
    if (const auto* flag = std::get_if<bool LevelStats::*>(&field.member)) {
        return stats.**flag ? "true" : "false";
    }
    if (const auto* count = std::get_if<int32_t LevelStats::*>(&field.member)) {
        return std::to_string(stats.**count);
    }
    return formatDouble(stats.*std::get<double LevelStats::*>(field.member));
}
