#pragma once
#include "util/V3.h"

#include <array>
#include <cstdint>
#include <string>

// One country of the list: its two-letter code and a representative point in degrees.
struct CountryRow {
    const char16_t* code;
    float latitude;
    float longitude;
};

// The country chooser of the network configuration: a spinner over list positions, each showing a
// country's name and code; position 0 is "not specified". Rows follow the text table's country names,
// positions the codes' order.
class CountryList {
  public:
    static constexpr int NUM_COUNTRIES = 241;
    static constexpr int LAST_POSITION = NUM_COUNTRIES - 1;
    static const std::array<CountryRow, NUM_COUNTRIES> countryTable;

    // Position 0 holds row 0; the others the rows sorted by code.
    static std::array<int, NUM_COUNTRIES> buildCountryOrder();
    // The first position after the current one (wrapping) whose code starts with the typed letter in
    // lower case; the current position when none does.
    static int findByLetter(const std::array<int, NUM_COUNTRIES>& order, int position, char16_t typed);
    // The unit vector toward the row's point on a globe: (0, 0, -1) turned by yaw -longitude and pitch
    // latitude.
    static V3 countryDirection(int row);
    // A position inside 0..240 (a saved index may be anything).
    static int clampPosition(int position);
};
