#pragma once
#include "net/NetAddress.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the connection test makes of the service's reply: plain text to show, or a signed envelope
// (magic, payload length, MD5 of the payload, then INI text) whose "message" is shown and whose
// "masterServer" names the master server. The reply is untrusted: anything odd is only logged.
class NetTestReply {
  public:
    static constexpr uint32_t SIGNED_MAGIC = 0x01020304;
    static constexpr size_t ENVELOPE_HEADER_SIZE = 24;
    static constexpr size_t PAYLOAD_LENGTH_OFFSET = 4;
    static constexpr size_t DIGEST_OFFSET = 8;
    // A plain reply is shown when its first bytes (at most this many) are all printable.
    static constexpr size_t PRINTABLE_PREFIX = 4;
    static constexpr const char16_t* DECODE_FAILED = u"Could not decode reply!";
    static constexpr const char16_t* UNPRINTABLE = u"Received unprintable reply!";

    NetTestReply(const uint8_t* bytes, size_t count);

    // The payload of a well-formed envelope, or nothing.
    static std::optional<std::vector<uint8_t>> decodeEnvelope(const uint8_t* bytes, size_t count);
    // "A.B.C.D:P": four numbers 0..255 of one to three digits and a port 1..65535, nothing else; no
    // name is resolved.
    static std::optional<NetAddress> parseMasterServer(std::u16string_view text);

    std::vector<std::u16string> linesToShow;
    std::vector<std::u16string> logLines;
    // Set when the reply names a valid master server.
    std::optional<NetAddress> masterServer;

  private:
    void readSigned(const uint8_t* bytes, size_t count);
    void readPlain(const uint8_t* bytes, size_t count);
};
