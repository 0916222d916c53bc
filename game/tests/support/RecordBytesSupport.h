#pragma once
#include "io/SignedDataFile.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian values written into a byte image by the tests themselves, independently of the
// records' own writers.
inline void putBytes(std::vector<uint8_t>& image, size_t offset, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        image.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void putText(std::vector<uint8_t>& image, size_t offset, const std::string& text) {
    std::memcpy(image.data() + offset, text.data(), text.size());
}

inline void putFloat(std::vector<uint8_t>& image, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putBytes(image, offset, bits, 4);
}

inline void putDouble(std::vector<uint8_t>& image, size_t offset, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putBytes(image, offset, bits, 8);
}

// Writes a signed file whose integrity key is that of signedName, whatever the file is called.
inline void writeSignedFile(const std::string& path, const std::u16string& signedName,
                            const std::vector<uint8_t>& record) {
    SignedDataFile file;
    file.pack(record.data(), static_cast<uint32_t>(record.size()), hashFileName(signedName + u"1.11"));
    const std::vector<uint8_t>& image = file.image();
    writeWholeFile(path, std::string(image.begin(), image.end()));
}
