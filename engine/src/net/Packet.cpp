/*
 * Moves values into and out of a byte buffer of fixed size. The do-methods serve both directions:
 * bWriting decides whether a call stores its argument or replaces it, so the reader must make the
 * same calls in the same order as the writer. All of them advance pCursor, and single bits are
 * gathered in flag bytes lying between the other data. Faults go through check: while a checked
 * packet is read they mark it corrupt, otherwise they raise an assertion failure. rewindToRead
 * switches a written packet to reading.
 */
#include "net/Packet.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "net/ReplicationRole.h"
#include "object/RuntimeClassManager.h"
#include "util/StringUtils.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// The resource manager's name of a null resource, as the assertion on it reads.
#define TT(text) u##text

namespace {

static_assert(RYX_PACKET_STRING_SCRAMBLE >= 0 && RYX_PACKET_STRING_SCRAMBLE <= 0xff, "one byte");
// XORed into every string byte; level files written with one value read only with the same.
constexpr uint8_t STRING_SCRAMBLE = RYX_PACKET_STRING_SCRAMBLE;

// Just above 2^-15, whose exponent and mantissa bits would all be 0 and so read back as zero.
constexpr float FLOAT16_SMALLEST = 0.000031f;
// Just below 2^17, whose exponent would need a sixth bit and wrap to 0, turning a huge value into
// a tiny one.
constexpr float FLOAT16_LARGEST = 130000.0f;
// Single exponent field minus this is the 16-bit float's 5-bit exponent.
constexpr uint32_t FLOAT16_EXPONENT_BIAS = 112;

// Packs sign, 5 exponent bits and the top 10 mantissa bits, cutting off the rest. 1.0 has the
// exponent field 127, so 127 - 112 = 15 gives 0x3C00. Small and large values are clamped, and NaN
// fails both comparisons and becomes 0.
uint16_t floatToHalf(float value) {
    if (value > 0) {
        value = std::min(std::max(value, FLOAT16_SMALLEST), FLOAT16_LARGEST);
    } else if (value < 0) {
        value = std::max(std::min(value, -FLOAT16_SMALLEST), -FLOAT16_LARGEST);
    } else {
        return 0;
    }
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = bits >> 31;
    const uint32_t exponent = ((bits >> 23) & 0xff) - FLOAT16_EXPONENT_BIAS;
    const uint32_t mantissa = bits & 0x7fffff;
    return static_cast<uint16_t>((sign << 15) | ((exponent & 31) << 10) | (mantissa >> 13));
}

// Exponent 31 is an ordinary exponent here, not infinity or NaN: the largest value written,
// 130000, comes back as 129984.
float halfToFloat(uint16_t half) {
    if (half == 0) {
        return 0;
    }
    const uint32_t sign = half >> 15;
    const uint32_t exponent = ((half >> 10) & 31) + FLOAT16_EXPONENT_BIAS;
    const uint32_t mantissa = half & 0x3ffu;
    return std::bit_cast<float>((sign << 31) | (exponent << 23) | (mantissa << 13));
}

}  // namespace

// A negative size selects the default capacity; size 0 leaves the buffer null. The buffer does not
// grow afterwards.
Packet::Packet(int flags, int size)
    : flags(flags), capacity(size < 0 ? DEFAULT_CAPACITY : size), length(capacity),
      pStart(capacity > 0 ? std::make_unique<uint8_t[]>(static_cast<size_t>(capacity)) : nullptr),
      pCursor(pStart.get()) {
    peerAddress.port = 0;
}

Packet::~Packet() = default;

void Packet::rewindToRead() {
    RYX_ASSERT(bWriting);
    // The written size has to be taken before the cursor goes back to the start.
    length = cursorOffset();
    pCursor = pStart.get();
    // Otherwise the first bit read would continue in the last flag byte written.
    clearFlagByte();
    bWriting = false;
}

// Keeps the direction and bChecked; the old bytes also stay in the buffer until overwritten.
void Packet::reset() {
    pCursor = pStart.get();
    clearFlagByte();
    length = capacity;
    bCorrupt = false;
    corruptionText.clear();
}

void Packet::loadReceived(const uint8_t* bytes, int count, bool bCheckedInput) {
    RYX_ASSERT(count >= 0 && count <= capacity);
    if (count > 0) {
        std::memcpy(pStart.get(), bytes, static_cast<size_t>(count));
    }
    reset();
    // Set after reset, which puts the length back to the whole capacity.
    length = count;
    bWriting = false;
    bChecked = bCheckedInput;
}

void Packet::clearFlagByte() {
    pFlagByte = nullptr;
    flagMask = 0;
    flagBit = 0;
}

bool Packet::check(bool condition, const char* statement, const std::u16string& function, const char* file,
                   int line) {
    if (condition) {
        return true;
    }
    if (bChecked && !bWriting) {
        // Keeps the text of the first fault; later ones are mostly its consequences.
        if (!bCorrupt) {
            bCorrupt = true;
            corruptionText = formatString(u"%hs in %s()", statement, function);
        }
        return false;
    }
    raiseAssertionFailure(u"Assertion failed.", statement, function, file, line);
}

void Packet::writeBytes(const void* bytes, int count) {
    RYX_ASSERT(bWriting);
    RYX_ASSERT(count >= 0 && count <= getRemaining());
    if (count > 0) {
        std::memcpy(pCursor, bytes, static_cast<size_t>(count));
        pCursor += count;
    }
}

// Leaves a gap of count bytes for the caller to fill through the returned pointer, which is valid
// as long as this packet's buffer.
uint8_t* Packet::reserveBytes(int count) {
    RYX_ASSERT(bWriting);
    RYX_ASSERT(count >= 0 && count <= getRemaining());
    uint8_t* reserved = pCursor;
    pCursor += count;
    return reserved;
}

// Fills the target with zeros so that a caller who goes on after the failure works with defined
// values.
bool Packet::readPastEnd(void* bytes, int count) {
    if (!bCorrupt) {
        RYX_PACKET_CHECK(*this, count >= 0 && count <= getRemaining());
    }
    if (count > 0) {
        std::memset(bytes, 0, static_cast<size_t>(count));
    }
    return false;
}

void Packet::writeByte(uint8_t byte) { writeBytes(&byte, 1); }

// Seven bits per byte, lowest first, with 0x80 set while more follow: 300 becomes 0xAC 0x02.
void Packet::doLongUInt(uint32_t& value) {
    if (bWriting) {
        uint32_t rest = value;
        do {
            uint8_t byte = rest & 0x7f;
            rest >>= 7;
            if (rest != 0) {
                byte |= 0x80;
            }
            writeByte(byte);
        } while (rest != 0);
        return;
    }
    uint32_t result = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t byte = 0;
        if (!readByte(byte)) {
            value = 0;
            return;
        }
        // The fifth byte carries the top four bits and ends the number.
        const uint8_t fifthByte = byte;
        if (shift == 28 && !RYX_PACKET_CHECK(*this, fifthByte <= 0x0f)) {
            value = 0;
            return;
        }
        result |= static_cast<uint32_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            break;
        }
    }
    value = result;
}

void Packet::doLongUInt(int32_t& value) {
    if (bWriting) {
        RYX_ASSERT(value >= 0);
        uint32_t unsignedValue = static_cast<uint32_t>(value);
        doLongUInt(unsignedValue);
        return;
    }
    uint32_t unsignedValue = 0;
    doLongUInt(unsignedValue);
    if (!RYX_PACKET_CHECK(*this, unsignedValue <= MAX_COUNT)) {
        unsignedValue = 0;
    }
    value = static_cast<int32_t>(unsignedValue);
}

// The first byte holds six bits of the magnitude, the sign in 0x40 and the continuation in 0x80;
// later bytes hold seven bits each. -300 becomes 0xEC 0x04: 44 + 4 * 64.
void Packet::doInt(int32_t& value) {
    if (bWriting) {
        // Negated as unsigned, because the smallest int32_t has no positive counterpart.
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        uint8_t first = magnitude & 0x3f;
        if (value < 0) {
            first |= 0x40;
        }
        magnitude >>= 6;
        if (magnitude != 0) {
            first |= 0x80;
        }
        writeByte(first);
        while (magnitude != 0) {
            uint8_t byte = magnitude & 0x7f;
            magnitude >>= 7;
            if (magnitude != 0) {
                byte |= 0x80;
            }
            writeByte(byte);
        }
        return;
    }
    uint8_t first = 0;
    if (!readByte(first)) {
        value = 0;
        return;
    }
    // Five bytes can carry 6 + 4 * 7 = 34 bits, more than 32, so the range is tested on the 64-bit
    // value.
    uint64_t magnitude = first & 0x3f;
    bool bMore = first & 0x80;
    for (int byteCount = 2, shift = 6; bMore; ++byteCount, shift += 7) {
        uint8_t byte = 0;
        if (!RYX_PACKET_CHECK(*this, byteCount <= 5) || !readByte(byte)) {
            value = 0;
            return;
        }
        magnitude |= static_cast<uint64_t>(byte & 0x7f) << shift;
        bMore = byte & 0x80;
    }
    const bool bNegative = first & 0x40;
    const uint64_t limit = bNegative ? 0x80000000u : 0x7fffffffu;
    if (!RYX_PACKET_CHECK(*this, magnitude <= limit)) {
        value = 0;
        return;
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(bNegative ? 0u - bits : bits);
}

// The caller's value is narrowed to float precision when writing too, so both sides go on with the
// same number.
void Packet::doFloat(double& value) {
    float narrowed = static_cast<float>(value);
    doFloat(narrowed);
    value = narrowed;
}

void Packet::doFloat16(float& value) {
    uint8_t bytes[2];
    if (bWriting) {
        const uint16_t half = floatToHalf(value);
        bytes[0] = static_cast<uint8_t>(half);
        bytes[1] = static_cast<uint8_t>(half >> 8);
        writeBytes(bytes, 2);
        return;
    }
    readBytes(bytes, 2);
    value = halfToFloat(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// Moves on to the next bit. After the eighth, or after clearFlagByte, the mask is 0 and a new flag
// byte is taken at the cursor. Bits keep filling that byte even when other data follows it: a
// bool, a number and a bool put both bools into the byte before the number.
bool Packet::nextFlagBit() {
    flagMask = static_cast<uint8_t>(flagMask << 1);
    ++flagBit;
    if (flagMask != 0) {
        return true;
    }
    if (bWriting) {
        // The byte must start as zero because doBitFully only ORs bits into it.
        writeByte(0);
    } else if (bCorrupt || !RYX_PACKET_CHECK(*this, getRemaining() >= 1)) {
        clearFlagByte();
        return false;
    } else {
        ++pCursor;
    }
    pFlagByte = pCursor - 1;
    flagMask = 1;
    flagBit = 0;
    return true;
}

void Packet::doBitFully(uint8_t& byte, int bitIndex) {
    const uint8_t bitOfByte = static_cast<uint8_t>(1u << bitIndex);
    if (!nextFlagBit()) {
        byte &= static_cast<uint8_t>(~bitOfByte);
        return;
    }
    if (bWriting) {
        *pFlagByte |= static_cast<uint8_t>(((byte >> bitIndex) << flagBit) & flagMask);
        return;
    }
    byte &= static_cast<uint8_t>(~bitOfByte);
    if (!bCorrupt && (*pFlagByte & flagMask)) {
        byte |= bitOfByte;
    }
}

void Packet::doBool(bool& value) {
    // Reading fills value: what it holds before may be no valid bool at all.
    uint8_t byte = bWriting && value ? 1 : 0;
    doBit(byte, 0);
    value = byte & 1;
}

// Stored as the length in UTF-8 bytes followed by the scrambled bytes. maxLength counts UTF-16
// units, is tested only when reading, and sets no limit when negative.
void Packet::doUString(std::u16string& value, int maxLength) {
    if (bWriting) {
        std::string bytes = wideToUtf8(value);
        int32_t length = static_cast<int32_t>(bytes.size());
        RYX_ASSERT(length < BUFFERSIZE);
        doUInt(length);
        for (char& c : bytes) {
            c = static_cast<char>(c ^ STRING_SCRAMBLE);
        }
        writeBytes(bytes.data(), length);
        return;
    }
    int32_t length = 0;
    doUInt(length);
    char buffer[BUFFERSIZE];
    if (!RYX_PACKET_CHECK(*this, length < BUFFERSIZE) || !readBytes(buffer, length)) {
        value.clear();
        return;
    }
    for (int32_t i = 0; i < length; ++i) {
        buffer[i] = static_cast<char>(buffer[i] ^ STRING_SCRAMBLE);
    }
    const std::string_view bytes(buffer, static_cast<size_t>(length));
    // Ends the string at the first zero byte, even if the stored length goes further.
    value = utf8ToWide(bytes.substr(0, bytes.find('\0')));
    if (maxLength >= 0) {
        const std::u16string* data = &value;
        const size_t limit = static_cast<size_t>(maxLength);
        if (!check(data->length() <= limit, "data->length() <= maxLength", RYX_FUNCTION_NAME, __FILE__,
                   __LINE__)) {
            value.clear();
        }
    }
}

// PERSISTENT packets carry the class's id, others its index in classArray, which both sides must
// therefore number alike. A corrupt packet gives null.
void Packet::doClassID(RuntimeClass*& _class) {
    const RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    if (bWriting) {
        check(_class != nullptr, "*_class != NULL", RYX_FUNCTION_NAME, __FILE__, __LINE__);
    }
    if (flags & PERSISTENT) {
        uint32_t id = bWriting ? _class->id : 0;
        doDWORD(id);
        if (!bWriting) {
            _class = bCorrupt ? nullptr : manager.findById(id);
        }
    } else {
        int32_t index = bWriting ? _class->index : 0;
        doUInt(index);
        if (!bWriting) {
            const int32_t classCount = static_cast<int32_t>(manager.classArray.size());
            const bool bKnown = !bCorrupt && RYX_PACKET_CHECK(*this, index < classCount);
            _class = bKnown ? manager.findByIndex(index) : nullptr;
        }
    }
    if (!bWriting && !bCorrupt) {
        check(_class != nullptr, "*_class != NULL", RYX_FUNCTION_NAME, __FILE__, __LINE__);
    }
}

// Carries the object's UID, with 0 for null, and returns whether there is an object. Reading
// resolves the UID through the current role, so one must be set for any UID but 0.
bool Packet::doPointer2(RyxBase*& object) {
    if (bWriting) {
        int32_t uid = 0;
        if (object) {
            const int32_t objectUID = object->objectUID;
            RYX_ASSERT(objectUID >= 0);
            uid = objectUID;
        }
        doUInt(uid);
        return object != nullptr;
    }
    int32_t uid = 0;
    doUInt(uid);
    object = nullptr;
    if (uid == 0 || bCorrupt) {
        return false;
    }
    ReplicationRole* role = ReplicationRole::current();
    const ReplicationRole* THEROLE = role;
    if (!RYX_PACKET_CHECK(*this, THEROLE != NULL)) {
        return false;
    }
    if (!bChecked) {
        object = role->findObject(uid);
        return true;
    }
    // In a checked packet an unknown UID is a fault of the sender and makes the packet corrupt.
    object = role->lookupObject(uid);
    return RYX_PACKET_CHECK(*this, object != NULL);
}

// A resource travels by its name and an empty name means null, which is why a resource without a
// name must not be written.
void Packet::doResourcePointer2(RyxBase*& resource) {
    const ResourceManager* manager = ryx ? ryx->pResourceManager.get() : nullptr;
    if (bWriting) {
        std::u16string s;
        if (resource) {
            RYX_ASSERT(manager != NULL);
            s = manager->getName(resource);
            RYX_ASSERT(s != TT(""));
        }
        doUString(s);
        return;
    }
    std::u16string name;
    doUString(name);
    resource = nullptr;
    if (name.empty() || bCorrupt || !RYX_PACKET_CHECK(*this, manager != NULL)) {
        return;
    }
    resource = manager->find(!bChecked, name);
    RYX_PACKET_CHECK(*this, resource != NULL);
}

// With LOCAL_COPY the address itself is carried, lowest byte first. It takes no ownership, so the
// object must outlive the packet's use.
void Packet::doRawPointer(RyxBase*& object) {
    if (!(flags & LOCAL_COPY)) {
        doPointer2(object);
        return;
    }
    // A pointer from outside the process would point anywhere.
    const bool bFromThisProcess = !bChecked;
    if (!bWriting && !RYX_PACKET_CHECK(*this, bFromThisProcess)) {
        object = nullptr;
        return;
    }
    uint8_t bytes[sizeof(uintptr_t)];
    if (bWriting) {
        const uintptr_t address = reinterpret_cast<uintptr_t>(object);
        for (size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = static_cast<uint8_t>(address >> (8 * i));
        }
        writeBytes(bytes, sizeof bytes);
        return;
    }
    readBytes(bytes, sizeof bytes);
    uintptr_t address = 0;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        address |= static_cast<uintptr_t>(bytes[i]) << (8 * i);
    }
    object = reinterpret_cast<RyxBase*>(address);
}

// Copies the next n bytes into a packet of their own and skips them here. Gives null when this
// packet is corrupt or holds fewer; flag bits begin anew in the part.
std::unique_ptr<Packet> Packet::extractPacket(int n) {
    if (bCorrupt || !RYX_PACKET_CHECK(*this, n >= 0 && n <= getRemaining())) {
        return nullptr;
    }
    auto part = std::make_unique<Packet>(flags, n);
    if (n > 0) {
        std::memcpy(part->pStart.get(), pCursor, static_cast<size_t>(n));
        pCursor += n;
    }
    // Does not include bChecked, which is therefore copied separately.
    copyMetaTo(*part);
    part->bChecked = bChecked;
    return part;
}

std::unique_ptr<Packet> Packet::joinedWith(Packet& other, int offset, int n) {
    const int own = getLength();
    RYX_ASSERT(n <= INT32_MAX - own);
    // A bad range is charged to the other packet. Subtracting n instead of adding it to offset
    // keeps the comparison from overflowing.
    if (!RYX_PACKET_CHECK(other, offset >= 0 && n >= 0 && offset <= other.getLength() - n)) {
        return nullptr;
    }
    auto joined = std::make_unique<Packet>(flags, own + n);
    if (own > 0) {
        std::memcpy(joined->pStart.get(), pStart.get(), static_cast<size_t>(own));
    }
    if (n > 0) {
        std::memcpy(joined->pStart.get() + own, other.pStart.get() + offset, static_cast<size_t>(n));
    }
    // The cursor stands behind the joined bytes, ready for more writing or for rewindToRead.
    joined->pCursor = joined->pStart.get() + own + n;
    copyMetaTo(*joined);
    joined->bChecked = bChecked;
    return joined;
}

// The first piece gives an empty target its sender, sequence and time; later pieces add only
// bytes. The target needs room for them all.
void Packet::appendTo(Packet& target) const {
    if (target.getLength() == 0) {
        copyMetaTo(target);
        // copyMetaTo has just taken over the piece's direction, so writing is switched on again.
        target.bWriting = true;
        target.length = target.capacity;
    }
    target.writeBytes(pStart.get(), getLength());
}

void Packet::copyMetaTo(Packet& target) const {
    target.bWriting = bWriting;
    target.pNode = pNode;
    target.peerAddress = peerAddress;
    target.sequence = sequence;
    target.time = time;
    target.bMorePieces = bMorePieces;
}

// A negative count means up to the end. A bad range in a checked packet being read gives 0.
uint32_t Packet::crc32(int offset, int count) {
    if (count < 0) {
        count = getLength() - offset;
    }
    if (!RYX_PACKET_CHECK(*this, offset >= 0 && count >= 0 && offset <= getLength() - count)) {
        return 0;
    }
    const uLong initial = ::crc32(0L, Z_NULL, 0);
    return static_cast<uint32_t>(::crc32(initial, pStart.get() + offset, static_cast<uInt>(count)));
}
