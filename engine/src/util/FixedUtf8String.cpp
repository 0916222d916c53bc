/*
 * Shortens UTF-16 text to a unit limit, giving up one more unit where the cut would split a
 * surrogate pair.
 */
#include "util/FixedUtf8String.h"

namespace {
bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
} // namespace

std::u16string_view cutAtCodePointBoundary(std::u16string_view text, size_t maxUnits) {
    if (text.size() <= maxUnits) {
        return text;
    }
    // A letter and a pair cut at 2 keep only the letter.
    const bool bSplitsPair = maxUnits > 0 && isHighSurrogate(text[maxUnits - 1]);
    return text.substr(0, bSplitsPair ? maxUnits - 1 : maxUnits);
}
