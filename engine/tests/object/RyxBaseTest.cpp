/*
 * Exercises the engine's base object: delayed states, picking under the pointer, event delivery,
 * links to objects that die, ticking, destruction and serialisation. Probe writes the events it
 * gets into a journal shared by several objects, so a test can compare the order across a tree.
 * The serialisation tests register objects with a FakeRole, because child lists and references
 * travel as UIDs. Bad data has two outcomes: a checked packet is marked corrupt, an unchecked one
 * raises a fatal error.
 */
#include "object/RyxBase.h"
#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "object/Event.h"
#include "object/ObjectLink.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "object/PropertyUString.h"
#include "object/RyxBasePointer.h"
#include "support/FakeRole.h"
#include "support/FatalErrorCapture.h"
#include "support/PacketBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class Probe : public RyxBase {
  public:
    explicit Probe(std::string name = "", std::vector<std::string>* journal = nullptr)
        : name(std::move(name)), journal(journal) {}

    void onStateChange() override { ++stateChanges; }
    bool isMouseInside() override { return bUnderPointer; }
    // record() always returns true, so the call is logged first and the flag alone decides the
    // result. handlePostEvent() ends in false and so never consumes.
    bool handlePreviewEvent(Event& event) override { return record("preview", event) && bConsumePreview; }
    bool handleEvent(Event& event) override { return record("handle", event) && bConsumeEvent; }
    bool handlePostEvent(Event& event) override { return record("post", event) && false; }

    bool record(const char* phase, const Event& event) {
        if (journal) {
            journal->push_back(name + ":" + phase + ":" + std::to_string(event.type));
        }
        return true;
    }

    std::string name;
    std::vector<std::string>* journal;
    int stateChanges = 0;
    bool bUnderPointer = false;
    bool bConsumePreview = false;
    bool bConsumeEvent = false;
};

TEST(StateBase, DelayedChangeHappensWhenTimerRunsOut) {
    Probe p;
    // 0.5 runs down by 0.2 a tick to 0.3 and 0.1; the third tick passes zero and changes the
    // state. The overshoot of 0.1 is not credited, since timeInState starts at 0.
    p.setStateDelayed(5, 0.5);
    const double expectedLeft[] = {0.3, 0.1};
    for (double left : expectedLeft) {
        p.tick(0, 0.2);
        EXPECT_EQ(p.state, 0);
        EXPECT_NEAR(p.stateLeft, left, 1e-12);
    }
    p.tick(0, 0.2);
    EXPECT_EQ(p.state, 5);
    EXPECT_EQ(p.timeInState, 0);
    EXPECT_EQ(p.stateChanges, 1);
    p.tick(0, 0.2);
    EXPECT_EQ(p.stateChanges, 1);
}

TEST(StateBase, ImmediateChangeAndRepeatedRequests) {
    Probe p;
    // Asking for the state already held does nothing; with a delay, as below, it does not even
    // start the timer. A delay of 0 changes the state within the call, without a tick.
    p.setStateDelayed(0, 0);
    EXPECT_EQ(p.stateChanges, 0);
    p.setStateDelayed(5, 0);
    EXPECT_EQ(p.state, 5);
    EXPECT_EQ(p.stateChanges, 1);
    p.setStateDelayed(5, 1.0);
    EXPECT_EQ(p.stateLeft, 0);
    EXPECT_EQ(p.stateChanges, 1);
}

TEST(RyxBase, PickCountsFrontMostFirst) {
    Probe parent;
    auto* back = static_cast<Probe*>(parent.addChild(new Probe));
    auto* front = static_cast<Probe*>(parent.addChild(new Probe));
    // Chooses which hit to return, counted from the child added last. It is set again before the
    // later picks, so none depends on what a previous call left in it.
    int n = 0;
    EXPECT_EQ(parent.pick(n), nullptr);
    back->bUnderPointer = front->bUnderPointer = true;
    n = 0;
    EXPECT_EQ(parent.pick(n), front);
    n = 1;
    EXPECT_EQ(parent.pick(n), back);
    // A disabled child is not counted, so back becomes number 0.
    front->bDisabled = true;
    n = 0;
    EXPECT_EQ(parent.pick(n), back);
}

TEST(RyxBase, PreviewConsumedByGrandparentNeverReachesObject) {
    std::vector<std::string> journal;
    Probe grandparent("g", &journal);
    auto* parent = static_cast<Probe*>(grandparent.addChild(new Probe("p", &journal)));
    auto* object = static_cast<Probe*>(parent->addChild(new Probe("o", &journal)));
    Event event;
    event.type = Event::TAP;

    // Previews run from the outermost ancestor down to the parent, the object handles the event,
    // and post events climb back up. Nobody consumes here, so all five steps happen; TAP has type
    // 4.
    object->deliverEvent(event);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"g:preview:4", "p:preview:4", "o:handle:4", "p:post:4", "g:post:4"}));
    journal.clear();
    // Consuming the preview ends the delivery: neither the object nor a post handler is called.
    grandparent.bConsumePreview = true;
    object->deliverEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:preview:4"}));
    journal.clear();
    grandparent.bConsumePreview = false;
    // One disabled ancestor blocks the event even before the grandparent's preview.
    parent->bDisabled = true;
    object->deliverEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{}));
}

TEST(ObjectLink, DyingTargetCutsLinksAndTellsHoldersInOrder) {
    std::vector<std::string> journal;
    Probe first("first", &journal);
    Probe second("second", &journal);
    ObjectLink firstLink(&first);
    ObjectLink secondLink(&second);
    auto* target = new Probe;
    // second is linked before first although it was created later; holders are told in the order
    // of linking. notifyLinks() sends type 1, while destruction sends type 0 and nulls the links.
    secondLink.link(target);
    firstLink.link(target);
    target->notifyLinks();
    EXPECT_EQ(journal, (std::vector<std::string>{"second:handle:1", "first:handle:1"}));
    journal.clear();

    target->destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"second:handle:0", "first:handle:0"}));
    EXPECT_EQ(firstLink.target, nullptr);
    EXPECT_EQ(secondLink.target, nullptr);
}

TEST(ObjectLink, RetargetingSendsNothing) {
    std::vector<std::string> journal;
    Probe holder("holder", &journal);
    Probe a;
    Probe b;
    ObjectLink link(&holder);
    link.link(&a);
    link.link(&b);
    EXPECT_EQ(a.linkList.firstChild, nullptr);
    EXPECT_EQ(b.linkList.firstChild, &link);
    EXPECT_TRUE(journal.empty());
    // Going from a target to null sends type 0. Changing from one target to another, or from null
    // to null, is silent.
    link.link(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"holder:handle:0"}));
    journal.clear();
    link.link(nullptr);
    EXPECT_TRUE(journal.empty());
}

TEST(RyxBase, TickDestroysPendingChildrenAndTicksTheRest) {
    Probe parent;
    auto* kept = static_cast<Probe*>(parent.addChild(new Probe));
    auto* doomed = static_cast<Probe*>(parent.addChild(new Probe));
    // The parent's tick destroys flagged children, so doomed must not be used afterwards.
    doomed->bPendingDelete = true;
    parent.tick(0, 0.25);
    EXPECT_EQ(parent.countChildren(), 1);
    EXPECT_EQ(parent.firstChild, kept);
    EXPECT_EQ(kept->timeInState, 0.25);
}

} // namespace

namespace {

// A replicated object with two values of its own.
class TreeNode : public RyxBase {
  public:
    void addPropertiesTo(PropertyContainer* list) override {
        // The base properties come first. List order is byte order in the packet, so changing it
        // changes the format.
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyInt(u"value", 0, &value));
        list->addChild(new PropertyUString(u"label", 0, &label));
    }
    int32_t value = 0;
    std::u16string label;
};

std::unique_ptr<Packet> readable(const Bytes& bytes, int flags, bool bChecked) {
    auto packet = std::make_unique<Packet>(flags, static_cast<int>(bytes.size()));
    packet->loadReceived(bytes.data(), static_cast<int>(bytes.size()), bChecked);
    return packet;
}

// A level-file style packet: the state of a parent with two registered children.
TEST(RyxBaseSerialisation, TreeRoundTripsThroughAPersistentPacket) {
    TreeNode parent;
    auto* first = static_cast<TreeNode*>(parent.addChild(new TreeNode));
    auto* second = static_cast<TreeNode*>(parent.addChild(new TreeNode));
    parent.value = -5;
    parent.label = u"top";
    parent.state = 2;
    first->value = 300;
    Packet packet(Packet::NETWORK | Packet::PERSISTENT, 64);
    {
        // The writer role ends with this block, before the reader role is created, so the same
        // UIDs can be bound to the copies.
        FakeRole writer;
        writer.registerObject(&parent, 1);
        writer.registerObject(first, 2);
        writer.registerObject(second, 3);
        parent.netSerialize(packet);
        first->netSerialize(packet);
        writer.unregisterAll();
    }
    // The label's characters are xored with this. The first byte of an integer holds six value
    // bits, a sign bit (0x40) and a continuation bit (0x80): -5 is 0x45, and 300 = 4 * 64 + 44 is
    // 0xac 0x04. second is named by its UID, but its own state is not written.
    const uint8_t s = 0x5c;
    // state, timeInState, value, label, marker, flag byte (bit 0: children follow), UIDs 2 and 3, the end;
    // then the first child's state, whose child bit (none) takes bit 1 of the same flag byte.
    EXPECT_EQ(bytesOf(packet),
              (Bytes{0x02, 0x00, 0x00, 0x45, 0x03, 't' ^ s, 'o' ^ s, 'p' ^ s, 0xfb, 0xfc, 0xfd, 0xfe, 0x01,
                     0x02, 0x03, 0x00, 0x00, 0x00, 0x00,    0xac,    0x04,    0x00, 0xfb, 0xfc, 0xfd, 0xfe}));

    TreeNode copy;
    auto* copyFirst = new TreeNode;
    auto* copySecond = new TreeNode;
    FakeRole reader;
    reader.registerObject(&copy, 1);
    reader.registerObject(copyFirst, 2);
    reader.registerObject(copySecond, 3);
    // Reading copy looks up UIDs 2 and 3 in the reader role and attaches copyFirst and copySecond
    // in that order.
    packet.rewindToRead();
    copy.netSerialize(packet);
    copyFirst->netSerialize(packet);
    EXPECT_TRUE(packet.isAtEnd());
    EXPECT_EQ(copy.value, -5);
    EXPECT_EQ(copy.label, u"top");
    EXPECT_EQ(copy.state, 2);
    EXPECT_EQ(copyFirst->value, 300);
    EXPECT_EQ(copy.firstChild, copyFirst);
    EXPECT_EQ(copy.lastChild, copySecond);
    // Deleting an object registered under the current role is fatal, so the UIDs are given up
    // before the objects die.
    reader.unregisterAll();
}

TEST(RyxBaseSerialisation, NetworkChildListsLeaveOutUnregisteredAndTransientChildren) {
    RyxBase parent;
    RyxBase* registered = parent.addChild(new RyxBase);
    RyxBase* loose = parent.addChild(new RyxBase);
    RyxBase* transient = parent.addChild(new RyxBase);
    transient->bTransient = true;
    FakeRole role;
    role.registerObject(registered, 4);
    role.registerObject(transient, 5);
    Packet network(Packet::NETWORK, 16);
    parent.netSerialize(network);
    // Three zero bytes of state and time, the flag for children, UID 4 and the closing 0. loose
    // has no UID and transient is flagged, so both are left out without an error.
    EXPECT_EQ(bytesOf(network), (Bytes{0x00, 0x00, 0x00, 0x01, 0x04, 0x00}));

    Packet compact(Packet::PERSISTENT, 16);
    parent.netSerializeCompact(compact);
    // The compact persistent form has no state, and it keeps the transient child 5 while still
    // dropping loose.
    EXPECT_EQ(bytesOf(compact), (Bytes{0x01, 0x04, 0x05, 0x00}));

    Packet persistent(Packet::PERSISTENT, 32);
    // The full persistent form does not drop loose quietly: a child without a UID is fatal.
    EXPECT_NE(fatalTextOf([&] { parent.netSerialize(persistent); }).find(u"objectUID >= 0"),
              std::u16string::npos);
    role.unregisterAll();
    (void)loose;
}

TEST(RyxBaseSerialisation, AlteredMarkerIsFatalInALevelAndCorruptFromAPeer) {
    // The marker is stored low byte first, so fb fc fd fe would match; the last byte here is ff.
    const Bytes altered{0x00, 0x00, 0x00, 0xfb, 0xfc, 0xfd, 0xff, 0x00};
    RyxBase object;
    auto trusted = readable(altered, Packet::NETWORK | Packet::PERSISTENT, false);
    const std::u16string text = fatalTextOf([&] { object.netSerialize(*trusted); });
    EXPECT_NE(text.find(u"Statement: marker == 0xfefdfcfb"), std::u16string::npos);
    EXPECT_NE(text.find(u"Function: RyxBase::netSerialize()"), std::u16string::npos);
    auto checked = readable(altered, Packet::NETWORK | Packet::PERSISTENT, true);
    object.netSerialize(*checked);
    EXPECT_TRUE(checked->isCorrupt());
}

TEST(RyxBaseSerialisation, ChildListsThatCycleOrStealAreRefused) {
    RyxBase root;
    RyxBase* child = root.addChild(new RyxBase);
    RyxBase* grandchild = child->addChild(new RyxBase);
    RyxBase freeObject;
    FakeRole role;
    role.registerObject(&root, 1);
    role.registerObject(child, 2);
    role.registerObject(grandchild, 3);
    role.registerObject(&freeObject, 4);
    const struct {
        const char* what;
        RyxBase* reader;
        Bytes childList;
    } cases[] = {
        {"itself", &freeObject, {0x01, 0x04, 0x00}},
        {"an ancestor", grandchild, {0x01, 0x01, 0x00}},
        {"an object with a parent", &freeObject, {0x01, 0x03, 0x00}},
        {"the same object twice", &freeObject, {0x01, 0x01, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        // State and time, all zero, precede the child list, which is 1 for present, the UIDs, and
        // 0 as the end.
        Bytes bytes{0x00, 0x00, 0x00};
        bytes.insert(bytes.end(), c.childList.begin(), c.childList.end());
        auto checked = readable(bytes, Packet::NETWORK, true);
        c.reader->netSerialize(*checked);
        EXPECT_TRUE(checked->isCorrupt()) << c.what;
        auto trusted = readable(bytes, Packet::NETWORK, false);
        EXPECT_NE(fatalTextOf([&] { c.reader->netSerialize(*trusted); }), u"<no fatal error>") << c.what;
        // The list that names root twice is valid at its first entry, so root can end up under
        // freeObject; it is detached to restore the tree.
        if (root.parent) {
            freeObject.removeChild(&root);
        }
    }
    EXPECT_EQ(grandchild->firstChild, nullptr);
    EXPECT_EQ(child->parent, &root);
    role.unregisterAll();
}

TEST(RyxBaseSerialisation, OnlyReplicatedObjectsTakeChildrenFromAPeer) {
    RyxBase embedded;
    RyxBase freeObject;
    FakeRole role;
    role.registerObject(&freeObject, 4);
    const Bytes bytes{0x00, 0x00, 0x00, 0x01, 0x04, 0x00};
    auto checked = readable(bytes, Packet::NETWORK, true);
    // embedded has no UID, so a checked packet may not give it children; the same bytes are
    // accepted unchecked.
    embedded.netSerialize(*checked);
    EXPECT_TRUE(checked->isCorrupt());
    EXPECT_EQ(freeObject.parent, nullptr);
    auto trusted = readable(bytes, Packet::NETWORK, false);
    embedded.netSerialize(*trusted);
    EXPECT_EQ(freeObject.parent, &embedded);
    embedded.removeChild(&freeObject);
    role.unregisterAll();
}

TEST(RyxBaseSerialisation, PointerHolderCarriesItsReferenceInTheCompactForm) {
    RyxBase target;
    RyxBasePointer holder;
    holder.pObject = &target;
    FakeRole role;
    role.registerObject(&target, 6);
    Packet packet(Packet::NETWORK, 8);
    holder.netSerializeCompact(packet);
    // 0 says there are no children, and 6 is the UID of target. The description below joins
    // property name, class name and UID.
    EXPECT_EQ(bytesOf(packet), (Bytes{0x00, 0x06}));
    std::unique_ptr<PropertyContainer> list = holder.buildPropertyList();
    EXPECT_EQ(static_cast<Property*>(list->lastChild)->describe(), u"pObject:RyxBase6");
    role.unregisterAll();
}

TEST(RyxBaseSerialisation, DestroyGoesThroughTheRoleForRegisteredObjects) {
    FakeRole role;
    auto* registered = new RyxBase;
    role.registerObject(registered, 8);
    // The role forgets UID 8 when its object is destroyed; an object without a UID can be
    // destroyed through the same call.
    registered->destroy();
    EXPECT_EQ(role.lookupObject(8), nullptr);
    (new RyxBase)->destroy();
}

// The statement runs in a child process, which has to exit with 255 and print the message. The
// pattern is a regular expression, hence the escaped brackets and dot.
TEST(RyxBaseSerialisationDeathTest, DeletingARegisteredObjectWhileARoleIsCurrentIsFatal) {
    EXPECT_EXIT(
        {
            FakeRole role;
            auto* object = new RyxBase;
            role.registerObject(object, 11);
            delete object;
        },
        ::testing::ExitedWithCode(255),
        "Deletion of registered object 11 is not allowed \\(use NETDELETE instead\\)\\.");
}

} // namespace
