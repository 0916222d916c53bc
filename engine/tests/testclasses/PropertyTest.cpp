/*
 * Checks how property objects tie an object's members to text and to packet bytes. A property is
 * given the address of a member, and the same netSerializeProperty call writes the member to a
 * packet or, after rewindToRead, fills it from one; fromString and toString do the same for text.
 * Containers nest such properties and filter them by flag. Bad input is tried in two ways: a
 * checked packet must end up marked corrupt, while an unchecked one must raise a fatal error whose
 * text is captured. The probe classes supply an object with a construct call and a receiver that
 * logs events.
 */
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "net/Packet.h"
#include "object/Event.h"
#include "object/ObjectLink.h"
#include "object/PropertyArray.h"
#include "object/PropertyBool.h"
#include "object/PropertyClass.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "object/PropertySubObject.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "support/FakeRole.h"
#include "support/FatalErrorCapture.h"
#include "support/PacketBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

bool contains(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != text.npos;
}

// The construct call of the probe class: stores its argument in the target.
class ProbeConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    // The target defaults to null because the factory in the class record creates the call without
    // arguments; a target must be set before execute runs.
    explicit ProbeConstruct(RyxBase* target = nullptr) : RPC(target, true, true, false) {}
    // The list receives the address of size, so writing to the argument property, for instance
    // with fromString, changes the very value that execute reads later.
    void addArgumentsTo(PropertyContainer* list) override { list->addIntArgument(&size); }
    void execute() override;

    int32_t size = 0;
};

// A class with a construct call in its property list.
class ConstructedProbe : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    // The base class properties go in first, then the member, then the call. The CONSTRUCTOR flag
    // on the call is what findConstructor searches for, and passing this makes the new object the
    // target of its own construct call.
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyInt(u"size", 0, &size));
        list->addChild(new PropertyRPC<ProbeConstruct>(u"construct", Property::CONSTRUCTOR, this));
    }

    int32_t size = 0;
};

// Defined after ConstructedProbe because the cast needs the complete type. The static_cast does no
// check, so the target has to be a ConstructedProbe and not null.
void ProbeConstruct::execute() {
    static_cast<ConstructedProbe*>(pTarget)->size = size;
}

RpcClass ProbeConstruct::classRecord(u"zzProbeConstruct", &RPC::classRecord,
                                     [] { return static_cast<RPC*>(new ProbeConstruct); });
RuntimeClass ConstructedProbe::classRecord(u"zzConstructedProbe", &RyxBase::classRecord,
                                           [] { return static_cast<BasicLink*>(new ConstructedProbe); });

// An object that keeps the events it receives.
class LinkHolder : public RyxBase {
  public:
    // Keeps only the type number, so the record stays readable after the event and the object it
    // concerned are gone.
    bool handleEvent(Event& event) override {
        eventTypes.push_back(event.type);
        return true;
    }
    std::vector<int> eventTypes;
};

TEST(PropertyContainer, SerialisesOnlyChildrenMeantForTheDirection) {
    int32_t values[6] = {1, 2, 3, 4, 5, 6};
    // Each call builds a fresh container over the same six integers, so one list can write them
    // and a second one can read into them.
    auto build = [&] {
        auto list = std::make_unique<PropertyContainer>(u"list", 0);
        // Position decides which flag a value gets: 1 is plain, 2 skips the network, 3 skips local
        // copies, 4 is quantized, 5 is write-only and 6 is read-only. Writing to a network packet
        // therefore leaves 1, 4 and 5, one byte each.
        const int flags[] = {0,
                             Property::SKIP_NETWORK,
                             Property::SKIP_LOCAL_COPY,
                             Property::QUANTIZED,
                             Property::ONLY_WHEN_WRITING,
                             Property::ONLY_WHEN_READING};
        for (int i = 0; i < 6; ++i) {
            list->addChild(new PropertyInt(u"v", flags[i], &values[i]));
        }
        return list;
    };
    Packet packet(Packet::NETWORK, 16);
    build()->netSerializeProperty(packet);
    EXPECT_EQ(bytesOf(packet), (Bytes{0x01, 0x04, 0x05}));
    packet.rewindToRead();
    // Clearing the values shows that whatever is non-zero afterwards came from the packet and was
    // not left over from writing.
    for (int32_t& v : values) {
        v = 0;
    }
    build()->netSerializeProperty(packet);
    // Reading skips the write-only value: its byte goes to the read-only one.
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[3], 4);
    EXPECT_EQ(values[4], 0);
    EXPECT_EQ(values[5], 5);
}

// describe gives the name followed by the children in brackets, separated by commas and nested for
// containers. toString never lists children: it yields "(empty)" or "...". The list built for an
// object is named after its class and address, and the state members sit in a container of their
// own inside it.
TEST(PropertyContainer, DescribesItsChildren) {
    PropertyContainer empty(u"nothing", 0);
    EXPECT_EQ(empty.describe(), u"nothing()");
    EXPECT_EQ(empty.toString(), u"(empty)");

    RyxBase object;
    object.timeInState = 1.5;
    std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    EXPECT_EQ(list->name, u"RyxBase (" + Property::formatAddress(&object) + u")");
    EXPECT_EQ(list->toString(), u"...");
    EXPECT_EQ(list->describe(), list->name + u"(objectUID:-1,StateBase(state:0,timeInState:1.5,stateLeft:0.0,"
                                             u"stateGoto:0))");
}

TEST(Property, FindsTheConstructorAndDestroysFlaggedChildren) {
    PropertyContainer list(u"list", 0);
    int32_t value = 0;
    // This direct child carries the CONSTRUCTOR flag too and was added first, yet findConstructor
    // returns the one nested two levels down. Position in the top-level list does not decide the
    // result.
    list.addChild(new PropertyInt(u"first", Property::CONSTRUCTOR, &value));
    auto* outer = static_cast<Property*>(list.addChild(new PropertyContainer(u"outer", 0)));
    auto* inner = static_cast<Property*>(outer->addChild(new PropertyContainer(u"inner", 0)));
    auto* nested =
        static_cast<Property*>(inner->addChild(new PropertyInt(u"nested", Property::CONSTRUCTOR, &value)));
    list.addChild(new PropertyInt(u"kept", 0, &value));
    inner->addChild(new PropertyInt(u"hidden", Property::HIDDEN, &value));
    EXPECT_EQ(list.findConstructor(), nested);

    // The argument is a mask, and one matching flag is enough to destroy a child at whatever depth
    // it sits here. The containers outer and inner carry neither flag, so they stay even though
    // inner ends up empty. The pointer nested dangles from here on.
    list.destroyChildrenWithFlags(Property::CONSTRUCTOR | Property::HIDDEN);
    EXPECT_EQ(list.describe(), u"list(outer(inner()),kept:0)");
    EXPECT_EQ(list.findConstructor(), nullptr);
}

// toString and describe can differ in more than the name: a bool becomes a single control
// character in the first and a word in the second. The 32-bit word and colour forms are padded to
// eight lower-case hex digits, so 255 gives 000000ff.
TEST(Property, TextForms) {
    bool flag = true;
    float f = 123.456f;
    double d = 1.0 / 3.0;
    uint32_t word = 255;
    int32_t number = -7;
    std::u16string text = u"snow";
    EXPECT_EQ(PropertyBool(u"b", 0, &flag).toString(), u"\u000e");
    EXPECT_EQ(PropertyBool(u"b", 0, &flag).describe(), u"b:true");
    EXPECT_EQ(PropertyFloat(u"f", 0, &f).describe(), u"f:123.456001282");
    EXPECT_EQ(PropertyDouble(u"d", 0, &d).toString(), u"0.333333333");
    EXPECT_EQ(PropertyDWORD(u"w", 0, &word).toString(), u"000000ff");
    EXPECT_EQ(PropertyUColor(u"c", 0, &word).toString(), u"000000ff");
    EXPECT_EQ(PropertyInt(u"i", 0, &number).describe(), u"i:-7");
    EXPECT_EQ(PropertyUString(u"s", 0, &text).describe(), u"s:snow");
    flag = false;
    EXPECT_EQ(PropertyBool(u"b", 0, &flag).toString(), u"\u000d");
    EXPECT_EQ(PropertyBool(u"b", 0, &flag).describe(), u"b:false");

    // Floats are printed with up to nine decimals; trailing zeros are dropped but one digit stays
    // after the point. So 2 gives 2.0, and 0.1f, which is really 0.10000000149, gives 0.100000001.
    const struct {
        float value;
        const char16_t* text;
    } decimals[] = {{2.0f, u"2.0"}, {0.25f, u"0.25"}, {0.1f, u"0.100000001"}, {-3.0f, u"-3.0"}};
    for (const auto& c : decimals) {
        f = c.value;
        EXPECT_EQ(PropertyFloat(u"f", 0, &f).toString(), c.text);
    }
}

// Text without a leading number must not reset the member to zero. Hexadecimal "zz" leaves 255 in
// place and "x1" leaves 42, while blanks before a number are skipped.
TEST(Property, ParsingKeepsTheValueWhenNothingIsRead) {
    uint32_t word = 1;
    PropertyDWORD dword(u"w", 0, &word);
    dword.fromString(u"ff");
    EXPECT_EQ(word, 255u);
    dword.fromString(u"zz");
    EXPECT_EQ(word, 255u);

    int32_t number = 1;
    PropertyInt integer(u"i", 0, &number);
    integer.fromString(u"  42");
    EXPECT_EQ(number, 42);
    integer.fromString(u"x1");
    EXPECT_EQ(number, 42);

    double d = 0;
    PropertyDouble(u"d", 0, &d).fromString(u"2.5");
    EXPECT_EQ(d, 2.5);

    const std::u16string names[] = {u"none", u"some", u"many", u"all"};
    int32_t choice = 0;
    // The count of 4 allows the values 0 to 3. Parsing takes the number, not the name, whereas
    // toString looks the name up in the table and falls back to the number when the table is null.
    PropertyEnum<int32_t> enumeration(u"e", 0, &choice, 4, names);
    enumeration.fromString(u"3");
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(enumeration.toString(), u"all");
    // Both texts are valid numbers just outside the range, one on each side, so the earlier choice
    // of 3 has to survive them.
    enumeration.fromString(u"4");
    enumeration.fromString(u"-1");
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(PropertyEnum<int32_t>(u"e", 0, &choice, 4, nullptr).toString(), u"3");
}

// Writing is not free of side effects here: the member itself is rounded to float precision, so
// the sender then holds the value 0.1f instead of 0.1.
TEST(Property, WritingADoubleNarrowsTheMember) {
    double d = 0.1;
    Packet packet(Packet::NETWORK, 8);
    PropertyDouble(u"d", 0, &d).netSerializeProperty(packet);
    EXPECT_EQ(d, static_cast<double>(0.1f));
    // A quantized double is sent in two bytes, which with the four of the plain one makes six. The
    // member is still narrowed only to a float, not to the coarser value that was sent.
    double quantized = 0.1;
    PropertyDouble(u"q", Property::QUANTIZED, &quantized).netSerializeProperty(packet);
    EXPECT_EQ(quantized, static_cast<double>(0.1f));
    EXPECT_EQ(packet.getLength(), 6);
}

// The value 4000000000 is 0xee6b2800 and is negative as an int32_t. The bytes carry seven bits
// each, lowest first, with the top bit set while more follow: the groups 0x00, 0x50, 0x2c, 0x73
// and 0x0e become 80 d0 ac f3 0e. Reading restores the same 32 bits.
TEST(Property, UnsignedIntKeepsTheBitPattern) {
    int32_t value = static_cast<int32_t>(4000000000u);
    Packet packet(Packet::NETWORK, 8);
    PropertyInt(u"counter", Property::UNSIGNED, &value).netSerializeProperty(packet);
    EXPECT_EQ(bytesOf(packet), (Bytes{0x80, 0xd0, 0xac, 0xf3, 0x0e}));
    packet.rewindToRead();
    int32_t readBack = 0;
    PropertyInt(u"counter", Property::UNSIGNED, &readBack).netSerializeProperty(packet);
    EXPECT_EQ(readBack, value);
}

// Owns the array that reading allocates and releases it with delete[]. The pointer starts as null
// because reading refuses a member that is already filled.
struct FloatArrayOwner {
    ~FloatArrayOwner() { delete[] data; }
    float* data = nullptr;
    int32_t count = 0;
};

TEST(PropertyArray, ReadsCountElementsIntoANewArray) {
    float source[3] = {1.0f, 2.0f, 3.0f};
    // The property needs the address of a pointer, since reading stores a newly allocated array
    // there; a plain array has no such pointer, hence this extra variable.
    float* sourceData = source;
    int32_t count = 3;
    Packet packet(Packet::NETWORK, 16);
    PropertyArray<float> writer(u"a", 0, &sourceData, &count);
    EXPECT_EQ(writer.toString(), u"array[3]");
    writer.netSerializeProperty(packet);
    EXPECT_EQ(packet.getLength(), 12);
    packet.rewindToRead();
    FloatArrayOwner owner;
    // The count is not part of the packet: three floats take exactly 12 bytes. The reader must
    // therefore know the count before it reads.
    owner.count = 3;
    PropertyArray<float>(u"a", 0, &owner.data, &owner.count).netSerializeProperty(packet);
    EXPECT_TRUE(packet.isAtEnd());
    EXPECT_EQ(owner.data[2], 3.0f);
}

TEST(PropertyArray, VectorsTakeTwelveBytesEach) {
    V3 source[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    V3* sourceData = source;
    int32_t count = 3;
    Packet packet(Packet::NETWORK, 64);
    PropertyArray<V3>(u"points", 0, &sourceData, &count).netSerializeProperty(packet);
    EXPECT_EQ(packet.getLength(), 36);
    packet.rewindToRead();
    V3* points = nullptr;
    PropertyArray<V3>(u"points", 0, &points, &count).netSerializeProperty(packet);
    // Takes over the array that reading allocated. The raw pointer points stays set, which is what
    // makes the further read below fail with a fatal error.
    std::unique_ptr<V3[]> owner(points);
    EXPECT_TRUE(packet.isAtEnd());
    EXPECT_EQ(points[2], V3(7, 8, 9));
    const std::u16string text =
        fatalTextOf([&] { PropertyArray<V3>(u"points", 0, &points, &count).netSerializeProperty(packet); });
    EXPECT_TRUE(contains(text, u"Function: PropertyArray<class V3>::netSerializeProperty()"));
}

// The same mistake has two outcomes. An unchecked packet raises a fatal error that quotes the
// failed condition, whereas a checked one is only marked corrupt. In the checked case the member
// must still point to its old array, or the owner would lose it.
TEST(PropertyArray, ReadingIntoAFilledMemberIsRefused) {
    Bytes twelve(12, 0);
    FloatArrayOwner owner;
    owner.count = 3;
    owner.data = new float[3];
    float* const original = owner.data;

    Packet trusted(Packet::NETWORK, 12);
    trusted.loadReceived(twelve.data(), 12, false);
    const std::u16string text = fatalTextOf(
        [&] { PropertyArray<float>(u"a", 0, &owner.data, &owner.count).netSerializeProperty(trusted); });
    EXPECT_TRUE(contains(text, u"Statement: *pData == NULL"));
    EXPECT_TRUE(contains(text, u"Function: PropertyArray<float>::netSerializeProperty()"));

    Packet checked(Packet::NETWORK, 12);
    checked.loadReceived(twelve.data(), 12, true);
    PropertyArray<float>(u"a", 0, &owner.data, &owner.count).netSerializeProperty(checked);
    EXPECT_TRUE(checked.isCorrupt());
    EXPECT_EQ(owner.data, original);
}

TEST(PropertyArray, CountsBeyondThePacketAreRefusedBeforeAllocating) {
    // The packet holds 12 bytes, room for three floats. A count of 4 would need 16, -1 is
    // negative, and 0x7fffffff times 4 wraps to -4 in 32 bits, so a size test done in that width
    // would let it through.
    const int32_t counts[] = {4, -1, 0x7fffffff};
    for (int32_t count : counts) {
        Bytes twelve(12, 0);
        Packet checked(Packet::NETWORK, 12);
        checked.loadReceived(twelve.data(), 12, true);
        FloatArrayOwner owner;
        owner.count = count;
        PropertyArray<float>(u"a", 0, &owner.data, &owner.count).netSerializeProperty(checked);
        EXPECT_TRUE(checked.isCorrupt()) << count;
        // A null pointer shows that no array was stored for the refused count.
        EXPECT_EQ(owner.data, nullptr) << count;
    }
}

// A plain pointer property reads an address as its text and describes the object by class name and
// UID, while one with the RESOURCE flag uses the name under which the resource manager knows the
// object. Null is written to the packet as a single zero byte. The engine instance has to exist
// first, because it provides that manager.
TEST(PropertyPointer, TextsOfNullObjectsAndResources) {
    HeadlessRyx engine;
    RyxBase* member = nullptr;
    PropertyPointer pointer(u"p", 0, &member, &RyxBase::classRecord);
    Packet packet(Packet::NETWORK, 8);
    pointer.netSerializeProperty(packet);
    EXPECT_EQ(bytesOf(packet), (Bytes{0x00}));
    EXPECT_EQ(pointer.toString(), u"NULL");
    EXPECT_EQ(pointer.describe(), u"p:NULL");

    RyxBase skin;
    engine->pResourceManager->addResource(&skin, u"sky");
    PropertyPointer resource(u"skin", Property::RESOURCE, &member, &RyxBase::classRecord);
    resource.fromString(u"sky");
    EXPECT_EQ(member, &skin);
    EXPECT_EQ(resource.toString(), u"sky");

    auto object = std::make_unique<RyxBase>();
    object->objectUID = 12;
    pointer.fromString(Property::formatAddress(object.get()));
    EXPECT_EQ(member, object.get());
    EXPECT_EQ(pointer.describe(), u"p:RyxBase12");
    pointer.fromString(u"0");
    EXPECT_EQ(member, nullptr);
    // The address text must be taken while the object still exists. Once it has been destroyed,
    // parsing the same text must find no live object and leave the member null.
    const std::u16string deadAddress = Property::formatAddress(object.get());
    object->objectUID = -1;
    object.reset();
    pointer.fromString(deadAddress);
    EXPECT_EQ(member, nullptr);
}

TEST(PropertyPointer, TextsNamingAnotherClassLeaveThePointer) {
    HeadlessRyx engine;
    RyxBase sound;
    engine->pResourceManager->addResource(&sound, u"pop");
    Property wrongObject(u"w", 0);
    RyxBase* member = nullptr;
    // The resource exists under this name but is a plain RyxBase, not a Property, so the lookup
    // must not store it.
    PropertyPointer resource(u"skin", Property::RESOURCE, &member, &Property::classRecord);
    resource.fromString(u"pop");
    EXPECT_EQ(member, nullptr);
    // Starting from a non-null pointer tells a refused text, which keeps the old value, from one
    // that clears it. Only "0" clears it.
    member = &wrongObject;
    PropertyPointer pointer(u"p", 0, &member, &PropertyPointer::classRecord);
    auto object = std::make_unique<RyxBase>();
    pointer.fromString(Property::formatAddress(object.get()));
    EXPECT_EQ(member, &wrongObject);
    pointer.fromString(u"0");
    EXPECT_EQ(member, nullptr);
}

// UID 5 resolves to a registered object, but its class is RyxBase and the filter asks for
// ConstructedProbe. The checked packet is marked corrupt and the member stays null, so a wrongly
// typed pointer never reaches it.
TEST(PropertyPointer, ObjectsReadMustBeOfTheFilterClass) {
    RyxBase plain;
    FakeRole role;
    role.registerObject(&plain, 5);
    Bytes uid{0x05};
    RyxBase* member = nullptr;
    Packet checked(Packet::NETWORK, 1);
    checked.loadReceived(uid.data(), 1, true);
    PropertyPointer(u"p", 0, &member, &ConstructedProbe::classRecord).netSerializeProperty(checked);
    EXPECT_TRUE(checked.isCorrupt());
    EXPECT_EQ(member, nullptr);
    role.unregisterAll();
}

// The byte 9 is looked up as a UID and the object found becomes the link's target. When that
// object is destroyed, the holder behind the link is told. The exact comparison of the event list
// also shows that retargeting alone sent the holder no event.
TEST(PropertyReference, ReadingRetargetsTheLink) {
    LinkHolder holder;
    ObjectLink link(&holder);
    auto target = std::make_unique<RyxBase>();
    FakeRole role;
    role.registerObject(target.get(), 9);
    Bytes uid{0x09};
    Packet packet(Packet::NETWORK, 1);
    packet.loadReceived(uid.data(), 1, false);
    PropertyReference<RyxBase> reference(u"r", 0, &link);
    reference.netSerializeProperty(packet);
    EXPECT_EQ(link.target, target.get());
    // The role gives up its registration before the target is destroyed, so it is not left holding
    // a UID for a dead object.
    role.unregisterAll();
    target.reset();
    EXPECT_EQ(holder.eventTypes, std::vector<int>{Event::LINK_CUT});
}

// The text form shows only name and address, while the packet gets the object's contents: one byte
// of state, two of time, four of marker and one flag byte, eight in all. The objectUID, stateLeft
// and stateGoto are not among them.
TEST(PropertySubObject, SerialisesTheEmbeddedObjectWhole) {
    RyxBase embedded;
    embedded.state = 3;
    PropertySubObject sub(u"sub", 0, &embedded);
    EXPECT_EQ(sub.toString(), u"sub(" + Property::formatAddress(&embedded) + u")");
    Packet packet(Packet::PERSISTENT, 16);
    sub.netSerializeProperty(packet);
    // state, timeInState as 16-bit float, the marker, the flag byte of the empty child list.
    EXPECT_EQ(bytesOf(packet), (Bytes{0x03, 0x00, 0x00, 0xfb, 0xfc, 0xfd, 0xfe, 0x00}));
}

// PropertyClass creates an object through the factory of the class record and keeps just its
// construct call as a child; the size property from the same list is gone, hence the count of 1.
// Filling the call's argument and executing it then sets up the held object.
TEST(PropertyClass, HoldsTheConstructorOfAFreshObject) {
    PropertyClass palette(0, &ConstructedProbe::classRecord, u"probe");
    ASSERT_EQ(palette.countChildren(), 1);
    auto* construct = static_cast<PropertyRPCBase*>(palette.firstChild);
    EXPECT_EQ(construct->name, u"construct");
    static_cast<Property*>(construct->firstChild)->fromString(u"17");
    construct->getRPC()->execute();
    EXPECT_EQ(static_cast<ConstructedProbe*>(palette.pObject.get())->size, 17);
}

// Two conditions are needed: the class record must have a factory, and the created object must
// list a property flagged CONSTRUCTOR. RyxBase gets past the first and fails the second, while
// PropertyPointer fails the first.
TEST(PropertyClass, AClassWithoutConstructorOrFactoryIsFatal) {
    const std::u16string withoutConstructor =
        fatalTextOf([] { PropertyClass plain(0, &RyxBase::classRecord, u"plain"); });
    EXPECT_TRUE(contains(withoutConstructor, u"Statement: constructor != NULL"));
    EXPECT_TRUE(contains(withoutConstructor, u"Function: PropertyClass::PropertyClass()"));
    EXPECT_TRUE(contains(withoutConstructor, u"File: PropertyClass"));
    EXPECT_TRUE(
        contains(fatalTextOf([] { PropertyClass abstract(0, &PropertyPointer::classRecord, u"abstract"); }),
                 u"Statement: factory != NULL"));
}

} // namespace
