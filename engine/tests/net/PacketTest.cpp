/*
 * Pins down the byte format of Packet and its behaviour on bad input. The same do-operation writes
 * or reads depending on the packet's mode, and rewindToRead switches from writing to reading, so
 * most tests write a value, compare the bytes, rewind and read it back. Received packets come in
 * two kinds: a checked one records corruption and carries on yielding nothing, while a trusted one
 * raises a fatal error. Later tests cover cutting, joining and appending packets, and checksums
 * over their bytes.
 */
#include "net/Packet.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "object/RuntimeClassManager.h"
#include "support/FakeRole.h"
#include "support/FatalErrorCapture.h"
#include "support/PacketBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes with the operation, checks the bytes, reads them back into a fresh value.
template <class T, class Result>
T roundTrip(int flags, T value, const Bytes& expected, Result (Packet::*operation)(T&)) {
    // The capacity of 64 leaves room for every value passed in, so a failure here points to the
    // format and not to lack of space.
    Packet packet(flags, 64);
    (packet.*operation)(value);
    EXPECT_EQ(bytesOf(packet), expected);
    packet.rewindToRead();
    T readBack{};
    (packet.*operation)(readBack);
    // Reading must consume exactly what was written. A reader that stopped early could return the
    // right value and still misplace everything after it.
    EXPECT_TRUE(packet.isAtEnd());
    return readBack;
}

// A packet holding the bytes, being read, trusted or checked.
std::unique_ptr<Packet> received(const Bytes& bytes, bool bChecked, int flags = Packet::NETWORK) {
    // The capacity equals the number of bytes, so a read beyond them has no spare room to fall
    // into.
    auto packet = std::make_unique<Packet>(flags, static_cast<int>(bytes.size()));
    packet->loadReceived(bytes.data(), static_cast<int>(bytes.size()), bChecked);
    return packet;
}

bool contains(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != text.npos;
}

// Each byte carries seven bits, lowest group first, with 0x80 set while more bytes follow. For 300
// the low seven bits are 0x2c, stored as 0xac, and the remaining 2 becomes the second byte.
TEST(Packet, UnsignedVarintsHaveTheirBytes) {
    const struct {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {300, {0xac, 0x02}},
        {16383, {0xff, 0x7f}},
        {16384, {0x80, 0x80, 0x01}},
        {2147483647u, {0xff, 0xff, 0xff, 0xff, 0x07}},
        {4000000000u, {0x80, 0xd0, 0xac, 0xf3, 0x0e}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundTrip<uint32_t>(Packet::NETWORK, c.value, c.bytes, &Packet::doUInt), c.value)
            << c.value;
    }
}

// The first byte holds six bits of magnitude, the sign in 0x40 and the continuation mark in 0x80;
// later bytes hold seven bits. For -100 the low six bits are 0x24, which with both marks gives
// 0xe4, and 100 >> 6 leaves 1. The smallest int32_t needs a magnitude of 2^31, one more than a
// positive value may have.
TEST(Packet, SignedVarintsHaveTheirBytes) {
    const struct {
        int32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {-1, {0x41}},
        {63, {0x3f}},
        {-63, {0x7f}},
        {64, {0x80, 0x01}},
        {-64, {0xc0, 0x01}},
        {100, {0xa4, 0x01}},
        {-100, {0xe4, 0x01}},
        {-8192, {0xc0, 0x80, 0x01}},
        {2147483647, {0xbf, 0xff, 0xff, 0xff, 0x0f}},
        {-2147483647 - 1, {0xc0, 0x80, 0x80, 0x80, 0x10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundTrip<int32_t>(Packet::NETWORK, c.value, c.bytes, &Packet::doInt), c.value) << c.value;
    }
}

// Extra mantissa bits are cut off, so 1/3 reads back slightly smaller. The top exponent holds
// ordinary numbers: 200000 is clamped to 0x7fef, which is 65536 + 1007 * 64 = 129984. At the other
// end, 0.00001 is raised to about 0.000031 and does not become zero.
TEST(Packet, Float16TruncatesAndClamps) {
    const struct {
        float value;
        Bytes bytes;
        float readBack;
    } cases[] = {
        {1.0f, {0x00, 0x3c}, 1.0f},
        {-2.5f, {0x00, 0xc1}, -2.5f},
        {100.0f, {0x40, 0x56}, 100.0f},
        {1.0f / 3.0f, {0x55, 0x35}, 0.333251953125f},
        {200000.0f, {0xef, 0x7f}, 129984.0f},
        {-200000.0f, {0xef, 0xff}, -129984.0f},
        {0.00001f, {0x10, 0x00}, 0.0000309944153f},
        {-0.0f, {0x00, 0x00}, 0.0f},
    };
    for (const auto& c : cases) {
        const float readBack = roundTrip<float>(Packet::NETWORK, c.value, c.bytes, &Packet::doFloat16);
        EXPECT_FLOAT_EQ(readBack, c.readBack) << c.value;
        // Negative zero must lose its sign on the way through, which a plain comparison would miss
        // because -0.0 equals 0.0.
        EXPECT_FALSE(std::signbit(readBack) && readBack == 0) << c.value;
    }
}

TEST(Packet, DoFloatStoresTheNarrowedValueBack) {
    Packet packet(Packet::NETWORK, 16);
    // 0.1 has no exact float form, so the narrowing shows. Storing it back leaves the writer with
    // the same value that a reader will get.
    double value = 0.1;
    packet.doFloat(value);
    EXPECT_EQ(value, static_cast<double>(0.1f));
    EXPECT_EQ(bytesOf(packet), (Bytes{0xcd, 0xcc, 0xcc, 0x3d}));
}

TEST(Packet, FlagBitsShareOneByteAcrossOtherValues) {
    Packet packet(Packet::NETWORK, 16);
    bool bTrue = true;
    bool bFalse = false;
    int32_t five = 5;
    // The first flag reserves a byte at the cursor, and later flags return to it even after other
    // data was written. True, false and true fill bits 0, 1 and 2, giving 1 + 4 = 0x05 ahead of
    // the integer.
    packet.doBool(bTrue);
    packet.doUInt(five);
    packet.doBool(bFalse);
    packet.doBool(bTrue);
    EXPECT_EQ(bytesOf(packet), (Bytes{0x05, 0x05}));

    // Two 2-bit commands, each followed by a payload, fill the byte reserved by the first.
    Packet commands(Packet::NETWORK, 16);
    uint8_t copyCommand = 2;
    uint8_t rpcCommand = 3;
    int32_t uid = 7;
    int32_t other = 9;
    // The first command takes bits 0 and 1 and the second bits 2 and 3, so the shared byte is 2 +
    // 3 * 4 = 0x0e.
    commands.doBits(copyCommand, 2);
    commands.doUInt(uid);
    commands.doBits(rpcCommand, 2);
    commands.doUInt(other);
    EXPECT_EQ(bytesOf(commands), (Bytes{0x0e, 0x07, 0x09}));
    commands.rewindToRead();
    // Starting from all ones shows that doBits replaces just the requested low bits: 0xff becomes
    // 0xfe when 2 is read.
    uint8_t command = 0xff;
    commands.doBits(command, 2);
    EXPECT_EQ(command, 0xfe);
    commands.doUInt(uid);
    // The upper bits survive a read, so the target is cleared before its whole value is compared.
    command = 0;
    commands.doBits(command, 2);
    EXPECT_EQ(command, 3);
}

// Reading never looks at the target's old content, which need not be a valid bool (UBSan checks).
TEST(Packet, ReadingABoolIgnoresWhatTheTargetHeld) {
    Packet packet(Packet::NETWORK, 16);
    bool bTrue = true;
    bool bFalse = false;
    packet.doBool(bTrue);
    packet.doBool(bFalse);
    packet.rewindToRead();
    for (const bool expected : {true, false}) {
        bool target;
        const uint8_t invalid = 0x7e;
        // The invalid byte is copied in through memory, since assigning it to a bool would turn it
        // into true.
        std::memcpy(&target, &invalid, 1);
        packet.doBool(target);
        EXPECT_EQ(target, expected);
    }
}

TEST(Packet, NinthBitOpensANewFlagByteAtTheCursor) {
    Packet packet(Packet::NETWORK, 16);
    bool bit = true;
    // Eight flags use up the first byte. The ninth cannot join it, so its new byte is placed after
    // the marker and not beside the first.
    for (int i = 0; i < 8; ++i) {
        packet.doBool(bit);
    }
    int32_t marker = 0x11;
    packet.doUInt(marker);
    packet.doBool(bit);
    EXPECT_EQ(bytesOf(packet), (Bytes{0xff, 0x11, 0x01}));
}

// The length counts UTF-8 bytes, not characters, and is itself not scrambled. The single accented
// letter therefore has length 2, followed by its two bytes, each combined with 0x5c by exclusive
// or.
TEST(Packet, StringsAreScrambledUtf8WithTheirLength) {
    const struct {
        std::u16string text;
        Bytes bytes;
    } cases[] = {
        {u"", {0x00}},
        // The default scramble byte 0x5c is fixed: every stored level file depends on it.
        {u"Ab", {0x02, 0x41 ^ 0x5c, 0x62 ^ 0x5c}},
        {u"\u00e9", {0x02, 0xc3 ^ 0x5c, 0xa9 ^ 0x5c}},
    };
    for (const auto& c : cases) {
        Packet packet(Packet::NETWORK, 16);
        std::u16string text = c.text;
        packet.doUString(text);
        EXPECT_EQ(bytesOf(packet), c.bytes);
        packet.rewindToRead();
        // The old content must be replaced, not appended to.
        std::u16string readBack = u"junk";
        packet.doUString(readBack);
        EXPECT_EQ(readBack, c.text);
    }
}

// 1023 bytes is the longest string accepted. The packet has 4096 bytes of room, so the failure at
// 1024 comes from the string limit and not from the capacity.
TEST(Packet, StringLengthLimits) {
    Packet packet(Packet::NETWORK, 4096);
    std::u16string longest(1023, u'a');
    packet.doUString(longest);
    std::u16string tooLong(1024, u'a');
    EXPECT_TRUE(contains(fatalTextOf([&] { packet.doUString(tooLong); }), u"Statement: length < BUFFERSIZE"));

    std::u16string five = u"abcde";
    Packet limited(Packet::NETWORK, 16);
    limited.doUString(five);
    limited.rewindToRead();
    std::u16string readBack;
    // The caller's own limit is applied while reading: five characters were written but only four
    // are allowed.
    EXPECT_TRUE(contains(fatalTextOf([&] { limited.doUString(readBack, 4); }),
                         u"Statement: data->length() <= maxLength"));
}

// The persistent form takes four bytes and does not use the index, while the other form writes the
// index as an unsigned varint.
TEST(Packet, ClassIdIsTheHashInPersistentPacketsAndTheIndexOtherwise) {
    RuntimeClassManager::getInstance().sortClasses();
    RuntimeClass* cls = &RyxBase::classRecord;
    EXPECT_EQ(roundTrip<RuntimeClass*>(Packet::NETWORK | Packet::PERSISTENT, cls, {0x3e, 0x03, 0x09, 0xcb},
                                       &Packet::doClassID),
              cls);
    // The expected bytes are produced from the current index instead of being spelled out, so the
    // test does not depend on which position the class gets.
    Packet indexForm(Packet::NETWORK, 8);
    int32_t index = cls->index;
    indexForm.doUInt(index);
    EXPECT_EQ(roundTrip<RuntimeClass*>(Packet::NETWORK, cls, bytesOf(indexForm), &Packet::doClassID), cls);
}

TEST(Packet, ObjectReferencesAreUids) {
    RyxBase object;
    FakeRole role;
    // UID 300 needs two varint bytes, so the reference is tested beyond the single-byte range.
    // Zero stands for a null pointer.
    role.registerObject(&object, 300);
    RyxBase* none = nullptr;
    EXPECT_EQ(roundTrip<RyxBase*>(Packet::NETWORK, none, {0x00}, &Packet::doPointer2), nullptr);
    RyxBase* some = &object;
    EXPECT_EQ(roundTrip<RyxBase*>(Packet::NETWORK, some, {0xac, 0x02}, &Packet::doPointer2), &object);

    // An object without registration has no UID that a reader could look up, so writing it stops
    // with a fatal error.
    RyxBase unregistered;
    RyxBase* loose = &unregistered;
    Packet packet(Packet::NETWORK, 8);
    EXPECT_TRUE(contains(fatalTextOf([&] { packet.doPointer2(loose); }), u"Statement: objectUID >= 0"));
    role.unregisterAll();
}

TEST(Packet, ResourcesTravelByName) {
    HeadlessRyx engine;
    RyxBase skin;
    // The name given here is what gets written, and the reader finds the same object by looking
    // that name up in the resource manager.
    engine->pResourceManager->addResource(&skin, u"snow");
    RyxBase* resource = &skin;
    EXPECT_EQ(roundTrip<RyxBase*>(Packet::NETWORK, resource,
                                  {0x04, 's' ^ 0x5c, 'n' ^ 0x5c, 'o' ^ 0x5c, 'w' ^ 0x5c},
                                  &Packet::doResourcePointer2),
              &skin);
    RyxBase unnamed;
    RyxBase* nameless = &unnamed;
    Packet packet(Packet::NETWORK, 8);
    EXPECT_TRUE(contains(fatalTextOf([&] { packet.doResourcePointer2(nameless); }), u"s != TT(\"\")"));
    // A name that is well formed but not registered is fatal in a trusted packet.
    auto unknown = received({0x01, 'x' ^ 0x5c}, false);
    RyxBase* read = nullptr;
    EXPECT_TRUE(
        contains(fatalTextOf([&] { unknown->doResourcePointer2(read); }), u"Could not find resource 'x'."));
}

TEST(Packet, RawPointersAreCopiedOnlyInLocalCopies) {
    RyxBase object;
    RyxBase* pointer = &object;
    // A raw pointer has meaning only inside the process that wrote it, so the local-copy flag is
    // required. The length check expects eight-byte pointers.
    Packet local(Packet::LOCAL_COPY | Packet::PERSISTENT, 16);
    local.doRawPointer(pointer);
    EXPECT_EQ(local.getLength(), 8);
    local.rewindToRead();
    RyxBase* readBack = nullptr;
    local.doRawPointer(readBack);
    EXPECT_EQ(readBack, &object);

    // The same bytes and the same flag are refused once the packet is checked. The target is set
    // to null, so the earlier valid pointer does not remain in it.
    auto fromPeer = received(bytesOf(local), true, Packet::LOCAL_COPY);
    fromPeer->doRawPointer(readBack);
    EXPECT_TRUE(fromPeer->isCorrupt());
    EXPECT_EQ(readBack, nullptr);
}

TEST(Packet, WritingPastTheCapacityIsFatal) {
    Packet packet(Packet::NETWORK, 2);
    // The word needs four bytes but the capacity is two.
    uint32_t word = 1;
    EXPECT_TRUE(contains(fatalTextOf([&] { packet.doDWORD(word); }), u"count <= getRemaining()"));
    Packet empty(Packet::NETWORK, 0);
    // Even a single flag needs a whole byte to be reserved, which an empty packet cannot give.
    bool bit = true;
    EXPECT_NE(fatalTextOf([&] { empty.doBool(bit); }), u"<no fatal error>");
}

TEST(Packet, RewindingAPacketBeingReadIsFatal) {
    Packet packet(Packet::NETWORK, 4);
    // The first rewind ends writing, and the second finds the packet already being read.
    packet.rewindToRead();
    EXPECT_TRUE(contains(fatalTextOf([&] { packet.rewindToRead(); }), u"Statement: bWriting"));
}

// Bytes that break the format, and the operation that reads them.
struct MalformedCase {
    const char* what;
    Bytes bytes;
    // Each reader declares its own target, so the table can mix value types behind one signature.
    std::function<void(Packet&)> read;
};

// Both the checked and the trusted tests run over this table, so a case added here must fail in
// both modes.
std::vector<MalformedCase> malformedCases() {
    return {
        {"truncated word",
         {0x01, 0x02},
         [](Packet& p) {
             uint32_t v;
             p.doDWORD(v);
         }},
        {"unsigned varint of six bytes",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         [](Packet& p) {
             uint32_t v;
             p.doUInt(v);
         }},
        {"fifth byte above 0x0f",
         {0xff, 0xff, 0xff, 0xff, 0x10},
         [](Packet& p) {
             // Four bytes supply 28 bits, leaving four for the fifth. 0x10 would set bit 32, which
             // does not fit.
             uint32_t v;
             p.doUInt(v);
         }},
        {"count of 2^31",
         {0x80, 0x80, 0x80, 0x80, 0x08},
         [](Packet& p) {
             // The value 0x08 << 28 is 2^31. It would fit a uint32_t, but the overload for int32_t
             // must refuse it because it would turn negative.
             int32_t v;
             p.doUInt(v);
         }},
        {"unterminated varint",
         {0x80},
         [](Packet& p) {
             uint32_t v;
             p.doUInt(v);
         }},
        {"signed varint of six bytes",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         [](Packet& p) {
             int32_t v;
             p.doInt(v);
         }},
        {"magnitude above 2^31",
         {0xc1, 0x80, 0x80, 0x80, 0x10},
         [](Packet& p) {
             // Here 0x41 sets the sign and a lowest bit of 1, and the last byte adds 2^31, giving
             // a magnitude one past the smallest int32_t.
             int32_t v;
             p.doInt(v);
         }},
        {"positive magnitude of 2^31",
         {0x80, 0x80, 0x80, 0x80, 0x10},
         [](Packet& p) {
             // The same magnitude is valid with the sign bit set, so only its absence makes these
             // bytes wrong.
             int32_t v;
             p.doInt(v);
         }},
        {"flag byte past the end",
         {},
         [](Packet& p) {
             bool b;
             p.doBool(b);
         }},
        {"string longer than the buffer",
         {0x80, 0x08},
         [](Packet& p) {
             // The two bytes decode to 1024, one more than the longest string that can be written.
             std::u16string s;
             p.doUString(s);
         }},
        {"string past the end",
         {0x05, 0x41},
         [](Packet& p) {
             // The length promises five bytes but one follows.
             std::u16string s;
             p.doUString(s);
         }},
        {"class index out of range",
         {0xff, 0x0b},
         [](Packet& p) {
             // The index decodes to 127 + 11 * 128 = 1535.
             RuntimeClass* c;
             p.doClassID(c);
         }},
        {"unknown uid",
         {0x05},
         [](Packet& p) {
             RyxBase* o;
             p.doPointer2(o);
         }},
    };
}

TEST(Packet, MalformedBytesMarkACheckedPacketCorrupt) {
    RuntimeClassManager::getInstance().sortClasses();
    FakeRole role;
    for (const MalformedCase& c : malformedCases()) {
        auto packet = received(c.bytes, true);
        c.read(*packet);
        EXPECT_TRUE(packet->isCorrupt()) << c.what;
        EXPECT_FALSE(packet->getCorruptionText().empty()) << c.what;
        // Sticky: later reads yield nothing.
        int32_t value = 5;
        // The starting value of 5 shows that the failed read really writes zero and does not leave
        // the target alone.
        packet->doInt(value);
        EXPECT_EQ(value, 0) << c.what;
    }
}

TEST(Packet, MalformedBytesAreFatalInATrustedPacket) {
    RuntimeClassManager::getInstance().sortClasses();
    FakeRole role;
    for (const MalformedCase& c : malformedCases()) {
        auto packet = received(c.bytes, false);
        EXPECT_NE(fatalTextOf([&] { c.read(*packet); }), u"<no fatal error>") << c.what;
    }
    // The persistent flag makes the reader take four bytes as a class hash, and no class matches
    // this one.
    auto unknownClass = received({0x78, 0x56, 0x34, 0x12}, false, Packet::PERSISTENT);
    RuntimeClass* cls = nullptr;
    EXPECT_TRUE(contains(fatalTextOf([&] { unknownClass->doClassID(cls); }), u"Statement: *_class != NULL"));
    auto unknownObject = received({0x05}, false);
    RyxBase* object = nullptr;
    EXPECT_TRUE(
        contains(fatalTextOf([&] { unknownObject->doPointer2(object); }), u"Could not find object ID 5"));
}

TEST(Packet, ExtractJoinAndAppendCarryBytesAndMetadata) {
    Packet source(Packet::NETWORK, 16);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    source.writeBytes(bytes, 6);
    // Extraction takes bytes from the read cursor, so the source must be rewound first.
    source.rewindToRead();
    source.sequence = 42;
    source.bMorePieces = true;
    source.peerAddress.port = 23006;

    std::unique_ptr<Packet> part = source.extractPacket(4);
    EXPECT_EQ(bytesOf(*part), (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(part->bWriting);
    EXPECT_EQ(part->sequence, 42);
    EXPECT_TRUE(part->bMorePieces);
    EXPECT_EQ(part->peerAddress.port, 23006);
    EXPECT_EQ(source.getRemaining(), 2);

    // Offset 4 and count 2 select the source bytes 5 and 6, which follow the four bytes already in
    // the part.
    std::unique_ptr<Packet> joined = part->joinedWith(source, 4, 2);
    EXPECT_EQ(Bytes(joined->data(), joined->data() + joined->capacity), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(joined->sequence, 42);

    Packet target(Packet::NETWORK, 16);
    // The target is put into reading mode on purpose: the first append must switch it back to
    // writing and bring the metadata along.
    target.rewindToRead();
    part->appendTo(target);
    EXPECT_TRUE(target.bWriting);
    EXPECT_EQ(target.sequence, 42);
    // A second append continues after the first and does not start over.
    part->appendTo(target);
    EXPECT_EQ(bytesOf(target), (Bytes{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(Packet, CutsBeyondTheBytesAreRefused) {
    auto checked = received({1, 2, 3}, true);
    EXPECT_EQ(checked->extractPacket(4), nullptr);
    EXPECT_TRUE(checked->isCorrupt());
    auto other = received({1, 2, 3}, true);
    Packet own(Packet::NETWORK, 4);
    // Offset 2 plus count 2 reaches 4, past the three bytes available. The packet supplying the
    // bytes is marked corrupt, not the one receiving them.
    EXPECT_EQ(own.joinedWith(*other, 2, 2), nullptr);
    EXPECT_TRUE(other->isCorrupt());
    auto trusted = received({1, 2, 3}, false);
    EXPECT_NE(fatalTextOf([&] { trusted->extractPacket(4); }), u"<no fatal error>");
}

TEST(Packet, Crc32MatchesZlib) {
    Packet packet(Packet::NETWORK, 64);
    const char text[] = "The quick brown fox jumps over the lazy dog";
    packet.writeBytes(text, sizeof text - 1);
    // A count of -1 covers everything up to the end of the packet.
    EXPECT_EQ(packet.crc32(0, -1), 0x414fa339u);
    const auto* data = reinterpret_cast<const Bytef*>(text);
    EXPECT_EQ(packet.crc32(4, 5), static_cast<uint32_t>(::crc32(::crc32(0, Z_NULL, 0), data + 4, 5)));
    // The text has 43 bytes, so a range ending at 50 is refused.
    EXPECT_NE(fatalTextOf([&] { packet.crc32(40, 10); }), u"<no fatal error>");
}

TEST(Packet, SameOperationsGiveSameBytesAndReadBackEveryValue) {
    RuntimeClassManager::getInstance().sortClasses();
    // The values are taken by copy because the operations need references that can be changed, and
    // doFloat may alter what it is given.
    auto write = [](Packet& packet, int32_t i, uint32_t u, double d, float h, bool b, std::u16string s) {
        RuntimeClass* cls = &RyxBase::classRecord;
        packet.doInt(i);
        packet.doBool(b);
        packet.doUInt(u);
        packet.doFloat(d);
        packet.doFloat16(h);
        packet.doUString(s);
        packet.doClassID(cls);
    };
    Packet first(Packet::NETWORK, 64);
    Packet second(Packet::NETWORK, 64);
    write(first, -12345, 4000000000u, 2.5, 0.75f, true, u"snow");
    write(second, -12345, 4000000000u, 2.5, 0.75f, true, u"snow");
    EXPECT_EQ(bytesOf(first), bytesOf(second));

    first.rewindToRead();
    // These starting values all differ from the written ones, so a read that left its target alone
    // would be noticed.
    int32_t i = 0;
    uint32_t u = 0;
    double d = 0;
    float h = 0;
    bool b = false;
    std::u16string s;
    RuntimeClass* cls = nullptr;
    // The bytes carry no field names or types, so the reads must repeat the order of the writes
    // exactly.
    first.doInt(i);
    first.doBool(b);
    first.doUInt(u);
    first.doFloat(d);
    first.doFloat16(h);
    first.doUString(s);
    first.doClassID(cls);
    EXPECT_EQ(i, -12345);
    EXPECT_TRUE(b);
    EXPECT_EQ(u, 4000000000u);
    // 2.5 and 0.75 fit the narrow formats without loss, which allows exact comparison.
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(h, 0.75f);
    EXPECT_EQ(s, u"snow");
    EXPECT_EQ(cls, &RyxBase::classRecord);
    EXPECT_TRUE(first.isAtEnd());
}

} // namespace
