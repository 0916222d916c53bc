#include "app/NumberFormat.h"

#include "core/Ryx.h"
#include "language/CurrentLanguage.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "util/StringUtils.h"

namespace {

constexpr size_t DIGITS_PER_GROUP = 3;

} // namespace

// Separators go in at 3, 7, 11, ... characters from the end of the growing text: each step counts
// three digits and the separator.
std::u16string formatThousands(int value) {
    std::u16string result = formatString(u"%d", value);
    const std::u16string separator = gameText(StringId::THOUSANDSEPARATOR);
    const size_t step = DIGITS_PER_GROUP + separator.size();
    // A minus sign is no digit: no separator goes between it and the first group.
    const size_t signLength = value < 0 ? 1 : 0;
    for (size_t fromEnd = DIGITS_PER_GROUP; result.size() - signLength > fromEnd; fromEnd += step) {
        result.insert(result.size() - fromEnd, separator);
    }
    return result;
}

std::u16string formatPercentTenths(int tenths) {
    return formatString(u"%d%s%d%%", tenths / 10, std::u16string(gameText(StringId::DECIMALSEPARATOR)),
                        tenths % 10);
}

std::u16string formatMinutesSeconds(double seconds) {
    const int whole = static_cast<int>(seconds);
    return formatString(u"%02d:%02d", whole / 60, whole % 60);
}

std::u16string formatCount(int got, int total) {
    return formatString(u"%d/%d", got, total);
}
