/*
 * Checks that selecting a language fills the input's table of code names, and that the key code
 * table agrees with the engine's. The input is started first, because the selection writes into
 * its table.
 */
#include "support/GameTestSupport.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using InputCodeNamesTest = GameTest;

TEST_F(InputCodeNamesTest, SelectingTheLanguageNamesEveryInputCode) {
    RyxInput& input = startInput();
    language().setLanguage(0);
    // Each joystick takes 48 codes from 256, with its buttons from offset 16. Button 31 of the
    // fourth is 256 + 3 * 48 + 16 + 31 = 447, and the mouse follows at 448.
    const struct {
        int code;
        std::u16string name;
    } cases[] = {
        {0, u""},
        {1, u"Esc"},
        {28, u"Enter"},
        {57, u"Space"},
        {84, u"UNKNOWN-84"},
        {125, u"YEN"},
        {126, u"ABNT_C2"},
        {156, u"Num Enter"},
        {203, u"\x0003"},
        {205, u"\x0004"},
        {237, u"MEDIASELECT"},
        {255, u"UNKNOWN-255"},
        {256, u"(1) JOYUP"},
        {260, u"UNKNOWN-260"},
        {272, u"(1) JOYBUTTON0"},
        {447, u"(4) JOYBUTTON31"},
        {448, u"MOUSEUP"},
        {452, u"MOUSE BUTTON 0"},
        {455, u"MOUSE BUTTON 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(input.inputCodeNames[c.code], c.name) << c.code;
    }
    // 111 keyboard codes without a key, and offsets 4 to 15 of each of the four joysticks.
    const auto unknown =
        std::count_if(input.inputCodeNames.begin(), input.inputCodeNames.end(),
                      [](const std::u16string& name) { return name.starts_with(u"UNKNOWN-"); });
    EXPECT_EQ(unknown, 111 + 4 * 12);
    const auto firstNames = input.inputCodeNames;
    // Shows that selecting the language already in use still rewrites every entry.
    input.inputCodeNames.fill(u"stale");
    language().setLanguage(0);
    EXPECT_EQ(input.inputCodeNames, firstNames);
}

TEST(InputCodeTableTest, TheKeyCodeTableMatchesTheEngineKeys) {
    // Must hold first, as std::equal takes its length from the first range alone.
    ASSERT_EQ(KEY_CODES.size(), RyxInput::NAMED_KEY_CODES.size());
    EXPECT_TRUE(std::equal(KEY_CODES.begin(), KEY_CODES.end(), RyxInput::NAMED_KEY_CODES.begin()));
}

} // namespace
