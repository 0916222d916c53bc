#include "util/StringUtils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = decodeText(data, size);
    // Whatever was decoded survives the trip through UTF-8.
    if (utf8ToWide(wideToUtf8(text)) != text) {
        __builtin_trap();
    }
    return 0;
}
