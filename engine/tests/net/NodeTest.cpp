/*
 * Feeds numbered pieces straight into a peer's receiving side and checks how they are put in
 * order, joined into messages and asked for again. A piece enters through newIncoming, waits in
 * inQarrived while an earlier number is missing, and ends as a finished message in the host's
 * inQready. The last test covers the sending side, where acknowledgements release stored packets
 * and update the round trip estimate.
 */
#include "core/ErrorManager.h"
#include "core/TimeKeeper.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One peer of a host, fed pieces directly.
class NodeTest : public NetTest {
protected:
    NodeTest() : host(true, newConnection(), 4) { peer = static_cast<Node*>(host.nodes.addChild(new Node)); }

    static std::unique_ptr<Packet> piece(int32_t sequence, bool bMore, const std::string& text) {
        auto p = std::make_unique<Packet>(Packet::NETWORK, static_cast<int>(text.size()));
        p->loadReceived(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), true);
        p->sequence = sequence;
        p->bMorePieces = bMore;
        return p;
    }
    bool arrive(int32_t sequence, const std::string& text = "x", bool bMore = false) {
        return peer->newIncoming(piece(sequence, bMore, text), host);
    }
    int outOfOrder() { return host.connection->getCurrentStats()->outOfOrder; }
    // Copies each text with its explicit length, so a message needs no terminator. The messages
    // stay queued, so repeated calls see the earlier ones again.
    std::vector<std::string> ready() {
        std::vector<std::string> texts;
        for (BasicLink* node = host.inQready.firstChild; node; node = node->next) {
            const auto* message = static_cast<Packet*>(node);
            texts.emplace_back(reinterpret_cast<const char*>(message->data()), message->getLength());
        }
        return texts;
    }

    RecordingHost host;
    Node* peer;
};

TEST_F(NodeTest, PiecesAreDeliveredInSequence) {
    arrive(1, "a");
    EXPECT_EQ(peer->sequenceIn, 1);
    arrive(3, "c");
    EXPECT_EQ(peer->sequenceIn, 1);
    EXPECT_EQ(peer->inQarrived.countChildren(), 1);
    EXPECT_EQ(outOfOrder(), 0);
    // Piece 3 is already waiting, so this late 2 counts as out of order. It closes the gap and
    // sequenceIn jumps from 1 to 3.
    arrive(2, "b");
    EXPECT_EQ(outOfOrder(), 1);
    EXPECT_EQ(peer->sequenceIn, 3);
    EXPECT_EQ(peer->inQarrived.countChildren(), 0);
    EXPECT_EQ(ready(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(NodeTest, AnArrivalBeforeEveryWaitingPieceCountsAsOutOfOrder) {
    arrive(5);
    arrive(3);
    EXPECT_EQ(outOfOrder(), 1);
    EXPECT_EQ(static_cast<Packet*>(peer->inQarrived.firstChild)->sequence, 3);
}

TEST_F(NodeTest, ASecondCopyOfAWaitingPieceIsDropped) {
    arrive(3, "c");
    // The capital letter shows which copy survives: the first one is kept.
    arrive(3, "C");
    EXPECT_EQ(peer->inQarrived.countChildren(), 1);
    arrive(1, "a");
    arrive(2, "b");
    EXPECT_EQ(ready(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(NodeTest, APieceAtOrBelowTheDeliveredSequenceIsFatal) {
    arrive(1);
    ScopedFatalErrorCatcher catcher;
    try {
        arrive(1);
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_NE(error.message.find(u"p->sequence > sequenceIn"), std::u16string::npos);
    }
}

TEST_F(NodeTest, AMessageIsJoinedOnlyWhenAllItsPiecesAreInOrder) {
    // This is the final piece, as no more follow it, yet it must wait for 1 and 2.
    arrive(3, "ghi", false);
    arrive(1, "abc", true);
    EXPECT_TRUE(ready().empty());
    arrive(2, "def", true);
    ASSERT_EQ(ready(), std::vector<std::string>{"abcdefghi"});
    const auto* message = static_cast<Packet*>(host.inQready.firstChild);
    EXPECT_FALSE(message->isWriting());
    EXPECT_TRUE(message->isChecked());
    EXPECT_EQ(peer->inQcontiguous.countChildren(), 0);
}

TEST_F(NodeTest, ResendRequestsWalkTheGapsAndStartAgain) {
    peer->sequenceIn = 4;
    arrive(7);
    arrive(9);
    std::vector<int32_t> requests;
    for (int i = 0; i < 5; ++i) {
        requests.push_back(peer->nextMissingSequence());
    }
    // With 4 delivered and 7 and 9 waiting, the gaps are 5, 6 and 8. After 8 the walk wraps to 5.
    EXPECT_EQ(requests, (std::vector<int32_t>{5, 6, 8, 5, 6}));

    // Filling the first gap moves the walk on.
    arrive(5);
    arrive(6);
    EXPECT_EQ(peer->nextMissingSequence(), 8);
    arrive(8);
    // Zero means that no gap is left below the highest piece that arrived.
    EXPECT_EQ(peer->nextMissingSequence(), 0);
}

TEST_F(NodeTest, TheRoundTripFollowsTheFastestAcknowledgement) {
    const double start = (*engine)->pTimeKeeper->getTime();
    for (int32_t sequence = 1; sequence <= 3; ++sequence) {
        auto sent = std::make_unique<Packet>(Packet::NETWORK, 0);
        sent->sequence = sequence;
        sent->time = start + (sequence == 2 ? 0.2 : 0);
        peer->addOutgoing(std::move(sent));
    }
    advance(0.3);
    // Covers packets 1 and 2, sent 0.3 s and 0.1 s ago. Both leave the outgoing store, the smaller
    // sample feeds the estimate, and packet 3 stays.
    peer->lastAck = 2;
    peer->processAck();
    // Samples 0.30 s and 0.10 s: 0.1 x 0.10 + 0.9 x 0.25.
    EXPECT_NEAR(peer->rtt, 0.235, 1e-9);
    EXPECT_EQ(peer->findOutgoing(2), nullptr);
    EXPECT_NE(peer->findOutgoing(3), nullptr);

    // An acknowledgement that covers nothing new keeps the estimate.
    peer->processAck();
    EXPECT_NEAR(peer->rtt, 0.235, 1e-9);
}

}  // namespace
