#include "io/SignedDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t KEY = 0x5EED1234u;
constexpr uint32_t RECORD_SIZE = 64;

// Puts a correct digest in front of the payload, so the checks behind the digest are reached.
std::vector<uint8_t> signPayload(const uint8_t* payload, size_t length) {
    std::vector<uint8_t> image(SignedDataFile::HEADER_SIZE);
    const Md5Digest digest = md5DigestWithKey(KEY, payload, length);
    std::memcpy(image.data() + SignedDataFile::DIGEST_OFFSET, digest.data(), digest.size());
    image.insert(image.end(), payload, payload + length);
    return image;
}

} // namespace

// An input starting with 0 is a payload signed here; any other input is a whole file image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image =
        size > 0 && data[0] == 0 ? signPayload(data + 1, size - 1) : std::vector<uint8_t>(data, data + size);
    SignedDataFile file;
    if (file.unpack(image.data(), image.size(), KEY, RECORD_SIZE) && file.record().size() != RECORD_SIZE) {
        __builtin_trap();
    }
    return 0;
}
