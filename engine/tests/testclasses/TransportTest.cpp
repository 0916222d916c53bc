/*
 * Runs a server and a client against each other, frame by frame on the injected clocks, until the
 * client holds the server's generated level. The parameter of the fixture decides whether the
 * connection is emulated or uses real sockets, and the same tests run on both. Trees are compared
 * as text with the running state times masked. Other tests let a client try to change the server,
 * play a recorded session back into a second client and send a tree nested deeper than a peer may
 * build. Each frame moves the clocks first and then ticks the server before the client.
 */
#include "ReplicationTestSupport.h"
#include "core/TimeKeeper.h"
#include "io/FileStream.h"
#include "net/DemoPlayback.h"
#include "net/DemoRecorder.h"
#include "net/Node.h"
#include "net/RoleScope.h"
#include "net/RyxNetwork.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int LEVEL_ITEMS = 300;
// At 0.02 s a frame, 400 frames give the client 8 seconds of injected time to catch up.
constexpr int MAX_FRAMES = 400;
constexpr double FRAME = 0.02;

// The tree's description without the time each object has spent in its state, which runs on each
// side's own clock.
std::string describeWithoutTimes(NetRole& role) {
    RoleScope scope(&role, nullptr);
    // A client that has not received a level yet has no root, and describeTree cannot take null.
    const std::string tree = role.root ? describeTree(role.root) : std::string("<no root>");
    // Turns "timeInState:1.25" into "timeInState:*". The set of characters includes the minus sign
    // and e, so negative values and exponents are masked whole.
    return std::regex_replace(tree, std::regex("timeInState:[-0-9.e]+"), "timeInState:*");
}

// A level made by the seeded generator: items nested under the root and under each other, with
// values, labels, references across the tree and a resource.
void generateLevel(TestServer& server, RyxBase& skin) {
    server.start(nullptr);
    auto* root = static_cast<TestRoot*>(server.root);
    root->title = u"Generated \u00e9";
    std::vector<TestItem*> items;
    for (int i = 0; i < LEVEL_ITEMS; ++i) {
        auto* item = new TestItem;
        server.registerObject(item, 0);
        // The draw gives 0 for the root or k for item k - 1: with three items present, 0 is the
        // root and 1 to 3 are items 0 to 2. All draws come from one generator, so adding or moving
        // one changes every value after it.
        const uint32_t parentIndex = items.empty() ? 0 : randomRange(static_cast<uint32_t>(items.size()) + 1);
        RyxBase* parent = parentIndex == 0 ? static_cast<RyxBase*>(root) : items[parentIndex - 1];
        parent->addChild(item);
        item->count = static_cast<int32_t>(random32());
        // Halves survive the quantised form on the wire.
        item->weight = static_cast<float>(randomRange(200)) * 0.5f;
        item->precise = randomFraction();
        // About one label in three is empty. The letter repeats after 26 items, so item 27 may get
        // "item b" like item 1.
        item->label =
            randomRange(3) == 0 ? u"" : u"item " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        item->bActive = randomRange(2) == 1;
        item->skin = randomRange(5) == 0 ? &skin : nullptr;
        // The new item is not in the list yet, so a partner is an earlier item and never the item
        // itself.
        if (!items.empty() && randomRange(4) == 0) {
            item->partner = items[randomRange(static_cast<uint32_t>(items.size()))];
        }
        items.push_back(item);
    }
}

class TransportTest : public ReplicationTest, public ::testing::WithParamInterface<bool> {
  protected:
    TransportTest() {
        // Seeded again because starting the engine may have drawn values; the level is then the
        // same for both parameters. The emulation flag has to be set before makeServer, which
        // creates the connection.
        seedRandomGenerator(RANDOM_SEED);
        (*engine)->pRyxNetwork->bEmulateLocalhost = GetParam();
        server = makeServer();
        generateLevel(*server, snowflake);
        client = std::make_unique<TestClient>();
    }
    // Both roles go here, before the base destructor takes the engine away.
    ~TransportTest() override {
        client.reset();
        server.reset();
    }

    // Frames of both roles until the client's tree matches the server's.
    bool replicate() {
        // Taken once, before the first frame, so the server's level must not change while the
        // client catches up. Only the masked state times may run on.
        const std::string expected = describeWithoutTimes(*server);
        for (int frame = 0; frame < MAX_FRAMES; ++frame) {
            endFrame(FRAME);
            server->tick(0, 0);
            client->tick(0, 0);
            if (client->root && describeWithoutTimes(*client) == expected) {
                return true;
            }
        }
        return false;
    }
    void runFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            endFrame(FRAME);
            server->tick(0, 0);
            client->tick(0, 0);
        }
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<TestClient> client;
};

TEST_P(TransportTest, AClientReplicatesTheServersLevel) {
    EXPECT_EQ(server->connection->bEmulated, GetParam());
    client->sendConnectRequest(server->connection->address);
    ASSERT_TRUE(replicate());
    EXPECT_EQ(client->nextObjectUID, server->nextObjectUID);
    EXPECT_EQ(client->objectMap.size(), server->objectMap.size());
    // An assertion rather than an expectation, because the next lines read through the first node.
    ASSERT_EQ(server->nodes.countChildren(), 1);
    EXPECT_EQ(static_cast<Node*>(server->nodes.firstChild)->playerName, u"Client");
    // The client ends up with the UID that the server gave its node.
    EXPECT_EQ(client->hostUID, static_cast<Node*>(server->nodes.firstChild)->nodeUID);

    // Both sides keep each other alive with the messages of every network tick.
    runFrames(static_cast<int>(NetHost::DEFAULT_TIMEOUT * 2 / FRAME));
    EXPECT_EQ(server->nodes.countChildren(), 1);
    EXPECT_EQ(client->nodes.countChildren(), 1);
}

TEST_P(TransportTest, TheServerIgnoresSpawnsAndCopiesFromAPeer) {
    client->sendConnectRequest(server->connection->address);
    ASSERT_TRUE(replicate());
    const std::string before = describeWithoutTimes(*server);
    const size_t registered = server->objectMap.size();

    // Makes the client's state differ from the server's, so that an accepted copy would show in
    // the comparison below.
    static_cast<TestRoot*>(client->root)->title = u"Taken over";
    {
        RoleScope scope(client.get(), nullptr);
        // Null in place of a packet sends the state to the client's peer. The stray item below is
        // not registered on either side, so accepting its spawn would enlarge the server's map.
        client->sendInitialState(nullptr);
        TestItem stray;
        client->sendSpawn(&stray);
    }
    runFrames(5);
    EXPECT_EQ(server->objectMap.size(), registered);
    EXPECT_EQ(describeWithoutTimes(*server), before);
    // The searched text stops before the port, which differs from run to run. The peer stays
    // connected although its message was dropped.
    EXPECT_NE(logText().find("Dropped the rest of a message from 127.0.0.1:"), std::string::npos);
    EXPECT_EQ(server->nodes.countChildren(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothConnections, TransportTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Emulated" : "RealSockets"; });

TEST_F(ReplicationTest, APlayedBackDemoGivesTheSameMessagesAndTree) {
    auto server = makeServer();
    generateLevel(*server, snowflake);
    auto live = std::make_unique<TestClient>();
    // The recorder is in place before the connect request, so the recording starts with the
    // server's first answer.
    live->pDemoRecorder = std::make_unique<DemoRecorder>(
        std::make_unique<FileStream>(STREAM_WRITE, folder.wideFile("demo.rec")));
    live->sendConnectRequest(server->connection->address);
    for (int frame = 0; frame < 50; ++frame) {
        endFrame(FRAME);
        server->tick(0, 0);
        live->tick(0, 0);
    }
    const std::string liveTree = describeWithoutTimes(*live);
    ASSERT_NE(live->root, nullptr);
    // Releases the recorder and its stream before the file is opened for reading. The live client
    // is not ticked after this, so its messages and tree stay at the point where the recording
    // ends.
    live->pDemoRecorder.reset();

    auto player = std::make_unique<TestClient>();
    player->pDemoPlayback =
        std::make_unique<DemoPlayback>(std::make_unique<FileStream>(STREAM_READ, folder.wideFile("demo.rec")),
                                       (*engine)->pTimeKeeper->getTime());
    // The player sends no connect request; its messages come from the recording. One second was
    // recorded and 1000 frames are 20 seconds, so the loop is expected to end through the result
    // code.
    for (int frame = 0; frame < 1000 && player->resultCode == 0; ++frame) {
        endFrame(FRAME);
        player->tick(0, 0);
    }
    EXPECT_EQ(player->resultCode, 4);
    EXPECT_TRUE(player->pDemoPlayback->bEnded);
    EXPECT_EQ(player->messages, live->messages);
    EXPECT_EQ(describeWithoutTimes(*player), liveTree);
}

} // namespace

namespace {

// Follows first children only, so it measures a chain in which each node has one child. The top
// counts as one: a role with just a root gives 2, and null gives 0.
int chainDepth(const BasicLink* top) {
    int depth = 0;
    for (const BasicLink* node = top; node; node = node->firstChild) {
        ++depth;
    }
    return depth;
}

TEST_F(ReplicationTest, APeerCannotBuildATreeDeeperThanTheLimit) {
    auto server = makeServer();
    server->start(nullptr);
    RyxBase* parent = server->root;
    // Builds a chain ten items longer than the limit. Objects that the server adds itself are not
    // held to it.
    for (int i = 0; i < RyxBase::MAX_PEER_TREE_DEPTH + 10; ++i) {
        auto* item = new TestItem;
        server->registerObject(item, 0);
        parent->addChild(item);
        parent = item;
    }
    Packet state(Packet::NETWORK, -1);
    server->sendInitialState(&state);

    TestClient client;
    // Read in checked mode, as a message from a peer would be.
    const auto message = readable(state, true);
    {
        RoleScope scope(&client, nullptr);
        client.processPacket(*message);
    }
    const int depth = chainDepth(&client);
    EXPECT_LE(depth, RyxBase::MAX_PEER_TREE_DEPTH);
    // The lower bound shows that the tree was built nearly up to the limit and not refused from
    // the start; it leaves two levels of slack.
    EXPECT_GE(depth, RyxBase::MAX_PEER_TREE_DEPTH - 2);
    EXPECT_NE(logText().find("staysWithinPeerDepth(child)"), std::string::npos);

    // The program's own level of the same depth loads whole.
    auto loaded = makeServer();
    Packet level(Packet::NETWORK | Packet::PERSISTENT, -1);
    server->sendInitialState(&level);
    level.rewindToRead();
    loaded->start(&level);
    EXPECT_EQ(chainDepth(loaded.get()), chainDepth(server.get()));
}

} // namespace
