#pragma once
#include "util/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A UTF-8 text field of N bytes inside a persisted record, always zero-terminated.
template <size_t N> class FixedUtf8String {
    static_assert(N >= 1, "the field needs room for its terminating zero");

  public:
    static constexpr size_t SIZE = N;

    // Drops UTF-16 units from the end until the UTF-8 form fits in N - 1 bytes, then copies it
    // and one zero byte to the start of the field; the bytes after the zero keep their content.
    FixedUtf8String& operator=(std::u16string_view text) {
        // Every unit encodes to at least one byte, so longer prefixes can never fit.
        std::u16string_view kept = text.substr(0, N - 1);
        std::string utf8 = wideToUtf8(kept);
        while (utf8.size() > N - 1) {
            kept.remove_suffix(1);
            utf8 = wideToUtf8(kept);
        }
        std::memcpy(bytes, utf8.data(), utf8.size());
        bytes[utf8.size()] = 0;
        return *this;
    }

    // The text up to the terminating zero.
    std::string_view text() const { return std::string_view(reinterpret_cast<const char*>(bytes), length()); }

    // Copies all N bytes of the field into a record.
    void writeTo(uint8_t* record) const { std::memcpy(record, bytes, N); }

  private:
    size_t length() const { return static_cast<const uint8_t*>(std::memchr(bytes, 0, N)) - bytes; }

    uint8_t bytes[N] = {};
};
