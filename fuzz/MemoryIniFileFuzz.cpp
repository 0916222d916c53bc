/*
 * Parses the input as an ini text, saves it as UTF-8, then parses and saves that result, and traps
 * when the two saved texts differ.
 */
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string savedForm(const uint8_t* data, size_t size) {
    ByteBuffer buffer;
    buffer.append(data, static_cast<int32_t>(size));
    return MemoryIniFile(buffer).toUtf8Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // 1 << 20 is 1048576 bytes; an input of exactly that size still runs.
    if (size > 1 << 20) {
        return 0;
    }
    // Whatever was read survives a save and a second read unchanged.
    const std::string saved = savedForm(data, size);
    if (savedForm(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()) != saved) {
        __builtin_trap();
    }
    return 0;
}
