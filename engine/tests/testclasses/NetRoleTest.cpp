/*
 * Feeds replication records to roles held in one process and checks which objects, calls and log
 * lines come out. MessageWriter puts records into a packet by hand, and the fixture's receive
 * turns that packet into a readable one, makes the receiving role current and returns the text of
 * a fatal error if one was raised. A bad record in a network message costs the rest of that
 * message and a log line, while the same fault in a level packet is fatal. The other tests cover
 * UID assignment, the order of the initial state, deletion through the root, the network tick and
 * which role is current.
 */
#include "net/NetRole.h"
#include "ReplicationTestSupport.h"
#include "net/RoleScope.h"
#include "net/SpawnGuard.h"
#include "object/Property.h"
#include "object/RpcClass.h"
#include "object/RpcNetDelete.h"
#include "object/RpcSeedRandom.h"
#include "object/RpcSetState.h"
#include "object/RuntimeClassManager.h"
#include "support/FatalErrorCapture.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Searches in UTF-8 so that the expected part can be a plain literal. A part is enough, because
// the tests name just the failed condition or message inside the fatal text.
bool contains(const std::u16string& text, const char* part) {
    return wideToUtf8(text).find(part) != std::string::npos;
}

// Replication records written by hand, as a peer would send them.
class MessageWriter {
  public:
    // Network flags are the default; the level tests pass LEVEL_FLAGS, which changes both how
    // classes are named and how faults are treated.
    explicit MessageWriter(int flags = Packet::NETWORK) : packet(flags, 4096) {}

    // The command takes COMMAND_BITS bits and not a whole byte, so what follows it has to be read
    // back at the same width. doBits works on a variable in either direction, hence the local
    // copy.
    void command(PacketCommand value) {
        uint8_t bits = static_cast<uint8_t>(value);
        packet.doBits(bits, NetRole::COMMAND_BITS);
    }
    // The record names its UID itself, unlike SPAWNOBJ, where the receiver takes the UID from its
    // own counter. The class has to come before the UID, as the receiver reads them in that order.
    void spawnNamed(RuntimeClass* objectClass, int32_t uid) {
        command(PacketCommand::SPAWNNAMED);
        packet.doClassID(objectClass);
        packet.doUInt(uid);
    }
    // The receiver finds its own object by the UID and then reads the state into it, so the object
    // written here can be the receiver's or one with the same UID elsewhere.
    void copy(RyxBase* object) {
        command(PacketCommand::COPYOBJ);
        int32_t uid = object->objectUID;
        packet.doUInt(uid);
        object->netSerialize(packet);
    }
    // The class ID goes first, because the receiver needs it to make the right kind of call before
    // that call can read its arguments.
    void call(RPC& rpc) {
        command(PacketCommand::RPC);
        RuntimeClass* callClass = rpc.getClass();
        packet.doClassID(callClass);
        rpc.netSerialize(packet);
    }

    Packet packet;
};

// A client role with a root (UID 1) and one item (UID 10) below it.
class PeerMessageTest : public ReplicationTest {
  protected:
    // UIDs 1 and 10 are the taken ones that the rejection cases collide with. Registering a
    // TestRoot under UID 1 also sets role.root, so it has to happen before the item is added below
    // it.
    PeerMessageTest() : role(2, false, u"FVL", 1.11, u"Peer", 0.05) {
        role.registerObject(new TestRoot, 1);
        item = new TestItem;
        role.registerObject(item, 10);
        role.root->addChild(item);
    }

    // Processes the message as bytes from a peer; the text of a fatal error, if one was raised.
    std::u16string receive(NetRole& receiver, const MessageWriter& message, bool bChecked = true) {
        // The receiver has to be current while it processes, since objects and calls look up their
        // role through ReplicationRole::current(). The message is left unchanged, so one message
        // can be received by several roles in turn.
        RoleScope scope(&receiver, nullptr);
        const std::unique_ptr<Packet> packet = readable(message.packet, bChecked);
        return fatalTextOf([&] { receiver.processPacket(*packet); });
    }

    NetRole role;
    TestItem* item;
};

// A UID of zero or below asks for one from the counter: with the counter at 20, the requests 0 and
// -3 give 20 and 21. The explicit 5 leaves the counter at 22. Unregistering sets the UID back to
// -1, and lookupObject then answers null where findObject would be fatal.
TEST_F(ReplicationTest, RegisteringUsesTheCounterUnlessAUidIsGiven) {
    NetRole role(2, false, u"FVL", 1.11, u"Peer", 0.05);
    role.nextObjectUID = 20;
    RyxBase* a = new TestItem;
    RyxBase* b = new TestItem;
    RyxBase* c = new TestItem;
    role.registerObject(a, 0);
    role.registerObject(b, -3);
    role.registerObject(c, 5);
    EXPECT_EQ(a->objectUID, 20);
    EXPECT_EQ(b->objectUID, 21);
    EXPECT_EQ(c->objectUID, 5);
    EXPECT_EQ(role.nextObjectUID, 22);
    EXPECT_EQ(role.findObject(5), c);
    role.unregisterObject(c);
    EXPECT_EQ(c->objectUID, -1);
    EXPECT_EQ(role.lookupObject(5), nullptr);
    delete c;
}

// The first UID differs from role to role, so the range is checked on fifty of them. Its lower end
// is 2 because UID 1 belongs to the root.
TEST_F(ReplicationTest, FirstUidOfARoleLiesIn2To257) {
    for (int i = 0; i < 50; ++i) {
        NetRole role(2, false, u"FVL", 1.11, u"Peer", 0.05);
        EXPECT_GE(role.nextObjectUID, 2);
        EXPECT_LE(role.nextObjectUID, 257);
    }
}

// Each lambda breaks one rule: one root per role, one UID per object, one object per UID, and
// findObject only for UIDs that exist. The expected texts are parts of the failed conditions, so
// rewording a condition in the role breaks this test.
TEST_F(ReplicationTest, BrokenRegistrationsAreFatal) {
    NetRole role(2, false, u"FVL", 1.11, u"Peer", 0.05);
    role.registerObject(new TestRoot, 1);
    TestRoot secondRoot;
    EXPECT_TRUE(contains(fatalTextOf([&] { role.registerObject(&secondRoot, 1); }), "root == NULL"));
    RyxBase* item = new TestItem;
    role.registerObject(item, 7);
    EXPECT_TRUE(contains(fatalTextOf([&] { role.registerObject(item, 8); }), "!o->isValidUID()"));
    TestItem twin;
    EXPECT_TRUE(contains(fatalTextOf([&] { role.registerObject(&twin, 7); }), "bUIDWasFree"));
    EXPECT_TRUE(contains(fatalTextOf([&] { role.findObject(99); }), "Could not find object ID 99"));
}

// State may refer to objects that come later, so all spawns have to precede the first copy. Three
// objects give the commands 1, 1, 1, 2, 2, 2. The children are registered and added as 7, then 3,
// yet arrive as 1, 3, 7: the order is by UID and not by place in the tree.
TEST_F(ReplicationTest, InitialStateSpawnsEveryObjectBeforeCopyingAny) {
    std::vector<int32_t> registered;
    struct RecordingRole : NetRole {
        explicit RecordingRole(std::vector<int32_t>& registered)
            : NetRole(2, false, u"FVL", 1.11, u"Peer", 0.05), registered(registered) {}
        // The base call comes first, because objectUID holds the final UID only after it; the uid
        // argument may be a request for one from the counter.
        void registerObject(RyxBase* object, int32_t uid) override {
            NetRole::registerObject(object, uid);
            registered.push_back(object->objectUID);
        }
        // Noted before the command runs, so a command that fails would still show in the list.
        void processCommand(Packet& packet, int command) override {
            commands.push_back(command);
            NetRole::processCommand(packet, command);
        }
        std::vector<int32_t>& registered;
        std::vector<int> commands;
    };
    auto server = makeServer();
    server->registerObject(new TestRoot, 1);
    for (int32_t uid : {7, 3}) {
        RyxBase* child = new TestItem;
        server->registerObject(child, uid);
        server->root->addChild(child);
    }
    Packet level(LEVEL_FLAGS, -1);
    server->sendInitialState(&level);
    // The packet that was written becomes the input, with no copy in between.
    level.rewindToRead();

    RecordingRole receiver(registered);
    RoleScope scope(&receiver, nullptr);
    receiver.processPacket(level);
    EXPECT_EQ(receiver.commands, (std::vector<int>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(registered, (std::vector<int32_t>{1, 3, 7}));
    EXPECT_EQ(postReplicateLog, (std::vector<int32_t>{1, 3, 7}));
    // The spawns alone make loose objects; the children hang below the root once the copied state
    // has been read.
    EXPECT_EQ(receiver.root->countChildren(), 2);
}

// The writer function gets the receiving role and its item as well as the message, so that a case
// can first bring the role into the state that makes its record wrong.
struct RejectionCase {
    const char* name;
    std::function<void(MessageWriter&, NetRole&, TestItem*)> write;
};

// Finds a class by its registered name, or null if there is none. The table below calls it inside
// its lambdas, so the search runs with the test and not during static initialisation, when records
// of other source files may not exist yet.
RuntimeClass* classOf(const char16_t* name) {
    for (RuntimeClass* record : RuntimeClassManager::getInstance().classArray) {
        if (record->name == name) {
            return record;
        }
    }
    return nullptr;
}

// Each case writes one faulty record and leaves the role usable for the next, since all of them
// run on the same role. A case that registers a helper object on the stack has to unregister it
// before it returns.
const RejectionCase kRejectionCases[] = {
    {"unknown class index",
     [](MessageWriter& m, NetRole&, TestItem*) {
         m.command(PacketCommand::SPAWNOBJ);
         // Points past the end of the class array: with 50 classes it writes 53, while the last
         // valid index is 49.
         int32_t index = static_cast<int32_t>(RuntimeClassManager::getInstance().classArray.size()) + 3;
         m.packet.doUInt(index);
     }},
    {"class without a factory",
     [](MessageWriter& m, NetRole&, TestItem*) { m.spawnNamed(classOf(u"Property"), 60); }},
    {"class that is no engine object",
     [](MessageWriter& m, NetRole&, TestItem*) { m.spawnNamed(classOf(u"BasicLink"), 60); }},
    {"remote-call class as an object",
     [](MessageWriter& m, NetRole&, TestItem*) { m.spawnNamed(&RpcSetState::classRecord, 60); }},
    {"already registered UID",
     [](MessageWriter& m, NetRole&, TestItem*) { m.spawnNamed(&TestItem::classRecord, 10); }},
    {"second UID 1", [](MessageWriter& m, NetRole&, TestItem*) { m.spawnNamed(&TestRoot::classRecord, 1); }},
    {"counter that names a taken UID",
     [](MessageWriter& m, NetRole& role, TestItem*) {
         // SPAWNOBJ carries no UID, so the receiver would give the new object number 10, which the
         // fixture's item already has.
         role.nextObjectUID = 10;
         m.command(PacketCommand::SPAWNOBJ);
         RuntimeClass* itemClass = &TestItem::classRecord;
         m.packet.doClassID(itemClass);
     }},
    {"copy of an unknown UID",
     [](MessageWriter& m, NetRole&, TestItem*) {
         m.command(PacketCommand::COPYOBJ);
         int32_t uid = 999;
         m.packet.doUInt(uid);
     }},
    {"reference to an unknown UID",
     [](MessageWriter& m, NetRole& role, TestItem* item) {
         // The object is registered only while the record is written, so that the reference goes
         // out as UID 999. By the time the role reads the record, that UID is unknown to it.
         TestItem gone;
         role.registerObject(&gone, 999);
         item->partner = &gone;
         m.copy(item);
         // Without this the item would keep a pointer to an object that dies with this lambda.
         item->partner = nullptr;
         role.unregisterObject(&gone);
     }},
    {"over-long string",
     [](MessageWriter& m, NetRole& role, TestItem*) {
         // The label stays registered after the case, which is why the test counts the registered
         // objects only after write has run.
         auto* label = new TestLabel;
         role.registerObject(label, 20);
         m.command(PacketCommand::COPYOBJ);
         int32_t uid = 20;
         // State and time in state come before the string in the copied data, so they have to be
         // written first for the length to be read as a length.
         int32_t state = 0;
         float timeInState = 0;
         int32_t length = Packet::BUFFERSIZE;
         m.packet.doUInt(uid);
         m.packet.doInt(state);
         m.packet.doFloat16(timeInState);
         m.packet.doUInt(length);
         // All the characters follow the length, so the string is refused for its size and not
         // because the bytes run out.
         const std::string text(static_cast<size_t>(length), 'x');
         m.packet.writeBytes(text.data(), length);
     }},
    {"call of a class that is no call",
     [](MessageWriter& m, NetRole&, TestItem*) {
         m.command(PacketCommand::RPC);
         RuntimeClass* itemClass = &TestItem::classRecord;
         m.packet.doClassID(itemClass);
     }},
    {"call on an unknown target",
     [](MessageWriter& m, NetRole& role, TestItem*) {
         // As with the unknown reference, the target has UID 999 only while the call is written.
         TestItem gone;
         role.registerObject(&gone, 999);
         RpcSetState call(&gone, 3);
         m.call(call);
         role.unregisterObject(&gone);
     }},
    {"deletion of the root",
     [](MessageWriter& m, NetRole& role, TestItem*) {
         // Both the target and the object to delete are the root. The test checks afterwards that
         // role.root is still there.
         RpcNetDelete call(role.root, role.root);
         m.call(call);
     }},
    {"record cut short",
     [](MessageWriter& m, NetRole&, TestItem*) {
         // The record ends where its UID should stand, so the message has to end here too.
         m.command(PacketCommand::SPAWNNAMED);
         RuntimeClass* itemClass = &TestItem::classRecord;
         m.packet.doClassID(itemClass);
     }},
};

TEST_F(PeerMessageTest, RejectedRecordsDropTheRestOfTheMessage) {
    for (const RejectionCase& rejection : kRejectionCases) {
        MessageWriter message;
        rejection.write(message, role, item);
        // The spawn of UID 50 is valid and would succeed if the receiver went on after the fault.
        // The cut record gets none, because the bytes of a following record would be read as its
        // missing UID.
        if (std::string(rejection.name) != "record cut short") {
            message.spawnNamed(&TestItem::classRecord, 50);
        }
        const size_t registered = role.objectMap.size();
        EXPECT_EQ(receive(role, message), u"<no fatal error>") << rejection.name;
        EXPECT_EQ(role.lookupObject(50), nullptr) << rejection.name;
        EXPECT_EQ(role.objectMap.size(), registered) << rejection.name;
        EXPECT_NE(role.root, nullptr) << rejection.name;
    }
    const std::string log = logText();
    size_t drops = 0;
    // Counts the log lines, one per case, so a record that is skipped silently or reported twice
    // fails here. The search resumes one character after each hit.
    for (size_t at = log.find("Dropped the rest of a message"); at != std::string::npos;
         at = log.find("Dropped the rest of a message", at + 1)) {
        ++drops;
    }
    EXPECT_EQ(drops, std::size(kRejectionCases));
}

// Nothing is rolled back: UID 30 is spawned and stays, and only then does the second record fail
// on the taken UID 10.
TEST_F(PeerMessageTest, ValidRecordsBeforeTheFaultStand) {
    MessageWriter message;
    message.spawnNamed(&TestItem::classRecord, 30);
    message.spawnNamed(&TestItem::classRecord, 10);
    EXPECT_EQ(receive(role, message), u"<no fatal error>");
    EXPECT_NE(role.lookupObject(30), nullptr);
}

// The same bytes go to both roles, and UID 1 names the root in each. The server refuses the call
// and its root stays in state 0; the client role runs it and its root goes to state 6.
TEST_F(PeerMessageTest, AServerRunsOnlyCallsThatClientsMayMake) {
    auto server = makeServer();
    server->registerObject(new TestRoot, 1);
    RpcSetState call(server->root, 6);
    MessageWriter message;
    message.call(call);
    EXPECT_EQ(receive(*server, message), u"<no fatal error>");
    EXPECT_EQ(server->root->state, 0);
    EXPECT_EQ(receive(role, message), u"<no fatal error>");
    EXPECT_EQ(role.root->state, 6);
}

// A level packet is read unchecked, so the role's own conditions catch the fault and raise a fatal
// error instead of dropping the rest.
TEST_F(PeerMessageTest, TheSameFaultsInALevelAreFatal) {
    const struct {
        const char* expected;
        std::function<void(MessageWriter&)> write;
    } cases[] = {
        {"*_class != NULL",
         [](MessageWriter& m) {
             m.command(PacketCommand::SPAWNOBJ);
             // Level packets name a class by a 32-bit ID, not by the index used in network
             // messages, so the unknown class is written as a DWORD.
             uint32_t unknownId = 0xdeadbeef;
             m.packet.doDWORD(unknownId);
         }},
        {"bCreatable", [](MessageWriter& m) { m.spawnNamed(classOf(u"Property"), 60); }},
        {"root == NULL", [](MessageWriter& m) { m.spawnNamed(&TestRoot::classRecord, 1); }},
        {"bUIDWasFree", [](MessageWriter& m) { m.spawnNamed(&TestItem::classRecord, 10); }},
        {"Could not find object ID 999",
         [](MessageWriter& m) {
             m.command(PacketCommand::COPYOBJ);
             int32_t uid = 999;
             m.packet.doUInt(uid);
         }},
    };
    for (const auto& level : cases) {
        MessageWriter message(LEVEL_FLAGS);
        level.write(message);
        EXPECT_TRUE(contains(receive(role, message, false), level.expected)) << level.expected;
    }
}

TEST_F(PeerMessageTest, DeletionAndSeedingArriveThroughTheRoot) {
    auto server = makeServer();
    server->registerObject(new TestRoot, 1);
    auto* doomed = new TestItem;
    server->registerObject(doomed, 10);
    server->root->addChild(doomed);
    // Registering the objects has already written spawn records; they are dropped so that the
    // deletion is all the packet holds.
    server->outPacket.reset();
    {
        // destroy() has to run with the server current, as it is the server that writes the
        // RpcNetDelete for it. The object is gone afterwards, so doomed must not be used again.
        RoleScope scope(server.get(), nullptr);
        doomed->destroy();
    }
    EXPECT_EQ(server->lookupObject(10), nullptr);
    EXPECT_EQ(server->root->countChildren(), 0);
    EXPECT_EQ(server->rpcCountNow[static_cast<size_t>(RpcNetDelete::classRecord.index)], 1);

    MessageWriter message;
    // The server's UID 10 and the client's UID 10 are different objects; the deletion crosses over
    // by the number alone.
    message.packet.writeBytes(server->outPacket.data(), server->outPacket.getLength());
    RpcSeedRandom seed(role.root, 5489);
    MessageWriter seedMessage;
    seedMessage.call(seed);
    EXPECT_EQ(receive(role, message), u"<no fatal error>");
    EXPECT_EQ(receive(role, seedMessage), u"<no fatal error>");
    EXPECT_EQ(role.lookupObject(10), nullptr);
    EXPECT_EQ(role.root->countChildren(), 0);
    // Seeding with 5489 gives words[1] = (1812433253 * (5489 ^ (5489 >> 30)) + 1) mod 2^32 =
    // 1301868182. An index of STATE_WORDS means that no number has been drawn since.
    EXPECT_EQ(role.random.index, MersenneTwister::STATE_WORDS);
    EXPECT_EQ(role.random.words[1], 1301868182u);
}

// While a call runs on the clients too, they make its objects themselves, so registering one
// writes nothing. The guard clears the flag for its scope, which makes the server announce the
// object, and its destructor puts the flag back.
TEST_F(ReplicationTest, SpawnGuardAnnouncesObjectsMadeInsideAClientRunningCall) {
    auto server = makeServer();
    server->bRPCRunsOnClient = true;
    server->registerObject(new TestItem, 0);
    EXPECT_EQ(server->outPacket.getLength(), 0);
    {
        SpawnGuard guard;
        EXPECT_FALSE(server->bRPCRunsOnClient);
        server->registerObject(new TestItem, 0);
    }
    EXPECT_GT(server->outPacket.getLength(), 0);
    EXPECT_TRUE(server->bRPCRunsOnClient);
}

// With a period of 0.05 and frames of 0.03, the clock reads 0.03, 0.06, 0.09 and 0.12 against due
// times 0, 0.05, 0.10 and 0.10. The third frame is therefore no network tick, and the next one is
// due at 0.15.
TEST_F(ReplicationTest, TheNetworkTickFollowsTheRoleClock) {
    auto server = makeServer();
    server->registerObject(new TestRoot, 1);
    std::vector<bool> ticks;
    for (int frame = 0; frame < 4; ++frame) {
        endFrame(0.03);
        server->registerObject(new TestItem, 0);
        server->tick(0, 0);
        ticks.push_back(server->bNetworkTick);
        // The new item's spawn record goes out on a network tick and leaves the packet empty; on
        // other frames it waits in the packet.
        EXPECT_EQ(server->outPacket.getLength() == 0, server->bNetworkTick);
    }
    EXPECT_EQ(ticks, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(server->networkTickCount, 3);
    EXPECT_NEAR(server->roleTime, 0.12, 1e-9);
    EXPECT_NEAR(server->root->timeInState, 0.12, 1e-9);
    EXPECT_NEAR(server->nextNetworkTick, 0.15, 1e-9);

    // After a long frame there is one tick and not a burst of the missed ones: the next due time
    // is counted from the present clock, 7.62 + 0.05, and not from 0.15.
    endFrame(7.5);
    server->tick(0, 0);
    EXPECT_TRUE(server->bNetworkTick);
    EXPECT_EQ(server->networkTickCount, 4);
    EXPECT_NEAR(server->nextNetworkTick, server->roleTime + 0.05, 1e-9);
}

// Notes which role is current while it ticks and renders.
class RoleProbe : public RyxBase {
  public:
    void tick(double, double) override { roleAtTick = ReplicationRole::current(); }
    void render() override { roleAtRender = ReplicationRole::current(); }
    ReplicationRole* roleAtTick = nullptr;
    ReplicationRole* roleAtRender = nullptr;
};

// Constructing a role makes it current, so other has replaced the server before the tick. The tick
// makes the server current for its children and then leaves none current; it doesn't put other
// back. Rendering does the same, and a role that is destroyed while current clears the pointer
// too.
TEST_F(ReplicationTest, TheRoleIsCurrentOnlyWhileItTicksAndRenders) {
    auto server = makeServer();
    EXPECT_EQ(ReplicationRole::current(), server.get());
    // The probe hangs below the role itself, so the role's own tick and render reach it without a
    // root.
    auto* probe = static_cast<RoleProbe*>(server->addChild(new RoleProbe));
    NetRole other(2, false, u"FVL", 1.11, u"Peer", 0.05);
    endFrame(0.02);
    server->tick(0, 0);
    EXPECT_EQ(probe->roleAtTick, server.get());
    EXPECT_EQ(ReplicationRole::current(), nullptr);
    ReplicationRole::setCurrent(&other);
    server->render();
    EXPECT_EQ(probe->roleAtRender, server.get());
    EXPECT_EQ(ReplicationRole::current(), nullptr);

    {
        NetRole shortLived(2, false, u"FVL", 1.11, u"Peer", 0.05);
        EXPECT_EQ(ReplicationRole::current(), &shortLived);
    }
    EXPECT_EQ(ReplicationRole::current(), nullptr);
}

} // namespace
