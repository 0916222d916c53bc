/*
 * Tests how a server writes its level, loads one and hands it to a new peer. A writer server
 * builds a tree and puts it in a packet with sendInitialState; a second server starts from those
 * bytes, and the two trees are compared as text. The checked start is also given shortened levels
 * and a server that refuses, to see that a failed start leaves no objects behind. Further tests
 * read the pieces queued for a peer and the host id drawn from the seeded generator. Creating a
 * role makes it the current one, so tests with several roles use a RoleScope around work on an
 * earlier one.
 */
#include "ReplicationTestSupport.h"
#include "net/NetConnection.h"
#include "net/NetStats.h"
#include "net/Node.h"
#include "net/RoleScope.h"
#include "support/FatalErrorCapture.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The role must have a root, because describeTree reads through its pointer at once.
std::string describeUnder(NetRole& role) {
    RoleScope scope(&role, nullptr);
    return describeTree(role.root);
}

// A root with nested items of every property kind, references across the tree and a resource.
void buildLevel(TestServer& server, RyxBase& skin) {
    server.start(nullptr);
    // The cast holds because TestServer::createRootObject returns a TestRoot.
    auto* root = static_cast<TestRoot*>(server.root);
    root->title = u"Frozen lake \u00e9\u4e2d";
    root->state = 3;
    std::vector<TestItem*> items;
    for (int i = 0; i < 6; ++i) {
        auto* item = new TestItem;
        server.registerObject(item, 0);
        // Items 0 to 2 hang under the root and items 3 to 5 under items 0 to 2, so item 4 is a
        // child of item 1 and the tree is three levels deep.
        RyxBase* parent = i < 3 ? static_cast<RyxBase*>(root) : items[static_cast<size_t>(i - 3)];
        parent->addChild(item);
        // Counts run from 7 down to -4993, so both signs are written. Labels alternate between
        // empty and filled, and item 4 alone refers to the resource.
        item->count = -1000 * i + 7;
        item->weight = 0.5f * static_cast<float>(i);
        item->precise = 0.1 * i;
        item->label = i % 2 ? u"sleigh" : u"";
        item->bActive = i % 2 == 0;
        item->skin = i == 4 ? &skin : nullptr;
        items.push_back(item);
    }
    // Set after the loop because item 5 must exist first. Item 0 then refers forward to an object
    // registered later than itself, and item 5 refers back to the root.
    items[0]->partner = items[5];
    items[5]->partner = root;
}

TEST_F(ReplicationTest, ALevelLoadsIntoTheTreeItWasWrittenFrom) {
    auto writer = makeServer();
    buildLevel(*writer, snowflake);
    Packet level(LEVEL_FLAGS, -1);
    {
        RoleScope scope(writer.get(), nullptr);
        writer->sendInitialState(&level);
    }
    const std::string original = describeUnder(*writer);

    std::string loaded[2];
    // Each pass uses a fresh server and a fresh copy of the bytes. The second pass shows that
    // loading the same level again gives the same tree.
    for (std::string& tree : loaded) {
        auto reader = makeServer();
        postReplicateLog.clear();
        const auto bytes = readable(level, false);
        reader->start(bytes.get());
        EXPECT_TRUE(bytes->isAtEnd());
        tree = describeUnder(*reader);
        EXPECT_EQ(reader->nextObjectUID, writer->nextObjectUID);
        // One entry for each registered object, here the root and six items: none is skipped or
        // called twice.
        EXPECT_EQ(postReplicateLog.size(), writer->objectMap.size());
        auto* root = static_cast<TestRoot*>(reader->root);
        EXPECT_EQ(root->globalCalls, 1);
        EXPECT_EQ(root->roleAtGlobal, reader.get());
        EXPECT_TRUE(root->bRegistrationsAllowedAtGlobal);
    }
    EXPECT_EQ(loaded[0], original);
    EXPECT_EQ(loaded[1], loaded[0]);
}

TEST_F(ReplicationTest, LevelStartIsCurrentForTheLoadAndRestoresThePreviousRole) {
    auto writer = makeServer();
    writer->start(nullptr);
    Packet level(LEVEL_FLAGS, -1);
    // No RoleScope is needed here, as the writer is the role created last and so still the current
    // one.
    writer->sendInitialState(&level);
    level.rewindToRead();

    auto reader = makeServer();
    // Created after the reader, so this role is current when the load begins. The load must switch
    // to the reader and then back to this one.
    NetRole other(2, false, u"FVL", 1.11, u"Peer", 0.05);
    reader->start(&level);
    EXPECT_EQ(static_cast<TestRoot*>(reader->root)->roleAtGlobal, reader.get());
    EXPECT_EQ(reader->root->parent, reader.get());
    EXPECT_EQ(ReplicationRole::current(), &other);

    Packet empty(LEVEL_FLAGS, 0);
    empty.rewindToRead();
    auto emptyServer = makeServer();
    // With no role set beforehand, the start has to put back null rather than leave its own server
    // current.
    ReplicationRole::setCurrent(nullptr);
    emptyServer->start(&empty);
    EXPECT_TRUE(emptyServer->objectMap.empty());
    EXPECT_EQ(ReplicationRole::current(), nullptr);
}

// A level from outside the program: read checked, post-replicated only when the whole tree stands.
TEST_F(ReplicationTest, ACheckedLevelStartsWholeOrLeavesNothing) {
    auto writer = makeServer();
    buildLevel(*writer, snowflake);
    Packet level(LEVEL_FLAGS, -1);
    {
        RoleScope scope(writer.get(), nullptr);
        writer->sendInitialState(&level);
    }
    const std::string original = describeUnder(*writer);

    auto whole = makeServer();
    postReplicateLog.clear();
    std::u16string failure;
    EXPECT_TRUE(whole->startChecked(*readable(level, false), failure));
    EXPECT_TRUE(failure.empty());
    EXPECT_EQ(describeUnder(*whole), original);
    EXPECT_EQ(postReplicateLog.size(), writer->objectMap.size());
    EXPECT_EQ(static_cast<TestRoot*>(whole->root)->globalCalls, 1);

    const auto full = readable(level, false);
    // The cuts are no bytes at all, a single byte, half the level and all but its last byte.
    for (int cut : {0, 1, full->getLength() / 2, full->getLength() - 1}) {
        auto partial = makeServer();
        Packet bytes(LEVEL_FLAGS, cut);
        bytes.writeBytes(full->data(), cut);
        bytes.rewindToRead();
        postReplicateLog.clear();
        const bool bStarted = partial->startChecked(bytes, failure);
        // Either result is accepted for a cut level. A refused one must give a reason, leave no
        // object registered and none post-replicated, and allow registrations again.
        if (!bStarted) {
            EXPECT_FALSE(failure.empty()) << cut;
            EXPECT_TRUE(partial->objectMap.empty()) << cut;
            EXPECT_TRUE(postReplicateLog.empty()) << cut;
            EXPECT_TRUE(partial->bAllowNewObjectRegistations);
        }
    }

    class RefusingServer : public TestServer {
      public:
        // A text that is not empty refuses the level and becomes the failure reason. The bytes are
        // complete here, so the refusal comes from this check alone, and the empty log afterwards
        // shows that it runs before post-replication.
        std::u16string checkLoadedLevel() override { return u"no hero"; }
    };
    auto refusing = std::make_unique<RefusingServer>();
    postReplicateLog.clear();
    EXPECT_FALSE(refusing->startChecked(*readable(level, false), failure));
    EXPECT_EQ(failure, u"no hero");
    EXPECT_TRUE(refusing->objectMap.empty());
    EXPECT_TRUE(postReplicateLog.empty());
}

// Its spawns are counted in the interval the read ends in, with one clock read for the whole level.
TEST_F(ReplicationTest, ACheckedLevelCountsItsSpawnsWithoutAClockReadForEach) {
    constexpr int ITEMS = 40;
    auto writer = makeServer();
    writer->start(nullptr);
    for (int i = 0; i < ITEMS; ++i) {
        auto* item = new TestItem;
        writer->registerObject(item, 0);
        writer->root->addChild(item);
    }
    Packet level(LEVEL_FLAGS, -1);
    writer->sendInitialState(&level);

    auto reader = makeServer();
    NetStats& before = *reader->connection->getCurrentStats();
    // Copied out as a number, because before refers to the live statistics and changes with them
    // during the load.
    const int32_t spawnsBefore = before.commandCounts[static_cast<int>(PacketCommand::SPAWNOBJ)];
    int clockReads = 0;
    // Returns the same standing counter as the fixture's source but counts the reads. It is
    // installed after the reader has been built, so reads during its construction do not count.
    platform::setCounterSource(
        [&] {
            ++clockReads;
            return counter;
        },
        COUNTER_FREQUENCY);
    std::u16string failure;
    ASSERT_TRUE(reader->startChecked(*readable(level, false), failure));
    EXPECT_LE(clockReads, 2);
    const NetStats& after = *reader->connection->getCurrentStats();
    // The same address means the load stayed in one statistics interval, which makes the two
    // counts comparable.
    EXPECT_EQ(&after, &before);
    // The one on top is the root: 40 items and the root make 41 spawns.
    EXPECT_EQ(after.commandCounts[static_cast<int>(PacketCommand::SPAWNOBJ)], spawnsBefore + ITEMS + 1);
}

TEST_F(ReplicationTest, StartingNeedsAConnection) {
    auto server = makeServer();
    delete server->connection;
    // Cleared after the delete so that the server does not keep a pointer to freed memory, and so
    // that start meets the null it has to reject.
    server->connection = nullptr;
    EXPECT_NE(wideToUtf8(fatalTextOf([&] { server->start(nullptr); })).find("connection != NULL"),
              std::string::npos);
}

// The payloads of the pieces sent to the peer, joined in sequence order.
std::vector<uint8_t> payloadsSentTo(Node& peer) {
    std::vector<uint8_t> joined;
    for (BasicLink* node = peer.outQunacked.firstChild; node; node = node->next) {
        auto piece = readable(*static_cast<Packet*>(node), true);
        uint32_t senderId = 0;
        int32_t sequence = 0;
        int32_t ack = 0;
        int32_t length = 0;
        uint32_t checksum = 0;
        uint8_t bits = 0;
        // The header is read in the order it was sent: sender, sequence, a bit, acknowledgement, a
        // bit, length and checksum. Both bits land in the same variable, so the check below sees
        // the second one.
        piece->doDWORD(senderId);
        piece->doUInt(sequence);
        piece->doBit(bits, 0);
        piece->doUInt(ack);
        piece->doBit(bits, 0);
        EXPECT_EQ(bits & 1, NetHost::DATA);
        piece->doUInt(length);
        piece->doDWORD(checksum);
        EXPECT_EQ(length, piece->getRemaining());
        // The checksum covers the payload alone. In a piece of 120 bytes with a payload of 100, it
        // runs from byte 20 to the end.
        EXPECT_EQ(checksum, piece->crc32(piece->getLength() - length, length));
        const uint8_t* end = piece->data() + piece->getLength();
        joined.insert(joined.end(), end - length, end);
    }
    return joined;
}

TEST_F(ReplicationTest, ANewPeerGetsTheWholeRegistryAsOneMessage) {
    auto server = makeServer();
    server->start(nullptr);
    // The root already exists, so the items take the explicit UIDs from 2 up, which gives 299
    // items beside it.
    for (int uid = 2; uid <= 300; ++uid) {
        RyxBase* item = new TestItem;
        server->registerObject(item, uid);
        server->root->addChild(item);
    }
    // The peer is added by hand and onConnect called directly, so no connect request has to travel
    // first.
    auto* peer = static_cast<Node*>(server->nodes.addChild(new Node));
    peer->address = server->connection->address;
    server->onConnect(peer);

    // A second writing of the unchanged registry gives the bytes that the joined pieces must
    // equal.
    Packet expected(Packet::NETWORK, -1);
    server->sendInitialState(&expected);
    const std::vector<uint8_t> sent = payloadsSentTo(*peer);
    EXPECT_EQ(sent, std::vector<uint8_t>(expected.data(), expected.data() + expected.getLength()));
    const int length = expected.getLength();
    // Full pieces plus one for the rest: with 1000 bytes to a piece, 2500 would take 3. An exact
    // multiple also expects the extra piece, so 2000 would take 3 as well.
    EXPECT_EQ(peer->outQunacked.countChildren(), length / NetHost::MAX_PIECE_PAYLOAD + 1);
    const std::string line = "Sending initial client state: " + std::to_string(length) + " bytes";
    const std::string log = logText();
    EXPECT_NE(log.find(line), std::string::npos);
    // The search resumes one character after the first hit, so a second such line anywhere later
    // in the log fails the test.
    EXPECT_EQ(log.find("Sending initial client state", log.find(line) + 1), std::string::npos);
}

TEST_F(ReplicationTest, HostIdIsTwoRandomHalvesInUnsigned32Bit) {
    uint32_t seed = 1;
    uint32_t expected = 0;
    // Looks for a seed whose id has its top bit set, the range where signed arithmetic could give
    // another result. One value is drawn and dropped before the id, matching the draws made while
    // a server is built.
    for (;; ++seed) {
        seedRandomGenerator(seed);
        randomNext();
        expected = random32();
        if (expected >= 0x80000000u) {
            break;
        }
    }
    // The search has used up the generator's values, so it must be seeded again for the server to
    // draw the same ones.
    seedRandomGenerator(seed);
    auto server = makeServer();
    EXPECT_EQ(static_cast<uint32_t>(server->hostUID), expected);
}

} // namespace
