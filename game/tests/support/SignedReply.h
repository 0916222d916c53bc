#pragma once
#include "io/LittleEndian.h"
#include "io/MD5Context.h"
#include "online/NetTestReply.h"

#include <algorithm>
#include <string>

// A network test reply as the service signs it: the magic, the payload's length (plus the adjustment),
// the payload's MD5 digest (spoiled on request) and the payload.
inline std::string signedReply(const std::string& payload, int lengthAdjustment = 0,
                               bool bGoodDigest = true) {
    std::string bytes(24, '\0');
    writeLittleEndian32(reinterpret_cast<uint8_t*>(bytes.data()), NetTestReply::SIGNED_MAGIC);
    writeLittleEndian32(reinterpret_cast<uint8_t*>(bytes.data()) + 4,
                        static_cast<uint32_t>(static_cast<int>(payload.size()) + lengthAdjustment));
    Md5Digest digest = md5Digest(payload.data(), payload.size());
    if (!bGoodDigest) {
        digest[15] ^= 1;
    }
    std::copy(digest.begin(), digest.end(), bytes.begin() + 8);
    return bytes + payload;
}
