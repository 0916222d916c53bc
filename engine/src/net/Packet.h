#pragma once
#include "core/FunctionName.h"
#include "net/NetAddress.h"
#include "object/RyxBase.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class Node;
class RuntimeClass;

// The one serialisation buffer: datagrams, replication messages, level files and object copies.
// Every value type has one operation that writes the caller's variable while the packet is writing
// and reads into it while the packet is reading, so a serialiser has a single body for both.
//
// Every read and write is bounds-checked. Writing past the capacity is always a fatal error. A read
// that breaks the format (past the end, an overlong number, an unknown class, an oversize string ...)
// is a fatal error in a trusted packet (the program's own files and copies); in a checked packet
// (bytes from a peer) it marks the packet corrupt instead: from then on reads yield zeros, empty
// strings and null pointers, and the caller drops the packet.
class Packet : public RyxBase {
  public:
    static constexpr int NETWORK = 1;
    static constexpr int LOCAL_COPY = 2;
    static constexpr int PERSISTENT = 4;
    // A level file: the network form of the objects with their persistent state.
    static constexpr int LEVEL_FILE = NETWORK | PERSISTENT;

    static constexpr int DEFAULT_CAPACITY = 0x40000;
    // Strings are shorter than this in UTF-8 bytes.
    static constexpr int BUFFERSIZE = 1024;
    // Numbers carried by doUInt into a signed member (UIDs, lengths, counts, indices) stay below 2^31.
    static constexpr uint32_t MAX_COUNT = 0x7fffffff;

    // size < 0: the default capacity; 0: no buffer.
    Packet(int flags, int size);
    ~Packet() override;

    void rewindToRead();
    // Back to the start for reuse, in the same mode.
    void reset();
    // Copies bytes received from outside into a fresh reading state, checked or trusted as given.
    void loadReceived(const uint8_t* bytes, int count, bool bCheckedInput);

    void setChecked(bool bCheckedInput) { bChecked = bCheckedInput; }
    bool isChecked() const { return bChecked; }
    bool isCorrupt() const { return bCorrupt; }
    // The condition that made the packet corrupt.
    const std::u16string& getCorruptionText() const { return corruptionText; }

    int getLength() const { return bWriting ? cursorOffset() : length; }
    // Bytes left to read, or room left to write.
    int getRemaining() const { return (bWriting ? capacity : length) - cursorOffset(); }
    bool isAtEnd() const { return cursorOffset() >= length; }
    bool isWriting() const { return bWriting; }
    const uint8_t* data() const { return pStart.get(); }

    // Raw bytes at the cursor.
    void writeBytes(const void* bytes, int count);
    // Room for count bytes at the cursor, for the caller to fill in place of a writeBytes; the cursor
    // moves past them.
    uint8_t* reserveBytes(int count);
    // Inline: every value read goes through here, and nearly every read finds its bytes there.
    bool readBytes(void* bytes, int count) {
        if (bCorrupt || count < 0 || count > getRemaining()) {
            return readPastEnd(bytes, count);
        }
        if (count > 0) {
            std::memcpy(bytes, pCursor, static_cast<size_t>(count));
            pCursor += count;
        }
        return true;
    }

    // Four bytes, least significant first. Inline, as the reads below: a level read makes them per member.
    void doDWORD(uint32_t& value) {
        uint8_t bytes[4];
        if (bWriting) {
            for (int i = 0; i < 4; ++i) {
                bytes[i] = static_cast<uint8_t>(value >> (8 * i));
            }
            writeBytes(bytes, 4);
            return;
        }
        readBytes(bytes, 4);
        value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    }
    // Unsigned variable-length number, the whole 32-bit range.
    void doUInt(uint32_t& value) {
        if (!readShortNumber(value)) {
            doLongUInt(value);
        }
    }
    // Unsigned variable-length number from 0 to 2^31 - 1.
    void doUInt(int32_t& value) {
        uint32_t shortNumber = 0;
        if (readShortNumber(shortNumber)) {
            value = static_cast<int32_t>(shortNumber);
        } else {
            doLongUInt(value);
        }
    }
    void doInt(int32_t& value);
    // Narrows to single precision and stores the narrowed value back while writing.
    void doFloat(double& value);
    void doFloat(float& value) {
        uint32_t bits = std::bit_cast<uint32_t>(value);
        doDWORD(bits);
        value = std::bit_cast<float>(bits);
    }
    void doFloat16(float& value);
    // One bit of the shared flag byte; a read within the current flag byte is made inline.
    void doBit(uint8_t& byte, int bitIndex) {
        if (bWriting || bCorrupt || flagMask == 0 || flagMask == 0x80) {
            doBitFully(byte, bitIndex);
            return;
        }
        flagMask = static_cast<uint8_t>(flagMask << 1);
        ++flagBit;
        const uint8_t bitOfByte = static_cast<uint8_t>(1u << bitIndex);
        byte &= static_cast<uint8_t>(~bitOfByte);
        if (*pFlagByte & flagMask) {
            byte |= bitOfByte;
        }
    }
    void doBits(uint8_t& byte, int count) {
        for (int bit = 0; bit < count; ++bit) {
            doBit(byte, bit);
        }
    }
    void doBool(bool& value);
    // maxLength < 0: no limit on the decoded length.
    void doUString(std::u16string& value, int maxLength = -1);
    void doClassID(RuntimeClass*& _class);
    // An object by its UID, resolved through the current role; true when a non-null pointer was carried.
    virtual bool doPointer2(RyxBase*& object);
    void doResourcePointer2(RyxBase*& resource);
    // The pointer value itself in a local copy, which never leaves the process; otherwise doPointer2.
    void doRawPointer(RyxBase*& object);

    // The next n bytes as a new packet of the same flags, mode and metadata; the cursor moves past them.
    // Null when a checked packet holds fewer bytes.
    std::unique_ptr<Packet> extractPacket(int n);
    // This packet's bytes followed by n bytes of other from offset, cursor after them.
    std::unique_ptr<Packet> joinedWith(Packet& other, int offset, int n);
    // Appends this packet's bytes at target's cursor; an empty target first takes the metadata.
    void appendTo(Packet& target) const;
    void copyMetaTo(Packet& target) const;
    // zlib's CRC-32 of count bytes from offset; count < 0: the whole length.
    uint32_t crc32(int offset, int count);

    // A condition of the packet's content: fatal for a trusted packet; for a checked packet being read
    // it marks the packet corrupt. Returns the condition.
    bool check(bool condition, const char* statement, const std::u16string& function, const char* file,
               int line);

    const int32_t flags;
    bool bWriting = true;
    Node* pNode = nullptr;
    NetAddress peerAddress;
    double time = 0;
    int32_t sequence = -1;
    bool bMorePieces = false;
    uint8_t* pFlagByte = nullptr;
    uint8_t flagMask = 0;
    int32_t flagBit = 0;
    int32_t capacity;
    int32_t length;
    std::unique_ptr<uint8_t[]> pStart;
    uint8_t* pCursor;

  private:
    // Reads a number of one or two bytes (below 2^14: the common case, UIDs and counts) inline; false,
    // and nothing read, for every other number and while writing.
    bool readShortNumber(uint32_t& value) {
        if (bWriting || bCorrupt) {
            return false;
        }
        const int32_t remaining = length - cursorOffset();
        if (remaining >= 1 && pCursor[0] < 0x80) {
            value = pCursor[0];
            pCursor += 1;
            return true;
        }
        if (remaining >= 2 && pCursor[1] < 0x80) {
            value = (pCursor[0] & 0x7fu) | static_cast<uint32_t>(pCursor[1]) << 7;
            pCursor += 2;
            return true;
        }
        return false;
    }
    // Every other number, written or read.
    void doLongUInt(uint32_t& value);
    void doLongUInt(int32_t& value);
    // Every bit written, and a read that moves to the next flag byte.
    void doBitFully(uint8_t& byte, int bitIndex);
    bool readByte(uint8_t& byte) { return readBytes(&byte, 1); }
    // A read that finds fewer bytes than it asks for, or a corrupt packet: zeros, and false.
    bool readPastEnd(void* bytes, int count);
    void writeByte(uint8_t byte);
    // Moves to the next bit of the shared flag byte, reserving a new byte when needed.
    bool nextFlagBit();
    void clearFlagByte();
    int32_t cursorOffset() const { return static_cast<int32_t>(pCursor - pStart.get()); }

    bool bChecked = false;
    bool bCorrupt = false;
    std::u16string corruptionText;
};

// Checks a condition of a packet's content at the call site (see Packet::check); the packet is asked
// only when the condition fails, so a check that holds costs the test alone.
#define RYX_PACKET_CHECK(packet, condition)                                                                  \
    (static_cast<bool>(condition) || (packet).check(false, #condition, RYX_FUNCTION_NAME, __FILE__, __LINE__))
