/*
 * Checks the country table and the three functions that work on it. Countries are known by their
 * row in the table, while a list position is an index into the order built by buildCountryOrder,
 * which holds rows sorted by code. The two must not be mixed: AF is row 1 but stands at position
 * 3. The letter search takes and returns positions; the direction function takes a row.
 */
#include "online/CountryList.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CountryListTest, TableHoldsTheDocumentedRows) {
    struct Row {
        int index;
        std::u16string code;
        float latitude;
        float longitude;
    };
    const Row rows[] = {{0, u"--", 0.0f, 0.0f},       {1, u"AF", 34.46f, 69.18f},
                        {8, u"AQ", -80.0f, 0.0f},     {10, u"AR", -35.5f, -60.0f},
                        {237, u"RS", 44.83f, 20.61f}, {238, u"ME", 42.27f, 19.28f},
                        {240, u"ZW", -16.28f, 31.03f}};
    for (const Row& row : rows) {
        const CountryRow& country = CountryList::countryTable[row.index];
        EXPECT_EQ(country.code, row.code) << row.index;
        EXPECT_EQ(country.latitude, row.latitude) << row.index;
        EXPECT_EQ(country.longitude, row.longitude) << row.index;
    }
    std::set<std::u16string> codes;
    for (const CountryRow& country : CountryList::countryTable) {
        EXPECT_TRUE(country.latitude >= -90.0f && country.latitude <= 90.0f) << wideToUtf8(country.code);
        EXPECT_TRUE(country.longitude >= -180.0f && country.longitude <= 180.0f) << wideToUtf8(country.code);
        // A repeated code would leave the set smaller than 241.
        codes.insert(country.code);
    }
    EXPECT_EQ(codes.size(), 241u);
}

TEST(CountryListTest, OrderPutsNoneFirstAndTheCodesSorted) {
    const auto order = CountryList::buildCountryOrder();
    // Row 0, the "--" entry, stays in front whatever its code would sort to.
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(std::u16string(CountryList::countryTable[order[1]].code), u"AD");
    EXPECT_EQ(std::u16string(CountryList::countryTable[order[2]].code), u"AE");
    EXPECT_EQ(std::u16string(CountryList::countryTable[order[3]].code), u"AF");
    EXPECT_EQ(std::u16string(CountryList::countryTable[order[154]].code), u"NA");
}

TEST(CountryListTest, TypedLetterFindsTheNextCodeStartingWithIt) {
    const auto order = CountryList::buildCountryOrder();
    EXPECT_EQ(CountryList::findByLetter(order, 0, u'n'), 154);
    // Only the lower-case letter matches; the capital finds nothing and yields 0.
    EXPECT_EQ(CountryList::findByLetter(order, 0, u'N'), 0);
    // The search begins after the given position, so typing the same letter again steps on from
    // 154 to 155.
    EXPECT_EQ(CountryList::findByLetter(order, 154, u'n'), 155);
    const int lastZ = CountryList::LAST_POSITION;
    EXPECT_EQ(std::u16string(CountryList::countryTable[order[lastZ]].code), u"ZW");
    EXPECT_EQ(CountryList::findByLetter(order, lastZ, u'a'), 1) << "wraps past the end";
    EXPECT_EQ(CountryList::findByLetter(order, 500, u'a'), 1) << "a saved position beyond the list";
}

TEST(CountryListTest, DirectionPointsAtTheCountryOnTheGlobe) {
    const V3 none = CountryList::countryDirection(0);
    EXPECT_FLOAT_EQ(none.x, 0.0f);
    EXPECT_FLOAT_EQ(none.y, 0.0f);
    EXPECT_FLOAT_EQ(none.z, -1.0f);
    // Latitude -80 and longitude 0 give y = sin(-80°) = -0.98481 and z = -cos(-80°) = -0.17365.
    // Zero degrees on both axes therefore points along negative z.
    const V3 antarctica = CountryList::countryDirection(8);
    EXPECT_NEAR(antarctica.x, 0.0f, 1e-5f);
    EXPECT_NEAR(antarctica.y, -0.98481f, 1e-5f);
    EXPECT_NEAR(antarctica.z, -0.17365f, 1e-5f);
}

} // namespace
