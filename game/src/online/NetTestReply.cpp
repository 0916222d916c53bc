/*
 * Sorts a service reply by its first four bytes into a signed envelope or plain text, and turns it
 * into lines to show, lines to log and perhaps a master server address. The constructor does all
 * the work. The signed path checks length and digest before the payload is read as INI text, and
 * the address inside still has to pass a strict parser. A reply that fails a check leaves a log
 * line.
 */
#include "online/NetTestReply.h"

#include "io/ByteBuffer.h"
#include "io/LittleEndian.h"
#include "io/MD5Context.h"
#include "io/MemoryIniFile.h"
#include "online/ReplyText.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {

constexpr int MAX_OCTET = 255;
constexpr int MAX_OCTET_DIGITS = 3;
constexpr int REPLY_MAX_PORT = 65535;
constexpr int REPLY_MAX_PORT_DIGITS = 5;
constexpr uint8_t REPLY_FIRST_PRINTABLE = 32;
constexpr uint8_t LAST_PRINTABLE = 127;

// A decimal number of one to maxDigits digits at the position, moved past; nothing when there is none.
std::optional<int> readNumber(std::u16string_view text, size_t& position, int maxDigits) {
    int value = 0;
    int digits = 0;
    // Stops after maxDigits digits, at most five here, so the value cannot overflow an int.
    while (position < text.size() && text[position] >= u'0' && text[position] <= u'9' && digits < maxDigits) {
        value = value * 10 + (text[position] - u'0');
        ++position;
        ++digits;
    }
    // A digit still waiting means the number is too long: with three digits allowed, "1234" stops
    // after 123, sees the 4 and gives nothing.
    if (digits == 0 || (position < text.size() && text[position] >= u'0' && text[position] <= u'9')) {
        return std::nullopt;
    }
    return value;
}

bool expect(std::u16string_view text, size_t& position, char16_t separator) {
    if (position < text.size() && text[position] == separator) {
        ++position;
        return true;
    }
    return false;
}

} // namespace

NetTestReply::NetTestReply(const uint8_t* bytes, size_t count) {
    // The size test comes first, because a shorter reply has no four bytes to read. In
    // little-endian order the magic arrives as the bytes 4, 3, 2, 1.
    if (count >= sizeof(uint32_t) && readLittleEndian32(bytes) == SIGNED_MAGIC) {
        readSigned(bytes, count);
    } else {
        readPlain(bytes, count);
    }
}

std::optional<std::vector<uint8_t>> NetTestReply::decodeEnvelope(const uint8_t* bytes, size_t count) {
    if (count < ENVELOPE_HEADER_SIZE || readLittleEndian32(bytes) != SIGNED_MAGIC) {
        return std::nullopt;
    }
    const uint32_t payloadLength = readLittleEndian32(bytes + PAYLOAD_LENGTH_OFFSET);
    // The stated length must match exactly, so a 30-byte reply has to state 6. Subtracting is
    // sound because count is at least the header size by now, and it avoids a sum that could wrap.
    if (count - ENVELOPE_HEADER_SIZE != payloadLength) {
        return std::nullopt;
    }
    const uint8_t* payload = bytes + ENVELOPE_HEADER_SIZE;
    Md5Digest stored;
    std::copy_n(bytes + DIGEST_OFFSET, stored.size(), stored.begin());
    if (!md5Equal(stored, md5Digest(payload, payloadLength))) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(payload, payload + payloadLength);
}

std::optional<NetAddress> NetTestReply::parseMasterServer(std::u16string_view text) {
    size_t position = 0;
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !expect(text, position, u'.')) {
            return std::nullopt;
        }
        const std::optional<int> octet = readNumber(text, position, MAX_OCTET_DIGITS);
        if (!octet || *octet > MAX_OCTET) {
            return std::nullopt;
        }
        address = address << 8 | static_cast<uint32_t>(*octet);
    }
    if (!expect(text, position, u':')) {
        return std::nullopt;
    }
    const std::optional<int> port = readNumber(text, position, REPLY_MAX_PORT_DIGITS);
    // The position test refuses trailing text, such as a letter after the port.
    if (!port || *port < 1 || *port > REPLY_MAX_PORT || position != text.size()) {
        return std::nullopt;
    }
    NetAddress result;
    result.address = address;
    result.port = static_cast<uint16_t>(*port);
    return result;
}

void NetTestReply::readSigned(const uint8_t* bytes, size_t count) {
    const std::optional<std::vector<uint8_t>> payload = decodeEnvelope(bytes, count);
    if (!payload) {
        logLines.push_back(DECODE_FAILED);
        return;
    }
    ByteBuffer text;
    text.append(payload->data(), static_cast<int32_t>(payload->size()));
    MemoryIniFile ini(text);
    if (ini.hasKey(u"", u"masterServer")) {
        const std::u16string value = ini.getString(u"", u"masterServer");
        masterServer = parseMasterServer(value);
        // A refused address is only logged; the message below is still read.
        if (!masterServer) {
            logLines.push_back(formatString(u"Ignoring the master server address '%s'.", value));
        }
    }
    if (ini.hasKey(u"", u"message")) {
        linesToShow.push_back(ini.getString(u"", u"message"));
    }
}

void NetTestReply::readPlain(const uint8_t* bytes, size_t count) {
    const size_t checked = std::min(count, PRINTABLE_PREFIX);
    // Without the count test an empty reply would pass, since all_of is true for an empty range. A
    // reply shorter than the prefix is checked over its whole length.
    const bool bPrintable = count > 0 && std::all_of(bytes, bytes + checked, [](uint8_t byte) {
                                return byte >= REPLY_FIRST_PRINTABLE && byte <= LAST_PRINTABLE;
                            });
    if (!bPrintable) {
        logLines.push_back(UNPRINTABLE);
        return;
    }
    linesToShow = replyLines(bytes, count);
}
