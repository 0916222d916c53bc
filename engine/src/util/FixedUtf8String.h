#pragma once
#include "util/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The longest prefix of at most maxUnits units that does not end inside a surrogate pair.
std::u16string_view cutAtCodePointBoundary(std::u16string_view text, size_t maxUnits);

// A UTF-8 text field of N bytes inside a persisted record, zero-terminated when it was written here.
template <size_t N> class FixedUtf8String {
    static_assert(N >= 1, "the field needs room for its terminating zero");

  public:
    static constexpr size_t SIZE = N;

    // Drops code points from the end (a surrogate pair as a whole) until the UTF-8 form fits in
    // N - 1 bytes, then copies it and one zero byte to the start of the field; the bytes after the
    // zero keep their content.
    FixedUtf8String& operator=(std::u16string_view text) {
        assign(text);
        return *this;
    }

    void assign(std::u16string_view text) {
        // Every unit encodes to at least one byte, so longer prefixes can never fit.
        std::u16string_view kept = cutAtCodePoint(text, N - 1);
        std::string utf8 = wideToUtf8(kept);
        while (utf8.size() > N - 1) {
            kept = cutAtCodePoint(kept, kept.size() - 1);
            utf8 = wideToUtf8(kept);
        }
        std::memcpy(bytes, utf8.data(), utf8.size());
        bytes[utf8.size()] = 0;
    }

    // The text up to the terminating zero; a field without one reads as its first N - 1 bytes.
    std::string_view text() const { return std::string_view(reinterpret_cast<const char*>(bytes), length()); }
    std::u16string wide() const { return utf8ToWide(text()); }
    bool empty() const { return bytes[0] == 0 || N == 1; }

    // Copies all N bytes of the field into a record, or from one.
    void writeTo(uint8_t* record) const { std::memcpy(record, bytes, N); }
    void readFrom(const uint8_t* record) { std::memcpy(bytes, record, N); }
    const uint8_t* data() const { return bytes; }

    static std::u16string_view cutAtCodePoint(std::u16string_view text, size_t maxUnits) {
        return cutAtCodePointBoundary(text, maxUnits);
    }

  private:
    size_t length() const {
        const void* zero = std::memchr(bytes, 0, N);
        return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) : N - 1;
    }

    uint8_t bytes[N] = {};
};
