#include "FuzzSupport.h"
#include "image/MemoryImageFile.h"

#include <cstddef>
#include <cstdint>

namespace {

// The first byte picks the decoder (its value modulo 3) and the header-only flag (bit 0x80).
const char16_t* const NAMES[] = {u"fuzz.tga", u"fuzz.bmp", u"fuzz.jpg"};
constexpr uint8_t HEADER_ONLY_BIT = 0x80;

void checkDecodedImage(const MemoryImageFile& image, bool headerOnly) {
    const bool sizeInRange = image.width > 0 && image.height > 0 && image.width <= MEMORYIMAGEFILE_MAX_SIDE &&
                             image.height <= MEMORYIMAGEFILE_MAX_SIDE;
    if (!sizeInRange || (image.pImageData == nullptr) != headerOnly) {
        __builtin_trap();
    }
}

} // namespace

// Decodes the rest of the input as an image file: it decodes to a sane size or is rejected.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    installThrowingFatalErrorSink();
    if (size == 0) {
        return 0;
    }
    const bool headerOnly = (data[0] & HEADER_ONLY_BIT) != 0;
    try {
        const MemoryImageFile image(NAMES[(data[0] & ~HEADER_ONLY_BIT) % 3], data + 1, size - 1,
                                    headerOnly ? MEMORYIMAGEFILE_HEADER_ONLY : 0);
        checkDecodedImage(image, headerOnly);
    } catch (const FatalError&) {
        // A rejected file is reported, never read past.
    }
    return 0;
}
