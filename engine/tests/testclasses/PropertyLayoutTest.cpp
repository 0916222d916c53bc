/*
 * Checks that a PropertyLayout reads and writes the same bytes as the property list it stands for.
 * LayoutProbe holds the many property kinds, and each comparison sends a probe once through its
 * layout and once through its list in the same kind of packet. Further tests cover which objects
 * may share a layout, and the root object, which has none. Pointers and links are written as
 * registered objects, so a role has to be current throughout.
 */
#include "net/NetRole.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "object/ObjectLink.h"
#include "object/PropertyArray.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyLayout.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "object/PropertySubObject.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "object/RPC.h"
#include "object/RootObject.h"
#include "render/Renderable.h"
#include "support/FakeRole.h"
#include "support/PacketBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Mood : int32_t { CALM, CROSS, GLAD };

// A call whose arguments travel in the list of the object that holds it.
class LayoutProbeCall : public RPC {
  public:
    LayoutProbeCall() : RPC(nullptr, true, true, false) {}
    // The order of these lines is the order of the bytes, for the list and the layout alike.
    void addArgumentsTo(PropertyContainer* list) override {
        list->addIntArgument(&count);
        list->addDwordArgument(&word);
        list->addDoubleArgument(&delay);
        list->addObjectArgument(&other);
    }

    int32_t count = 7;
    uint32_t word = 0xa1b2c3d4u;
    double delay = 0.5;
    RyxBase* other = nullptr;
};

// An embedded object with a value of its own.
class Gem : public RyxBase {
  public:
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyFloat(u"shine", 0, &shine));
    }

    float shine = 0.25f;
};

// One property of every kind, nested containers with every skip and direction flag, and a call.
class LayoutProbe : public RyxBase {
  public:
    // The link is tied to the probe that holds it, so it needs the owner's address at
    // construction.
    LayoutProbe() : link(this) {}
    // The arrays belong to the probe, whether fill or a read allocated them.
    ~LayoutProbe() override {
        delete[] heights;
        delete[] normals;
    }

    // The order of the children is the order in the packet. heightCount has to stand before both
    // arrays, because a reader needs the count to know how many elements follow.
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyBool(u"bOn", 0, &bOn));
        list->addChild(new PropertyInt(u"number", 0, &number));
        list->addChild(new PropertyInt(u"counter", Property::UNSIGNED, &counter));
        list->addChild(new PropertyDWORD(u"word", 0, &word));
        list->addChild(new PropertyUColor(u"colour", 0, &colour));
        list->addChild(new PropertyFloat(u"x", 0, &x));
        list->addChild(new PropertyFloat(u"y", Property::QUANTIZED, &y));
        list->addChild(new PropertyDouble(u"z", 0, &z));
        list->addChild(new PropertyDouble(u"w", Property::QUANTIZED, &w));
        list->addChild(new PropertyUString(u"label", 0, &label));
        list->addChild(new PropertyEnum<Mood>(u"mood", 0, &mood, 3, nullptr));
        list->addChild(new PropertyInt(u"heightCount", 0, &heightCount));
        list->addChild(new PropertyArray<float>(u"heights", 0, &heights, &heightCount));
        list->addChild(new PropertyArray<V3>(u"normals", 0, &normals, &heightCount));
        list->addChild(new PropertyPointer(u"partner", 0, &partner, &RyxBase::classRecord));
        list->addChild(new PropertyReference<RyxBase>(u"link", 0, &link));
        list->addChild(new PropertySubObject(u"gem", 0, &gem));
        auto* nested = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"nested", 0)));
        // Entry i steers values[i], so the tests can tell from the index which flag let a value
        // through.
        const int flags[] = {0, Property::SKIP_NETWORK, Property::SKIP_LOCAL_COPY,
                             Property::ONLY_WHEN_WRITING, Property::ONLY_WHEN_READING};
        for (int i = 0; i < 5; ++i) {
            nested->addChild(new PropertyInt(u"v", flags[i], &values[i]));
        }
        // Flags of nested containers add up: readBack may only be read but sits in a container
        // that is only written, so values[5] travels in neither direction. values[6] is written
        // and never read, values[7] the reverse.
        auto* writeOnly = static_cast<PropertyContainer*>(
            nested->addChild(new PropertyContainer(u"writeOnly", Property::ONLY_WHEN_WRITING)));
        writeOnly->addChild(new PropertyInt(u"readBack", Property::ONLY_WHEN_READING, &values[5]));
        writeOnly->addChild(new PropertyInt(u"written", 0, &values[6]));
        auto* readOnly = static_cast<PropertyContainer*>(
            nested->addChild(new PropertyContainer(u"readOnly", Property::ONLY_WHEN_READING)));
        readOnly->addChild(new PropertyInt(u"read", 0, &values[7]));
        // The call's own arguments become part of this object's data, which the layout has to
        // cover as well.
        list->addChild(new PropertyRPC<LayoutProbeCall>(u"construct", Property::CONSTRUCTOR, this));
    }

    // Values unlike the defaults, the arrays filled, the pointers at the registered objects.
    void fill(RyxBase* other) {
        bOn = true;
        number = -300;
        // Negative although the property is UNSIGNED, so that all 32 bits have to survive the
        // trip.
        counter = -2;
        word = 0x01020304u;
        colour = 0xff80c0e0u;
        x = 1.5f;
        y = -2.25f;
        z = 1.0 / 3.0;
        w = 0.75;
        label = u"Frost";
        mood = Mood::GLAD;
        heightCount = 2;
        heights = new float[2]{4.0f, 5.5f};
        normals = new V3[2]{{0, 1, 0}, {1, 0, 0}};
        partner = other;
        link.link(other);
        gem.shine = 0.875f;
        for (int i = 0; i < 8; ++i) {
            values[i] = 10 + i;
        }
    }

    bool bOn = false;
    int32_t number = 0;
    int32_t counter = 0;
    uint32_t word = 0;
    uint32_t colour = 0;
    float x = 0;
    float y = 0;
    double z = 0;
    double w = 0;
    std::u16string label;
    Mood mood = Mood::CALM;
    int32_t heightCount = 0;
    float* heights = nullptr;
    V3* normals = nullptr;
    RyxBase* partner = nullptr;
    ObjectLink link;
    Gem gem;
    int32_t values[8] = {};
};

// A class of its own without a runtime class record of its own.
class OtherLayoutProbe : public RyxBase {
  public:
    // Neither this class nor LayoutProbe declares a runtime class record, so both fall back on
    // that of RyxBase. A layout looked up by that record alone would mix them up.
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyInt(u"only", 0, &only));
    }

    int32_t only = 0;
};

constexpr int PACKET_KINDS[] = {Packet::PERSISTENT, Packet::NETWORK, Packet::LOCAL_COPY};

// A missing layout fails the test and gives empty bytes instead of a crash.
Bytes writtenByLayout(RyxBase& object, int flags) {
    Packet packet(flags, 512);
    const PropertyLayout* layout = PropertyLayout::of(object);
    EXPECT_NE(layout, nullptr);
    if (layout) {
        layout->netSerialize(object, packet);
    }
    return bytesOf(packet);
}

Bytes writtenByList(RyxBase& object, int flags) {
    Packet packet(flags, 512);
    object.buildPropertyList()->netSerializeProperty(packet);
    return bytesOf(packet);
}

// The bytes read into a fresh probe through its layout, then written again through its list.
Bytes readByLayoutAndWrittenAgain(const Bytes& bytes, int flags) {
    LayoutProbe probe;
    // The packet is exactly as long as the data, so the checks after the read catch a layout that
    // reads too much or too little.
    Packet packet(flags, static_cast<int>(bytes.size()));
    packet.loadReceived(bytes.data(), static_cast<int>(bytes.size()), false);
    PropertyLayout::of(probe)->netSerialize(probe, packet);
    EXPECT_FALSE(packet.isCorrupt());
    EXPECT_EQ(packet.getRemaining(), 0);
    // Writing through the list turns the members into bytes that can be compared, with the layout
    // used for the reading alone.
    return writtenByList(probe, flags);
}

// Registered targets for the pointer and the reference, current while the test runs.
class PropertyLayoutTest : public ::testing::Test {
  protected:
    PropertyLayoutTest() { role.registerObject(&other, 5); }
    // The members are destroyed in reverse order, other before role, so the role has to let go of
    // other first.
    ~PropertyLayoutTest() override { role.unregisterAll(); }

    FakeRole role;
    RyxBase other;
};

// The fresh probe covers the empty cases: null pointers, an empty string and arrays of no
// elements. The packet kinds matter because the skip flags and the encoding depend on them.
TEST_F(PropertyLayoutTest, writesWhatTheListWritesInEveryKindOfPacket) {
    LayoutProbe fresh;
    LayoutProbe filled;
    filled.fill(&other);
    for (int flags : PACKET_KINDS) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(writtenByLayout(fresh, flags), writtenByList(fresh, flags));
        EXPECT_EQ(writtenByLayout(filled, flags), writtenByList(filled, flags));
    }
}

// One source is read twice, through the layout and through the list, and both results are written
// by the list. A difference can therefore come only from the reading.
TEST_F(PropertyLayoutTest, readsWhatTheListReads) {
    LayoutProbe filled;
    filled.fill(&other);
    for (int flags : {Packet::PERSISTENT, Packet::NETWORK}) {
        SCOPED_TRACE(flags);
        const Bytes bytes = writtenByList(filled, flags);
        // Reading skips the write-only values, so what is written back differs from the source there.
        LayoutProbe viaList;
        Packet packet(flags, static_cast<int>(bytes.size()));
        packet.loadReceived(bytes.data(), static_cast<int>(bytes.size()), false);
        viaList.buildPropertyList()->netSerializeProperty(packet);
        EXPECT_EQ(readByLayoutAndWrittenAgain(bytes, flags), writtenByList(viaList, flags));
    }
}

TEST_F(PropertyLayoutTest, readingSetsTheMembersAndRetargetsTheLink) {
    LayoutProbe filled;
    filled.fill(&other);
    const Bytes bytes = writtenByList(filled, Packet::NETWORK);
    LayoutProbe probe;
    Packet packet(Packet::NETWORK, static_cast<int>(bytes.size()));
    packet.loadReceived(bytes.data(), static_cast<int>(bytes.size()), false);
    PropertyLayout::of(probe)->netSerialize(probe, packet);
    EXPECT_TRUE(probe.bOn);
    EXPECT_EQ(probe.counter, -2);
    EXPECT_EQ(probe.label, u"Frost");
    EXPECT_EQ(probe.mood, Mood::GLAD);
    ASSERT_NE(probe.normals, nullptr);
    EXPECT_EQ(probe.normals[1].x, 1.0f);
    EXPECT_EQ(probe.partner, &other);
    EXPECT_EQ(probe.link.target, &other);
    EXPECT_EQ(probe.gem.shine, 0.875f);
    // The write-only values are read by the read-only ones after them.
    EXPECT_EQ(probe.values[3], 0);
    // The source wrote 13 from values[3] and 16 from values[6]; its own values[4] and values[7],
    // 14 and 17, never went out. The reader skips the write-only slots, so the next value in the
    // packet falls to the read-only slot behind each.
    EXPECT_EQ(probe.values[4], 13);
    EXPECT_EQ(probe.values[6], 0);
    EXPECT_EQ(probe.values[7], 16);
}

// Comparing addresses shows that a layout is built once per class and kept, not made anew for each
// object.
TEST_F(PropertyLayoutTest, isSharedByTheObjectsOfAClassAndByNoOtherClass) {
    LayoutProbe first;
    LayoutProbe second;
    OtherLayoutProbe another;
    another.only = 12;
    EXPECT_EQ(PropertyLayout::of(first), PropertyLayout::of(second));
    EXPECT_NE(PropertyLayout::of(first), PropertyLayout::of(another));
    EXPECT_EQ(writtenByLayout(another, Packet::PERSISTENT), writtenByList(another, Packet::PERSISTENT));
}

// The property list of a Renderable depends on bOwnsSkin, so objects of one class can need
// different layouts. An owner's layout has one slot less, the skin. Clearing the flag has to lead
// back to the very layout of the plain object, as the choice is made again at each call.
TEST_F(PropertyLayoutTest, aRenderableThatOwnsItsSkinHasALayoutWithoutIt) {
    Renderable plain;
    Renderable owner;
    owner.bOwnsSkin = true;
    const PropertyLayout* plainLayout = PropertyLayout::of(plain);
    const PropertyLayout* ownerLayout = PropertyLayout::of(owner);
    ASSERT_NE(plainLayout, nullptr);
    ASSERT_NE(ownerLayout, nullptr);
    EXPECT_EQ(plainLayout->getSlots().size(), ownerLayout->getSlots().size() + 1);
    EXPECT_EQ(writtenByLayout(owner, Packet::NETWORK), writtenByList(owner, Packet::NETWORK));
    owner.bOwnsSkin = false;
    EXPECT_EQ(PropertyLayout::of(owner), plainLayout);
}

// The counter is a member of the current role and not of the root, so no fixed offset into the
// object could reach it. That is why of() answers null here, and a caller has to be ready for it.
TEST_F(PropertyLayoutTest, theRootObjectSerialisesTheCounterOfTheCurrentRole) {
    RootObject root;
    EXPECT_EQ(PropertyLayout::of(root), nullptr);
    NetRole first(2, false, u"FVL", 1.11, u"First", 0.05);
    NetRole second(2, false, u"FVL", 1.11, u"Second", 0.05);
    first.nextObjectUID = 41;
    second.nextObjectUID = 300;
    Bytes written[2];
    for (NetRole* current : {&first, &second}) {
        // Each role is current for one pass, so the same root writes 41 first and 300 second. Had
        // it kept the counter of one role, both packets would be equal.
        RoleScope scope(current, nullptr);
        Packet packet(Packet::NETWORK, 64);
        root.netSerialize(packet);
        written[current == &second ? 1 : 0] = bytesOf(packet);
    }
    EXPECT_NE(written[0], written[1]);
}

} // namespace
