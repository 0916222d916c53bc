#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "MemoryIniFile.h"

#include <cstddef>
#include <cstdint>

// Parses arbitrary bytes as an INI text and reads every value back through each typed getter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    installThrowingFatalErrorSink();
    ByteBuffer text;
    text.append(data, static_cast<int32_t>(size));
    MemoryIniFile ini(text);
    for (const auto& [section, values] : ini.sections) {
        for (const auto& [key, value] : values) {
            if (ini.getString(section, key) != value) {
                __builtin_trap();
            }
            ini.getInt(section, key);
            ini.getDouble(section, key);
            ini.getBool(section, key);
        }
    }
    return 0;
}
