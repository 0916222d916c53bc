#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The built-in English row, generated at build time from content/texts/.
inline constexpr size_t ENGLISH_TEXT_COUNT = 859;
inline constexpr size_t KEY_CODE_COUNT = 144;

// The text of every string id; never null.
extern const std::array<const char16_t*, ENGLISH_TEXT_COUNT> ENGLISH_TEXTS;
// The identifier of every string id; null for the ids without one.
extern const std::array<const char16_t*, ENGLISH_TEXT_COUNT> STRING_IDENTIFIERS;
// The DirectInput scan code of each keyboard identifier, ids 11 to 154 in order.
extern const std::array<uint8_t, KEY_CODE_COUNT> KEY_CODES;
