#pragma once
#include <string>

// Numbers as the game shows them, with the current language's separators.
// "1,234,567": the thousands separator every three digits, counted from the end.
std::u16string formatThousands(int value);
// "99.9%" from 999 tenths of a percent.
std::u16string formatPercentTenths(int tenths);
// "02:05" from 125.9 seconds; the minutes are not limited to two digits.
std::u16string formatMinutesSeconds(double seconds);
// "3/7" from 3 of 7.
std::u16string formatCount(int got, int total);
