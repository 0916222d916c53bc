#pragma once
#include "records/LevelStats.h"

#include <string>
#include <variant>
#include <vector>

// The fields of a statistics record by name, in record order.
struct LevelStatsField {
    const char* name;
    std::variant<bool LevelStats::*, int32_t LevelStats::*, double LevelStats::*> member;
};

const std::vector<LevelStatsField>& levelStatsFields();
// The value's text: true/false, a decimal number, or the shortest text that reads back as the double.
std::string formatField(const LevelStats& stats, const LevelStatsField& field);
std::string formatDouble(double value);
// Stores "FIELD=VALUE" into the record; false when the field does not exist or the value does not fit it.
bool assignField(LevelStats& stats, const std::string& assignment);
