/*
 * Checks the host protocol on the wire and in behaviour: the handshake datagrams, the cutting and
 * joining of messages, resends, timeouts and the handling of malformed input. One fixture gives a
 * server a bare connection as its peer, so sent bytes can be compared exactly; another connects a
 * real server and client; a third builds on that to feed the server hand-made pieces. Control
 * flows through service(), which takes in what has arrived, so a test sends, services the
 * receiving side and then looks at its nodes, messages and log. The final test runs everything
 * together under loss and latency.
 */
#include "core/Console.h"
#include "core/ErrorManager.h"
#include "net/NetTestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The string scramble byte every packet string is XORed with.
constexpr uint8_t SCRAMBLE = 0x5c;
// The ids have four different bytes each, so a wrong byte order would show in the expected
// datagrams.
constexpr uint32_t SERVER_ID = 0x11223344;
constexpr uint32_t PEER_ID = 0x55667788;

// Builds a string as it is sent: the plain length, then each character XORed. One length byte is
// enough only below 128, since numbers are sent in groups of seven bits with the top bit
// announcing another byte.
Bytes scrambled(const std::string& text) {
    Bytes bytes{static_cast<uint8_t>(text.size())};
    for (char c : text) {
        bytes.push_back(static_cast<uint8_t>(c ^ SCRAMBLE));
    }
    return bytes;
}

// The left side is taken by value and extended, so chains of + can join datagram parts without
// changing the constants.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stands where a data piece has the sender's id; this is how a receiver tells handshake datagrams
// from data. Read low byte first it is 0xfefdfcfb.
const Bytes MARKER = {0xfb, 0xfc, 0xfd, 0xfe};
// 1.11 as a 32-bit float, 0x3f8e147b, low byte first.
const Bytes VERSION_1_11 = {0x7b, 0x14, 0x8e, 0x3f};
const Bytes SERVER_ID_BYTES = {0x44, 0x33, 0x22, 0x11};
const Bytes PEER_ID_BYTES = {0x88, 0x77, 0x66, 0x55};

// A server whose one peer is a bare connection, so every datagram it sends can be read back raw.
class ProbeTest : public NetTest {
protected:
    // The peer is put into the list by hand, without a handshake. Both ids are therefore known in
    // advance and no handshake datagrams wait in the probe.
    ProbeTest() : probe(localhost()), server(true, newConnection(), 4) {
        server.hostUID = static_cast<int32_t>(SERVER_ID);
        peer = static_cast<Node*>(server.nodes.addChild(new Node));
        peer->address = probe.address;
        peer->nodeUID = static_cast<int32_t>(PEER_ID);
    }

    // Every datagram the probe has received, oldest first.
    std::vector<Bytes> received() {
        std::vector<Bytes> datagrams;
        // Reads until nothing is left, so the next check sees only what was sent after it. Each
        // datagram is copied before the following read.
        while (Packet* datagram = probe.receiveRaw()) {
            datagrams.push_back(bytesOf(*datagram));
        }
        return datagrams;
    }
    void sendText(const std::string& text) {
        Packet message(Packet::NETWORK, -1);
        message.writeBytes(text.data(), static_cast<int>(text.size()));
        server.sendMessage(message, peer);
    }

    NetConnection probe;
    RecordingHost server;
    Node* peer;
};

TEST_F(ProbeTest, OutOfBandDatagramsHaveTheirDocumentedBytes) {
    // After the marker comes a four-byte command: 0 asks to connect, 1 accepts, 2 rejects, 3
    // disconnects. An accept carries the server's own id first and then the id the client is to
    // use.
    const struct {
        const char* name;
        std::function<void()> send;
        Bytes expected;
    } cases[] = {
        {"connect request",
         [&] { sendBytes(*server.connection, connectRequest(u"FVL", 1.11, u"Ann"), probe.address); },
         MARKER + Bytes{0, 0, 0, 0} + scrambled("FVL") + VERSION_1_11 + scrambled("Ann")},
        {"accept", [&] { server.sendAccept(peer); },
         MARKER + Bytes{1, 0, 0, 0} + scrambled("FVL") + VERSION_1_11 + SERVER_ID_BYTES + PEER_ID_BYTES},
        {"reject", [&] { server.sendReject(probe.address, u"Server is full."); },
         MARKER + Bytes{2, 0, 0, 0} + scrambled("Server is full.")},
        {"disconnect", [&] { server.sendDisconnect(peer); }, MARKER + Bytes{3, 0, 0, 0} + SERVER_ID_BYTES},
    };
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(received(), std::vector<Bytes>{c.expected}) << c.name;
    }
    // Compared as floats because the version travels as one and 1.11 has no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(server.version), 1.11f);
}

TEST_F(ProbeTest, DataPiecesHaveTheirDocumentedBytes) {
    // An empty message still goes out as a piece and uses up sequence number 1, so the next one
    // carries 2.
    sendText("");
    sendText("hello");
    // Sequence, flag byte (data command in bit 1), ack, length, CRC-32, payload.
    EXPECT_EQ(received(),
              (std::vector<Bytes>{
                  SERVER_ID_BYTES + Bytes{1, 0x02, 0, 0, 0, 0, 0, 0},
                  SERVER_ID_BYTES + Bytes{2, 0x02, 0, 5, 0x86, 0xa6, 0x10, 0x36, 'h', 'e', 'l', 'l', 'o'},
              }));

    // With a gap in what the peer sent, the first piece carries a resend request (bit 1 = 0, data in bit 2).
    peer->sequenceIn = 4;
    // Pieces up to 4 count as received and 7 is waiting, so 5 is the first missing one and the
    // number the request must name.
    auto waiting = std::make_unique<Packet>(Packet::NETWORK, 0);
    waiting->sequence = 7;
    ASSERT_TRUE(peer->newIncoming(std::move(waiting), server));
    sendText("hello");
    // After the sequence 3 come the flags, the ack 4, the requested piece 5, the length 5, the
    // checksum and the payload. The request sits between ack and length, and the data bit moves up
    // by one to make room for it.
    const Bytes withRequest =
        SERVER_ID_BYTES + Bytes{3, 0x04, 4, 5, 5, 0x86, 0xa6, 0x10, 0x36, 'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(received(), std::vector<Bytes>{withRequest});
}

TEST_F(ProbeTest, MessagesAreCutIntoPiecesOfTheDocumentedSizes) {
    // The sizes follow one rule: length / 512 + 1 pieces of length / pieces + 1 bytes, with the
    // rest in the last. For 1024 that is 3 pieces of 342, 342 and 340. A length of exactly 512 is
    // already split, and 0 still makes one piece.
    const struct {
        int length;
        std::vector<int> pieces;
    } cases[] = {
        {0, {0}},           {511, {511}},           {512, {257, 255}},           {513, {257, 256}},
        {1024, {342, 342, 340}}, {1535, {512, 512, 511}}, {1536, {385, 385, 385, 381}},
    };
    for (const auto& c : cases) {
        sendText(std::string(static_cast<size_t>(c.length), 'x'));
        std::vector<int> sizes;
        std::vector<bool> more;
        for (const Bytes& datagram : received()) {
            // Reads the header back by hand in its sending order: id, sequence, two flag bits,
            // ack, length. The number is overwritten each time, so the length is what remains in
            // it.
            Packet piece(Packet::NETWORK, static_cast<int>(datagram.size()));
            piece.loadReceived(datagram.data(), static_cast<int>(datagram.size()), true);
            uint32_t id = 0;
            int32_t number = 0;
            uint8_t bits = 0;
            piece.doDWORD(id);
            piece.doUInt(number);
            piece.doBits(bits, 2);
            piece.doUInt(number);
            piece.doUInt(number);
            sizes.push_back(number);
            more.push_back(bits & 1);
        }
        EXPECT_EQ(sizes, c.pieces) << c.length;
        // Each piece but the last announces that more follow, which is how the receiver knows
        // where a message ends.
        std::vector<bool> expectedMore(c.pieces.size(), true);
        expectedMore.back() = false;
        EXPECT_EQ(more, expectedMore) << c.length;
    }
}

// A server and its client on emulated connections.
class HandshakeTest : public NetTest {
protected:
    // Only the server's id is set; the client's comes from the accept, and tests read it from
    // client.hostUID after connecting.
    HandshakeTest() : server(true, newConnection(), 4), client(false, newConnection(), 1) {
        server.hostUID = static_cast<int32_t>(SERVER_ID);
    }

    RecordingHost server;
    RecordingHost client;
};

TEST_F(HandshakeTest, AnAcceptedClientLearnsBothIds) {
    connectPair(server, client);
    Node* serverSide = server.firstPeer();
    Node* clientSide = client.firstPeer();
    EXPECT_EQ(server.connected, std::vector<std::u16string>{u"Ann"});
    EXPECT_EQ(client.connected, std::vector<std::u16string>{u"ServerPlayer"});
    EXPECT_EQ(clientSide->nodeUID, static_cast<int32_t>(SERVER_ID));
    // The id the server chose for this peer is the one the client takes as its own, so the server
    // can find the peer again by the id in a piece.
    EXPECT_EQ(client.hostUID, serverSide->nodeUID);
    // A peer with this id would have its data pieces mistaken for handshake datagrams.
    EXPECT_NE(static_cast<uint32_t>(serverSide->nodeUID), NetHost::OUT_OF_BAND_MARKER);
    EXPECT_EQ(serverSide->address, client.connection->address);

    const std::string log = logText();
    for (const char* line :
         {"S       NetHost::serviceInPacketSpecial |   New Connect attempt from 127.0.0.1:",
          "S       NetHost::serviceInPacketSpecial |   Accepting connection...",
          "S       NetHost::serviceInPacketSpecial |   Done.",
          "     C  NetHost::serviceInPacketSpecial |   Connection acccepted by 127.0.0.1:"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }

    // The same address and port again, and a second accept: nothing changes.
    sendBytes(*client.connection, connectRequest(u"FVL", 1.11, u"Ann"), server.connection->address);
    // The repeated request is recognised by address and port and only logged; the second accept on
    // the client is ignored in the same way. A handshake datagram that arrives twice must not
    // create a second peer.
    server.service();
    server.sendAccept(serverSide);
    client.service();
    EXPECT_EQ(server.nodes.countChildren(), 1);
    EXPECT_EQ(client.nodes.countChildren(), 1);
    EXPECT_NE(logText().find("|   127.0.0.1:" + std::to_string(client.connection->address.port) +
                             " already exists"),
              std::string::npos);
}

TEST_F(HandshakeTest, HandshakeReportsGoToTheConsole) {
    (*engine)->pConsole = std::make_unique<Console>();
    connectPair(server, client);
    const std::vector<std::u16string>& history = (*engine)->pConsole->history;
    // Compares only the start of a line, because the port that follows differs between
    // connections.
    const auto printed = [&](std::u16string_view start) {
        return std::any_of(history.begin(), history.end(),
                           [&](const std::u16string& line) { return line.starts_with(start); });
    };
    for (const char16_t* line :
         {u"S       NetHost::serviceInPacketSpecial |   New Connect attempt from 127.0.0.1:",
          u"S       NetHost::serviceInPacketSpecial |   Accepting connection...",
          u"S       NetHost::serviceInPacketSpecial |   Done.",
          u"     C  NetHost::serviceInPacketSpecial |   Connection acccepted by 127.0.0.1:"}) {
        EXPECT_TRUE(printed(line)) << wideToUtf8(line);
    }
    // Console lines are copied to the log behind a tab and "> ", so a report is not lost when the
    // console takes it.
    EXPECT_NE(logText().find("\t> S       NetHost::serviceInPacketSpecial |   Done."), std::string::npos);
}

TEST_F(HandshakeTest, AClientRefusesAnAcceptCarryingTheMarkerAsAnId) {
    const Bytes valid = SERVER_ID_BYTES;
    const struct {
        const char* name;
        Bytes serverId;
        Bytes ownId;
    } cases[] = {
        {"server id", MARKER, valid},
        {"own id", valid, MARKER},
    };
    for (const auto& c : cases) {
        RecordingHost fresh(false, newConnection(), 1);
        // A new host is used per case, and its id is remembered to show that a refused accept
        // leaves it untouched, even where only the other id was bad.
        const int32_t ownIdBefore = fresh.hostUID;
        deliver(fresh, MARKER + Bytes{1, 0, 0, 0} + scrambled("FVL") + VERSION_1_11 + c.serverId + c.ownId,
                server.connection->address);
        EXPECT_EQ(fresh.nodes.countChildren(), 0) << c.name;
        EXPECT_TRUE(fresh.connected.empty()) << c.name;
        EXPECT_EQ(fresh.hostUID, ownIdBefore) << c.name;
    }
}

TEST_F(HandshakeTest, NamesAreMadeUnique) {
    std::vector<std::unique_ptr<RecordingHost>> clients;
    // The fixture's limit of 4 would turn most of the 19 clients away before their names matter.
    server.maxPlayers = 20;
    for (int i = 0; i < 19; ++i) {
        clients.push_back(std::make_unique<RecordingHost>(false, newConnection(), 1));
        connectPair(server, *clients.back(), i < 2 ? u"" : u"Bo");
    }
    std::vector<std::u16string> names;
    // New peers are appended, so the list is in joining order: two without a name, then seventeen
    // called Bo.
    for (BasicLink* node = server.nodes.firstChild; node; node = node->next) {
        names.push_back(static_cast<Node*>(node)->playerName);
    }
    EXPECT_EQ(names[0], u"Anonymous");
    EXPECT_EQ(names[1], u"Anonymous-1");
    EXPECT_EQ(names[2], u"Bo");
    EXPECT_EQ(names[3], u"Bo-1");
    EXPECT_EQ(names[16], u"Bo-14");
    EXPECT_EQ(names[17], u"Bo-15");
    // With all sixteen taken, the last is taken again.
    EXPECT_EQ(names[18], u"Bo-15");
}

TEST_F(HandshakeTest, RefusalsReachTheClientAsRejects) {
    // A demo and a full game refuse each other in both directions, while two demos match even if
    // one writes the name with a space. The version is checked only against a lower bound, so 1.10
    // and 1.12 are both accepted. An empty expected text stands for acceptance.
    const struct {
        const char* name;
        std::u16string hostGame;
        std::u16string requestGame;
        double requestVersion;
        int existingPeers;
        std::u16string expected;
    } cases[] = {
        {"server full", u"FVL", u"FVL", 1.11, 4, u"Server is full."},
        {"other game", u"FVL", u"XYZ", 1.11, 0, u"Incompatible game."},
        {"demo to full game", u"FVL", u"FVLdemo", 1.11, 0, u"Incompatible game."},
        {"full game to demo", u"FVL demo", u"FVL", 1.11, 0, u"Incompatible game."},
        {"demo to demo", u"FVL demo", u"FVLdemo", 1.11, 0, u""},
        {"version below 0.00", u"FVL", u"FVL", -1.0, 0,
         u"You need at least version 0.00 of the game (you have -1.00)."},
        {"version 1.10", u"FVL", u"FVL", 1.10, 0, u""},
        {"version 1.12", u"FVL", u"FVL", 1.12, 0, u""},
    };
    for (const auto& c : cases) {
        RecordingHost host(true, newConnection(), 4, c.hostGame);
        for (int i = 0; i < c.existingPeers; ++i) {
            // Bare nodes are enough to use up places; no handshake is needed to fill the server.
            host.nodes.addChild(new Node);
        }
        RecordingHost asking(false, newConnection(), 1, c.requestGame);
        sendBytes(*asking.connection, connectRequest(c.requestGame, c.requestVersion, u"Ann"),
                  host.connection->address);
        // The host must answer before the client reads, or the client would find nothing yet.
        host.service();
        asking.service();
        const bool bAccepted = c.expected.empty();
        EXPECT_EQ(asking.netMessages, bAccepted ? std::vector<std::u16string>{} : std::vector{c.expected})
            << c.name;
        // Acceptance must add one node on each side, and a refusal must leave both lists as they
        // were.
        EXPECT_EQ(host.nodes.countChildren(), c.existingPeers + (bAccepted ? 1 : 0)) << c.name;
        EXPECT_EQ(asking.nodes.countChildren(), bAccepted ? 1 : 0) << c.name;
    }
    EXPECT_NE(logText().find("|   Sending FULL to 127.0.0.1:"), std::string::npos);
}

TEST_F(HandshakeTest, AClientRefusesAnOldServer) {
    // The server accepts the client and sends its own version along. The refusal comes from the
    // client, which then adds no peer.
    server.version = -1.0;
    sendBytes(*client.connection, connectRequest(u"FVL", 1.11, u"Ann"), server.connection->address);
    server.service();
    client.service();
    EXPECT_EQ(client.netMessages,
              std::vector<std::u16string>{u"Server must be at least version 0.00 of the game (it's -1.00)."});
    EXPECT_EQ(client.nodes.countChildren(), 0);
}

TEST_F(HandshakeTest, ADisconnectNoticeDropsThePeer) {
    connectPair(server, client);
    // Sends the notice from the client's side; the server drops the peer when it next services its
    // connection.
    client.disconnectAll();
    server.service();
    EXPECT_EQ(server.nodes.countChildren(), 0);
    EXPECT_EQ(server.disconnects, 1);
    EXPECT_NE(
        logText().find("NetHost::serviceInPacketSpecial(): SERVER: New DISCONNECT notify from 127.0.0.1:"),
        std::string::npos);
}

TEST_F(HandshakeTest, SilentPeersTimeOutWithoutANotice) {
    connectPair(server, client);
    // Exactly five seconds of silence is still allowed. Only the extra hundredth below goes over
    // the limit.
    advance(5.0);
    server.service();
    EXPECT_EQ(server.nodes.countChildren(), 1);
    advance(0.01);
    server.service();
    EXPECT_EQ(server.nodes.countChildren(), 0);
    EXPECT_EQ(server.disconnects, 1);
    // The connection is presumed dead, so nothing is sent to it when the peer is dropped.
    EXPECT_EQ(client.connection->receiveRaw(), nullptr);
}

TEST_F(HandshakeTest, AResendRequestIsAnsweredOnlyAfterMoreThanTheRoundTrip) {
    connectPair(server, client);
    Node* serverSide = server.firstPeer();
    Packet message(Packet::NETWORK, -1);
    server.sendMessage(message, serverSide);
    // Takes the piece off the connection without letting the client process it, so that a later
    // datagram found here can only be a resend.
    ASSERT_NE(client.connection->receiveRaw(), nullptr);

    // Piece 1 of the client, asking for the server's piece 1 again.
    const Bytes request =
        Bytes{static_cast<uint8_t>(client.hostUID), static_cast<uint8_t>(client.hostUID >> 8),
              static_cast<uint8_t>(client.hostUID >> 16), static_cast<uint8_t>(client.hostUID >> 24)} +
        Bytes{1, 0x04, 0, 1, 0, 0, 0, 0, 0};
    // Half a round trip after the sending, the piece may still be on its way. The request is
    // counted but answered with nothing.
    advance(0.5 * serverSide->rtt);
    deliver(server, request, client.connection->address);
    // Kept for both steps, which works because they fall into the same one-second record; a new
    // record would start again from zero.
    NetStats* stats = server.connection->getCurrentStats();
    EXPECT_EQ(stats->resendRequests, 1);
    EXPECT_EQ(stats->resends, 0);
    EXPECT_EQ(client.connection->receiveRaw(), nullptr);

    // The same request in a later piece, 1.2 round trips after the sending.
    Bytes later = request;
    // Byte 4 is the sequence number, right after the four-byte id, so the request now arrives as a
    // new piece 2.
    later[4] = 2;
    advance(0.7 * serverSide->rtt);
    deliver(server, later, client.connection->address);
    EXPECT_EQ(stats->resendRequests, 2);
    EXPECT_EQ(stats->resends, 1);
    EXPECT_NE(client.connection->receiveRaw(), nullptr);
}

TEST_F(HandshakeTest, MalformedDatagramsAreDroppedWhole) {
    connectPair(server, client);
    Node* serverSide = server.firstPeer();
    const uint32_t id = static_cast<uint32_t>(client.hostUID);
    const Bytes sender = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                          static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
    // 17 characters, and the game name on the next line has 33; the valid requests elsewhere use
    // short names.
    const Bytes longName = connectRequest(u"FVL", 1.11, u"ABCDEFGHIJKLMNOPQ");
    const Bytes longGame = connectRequest(u"FVL" + std::u16string(30, u'x'), 1.11, u"Ann");
    // Connect requests come from an address without a peer.
    const NetAddress stranger = localhost(999);
    const NetAddress& known = client.connection->address;
    // Malformed in different places: the length ff ff ff ff 0f decodes to -1; the six-byte number
    // spells 1 with more bytes than 32 bits can need, which is five; and flags 0x06 set the data
    // bit twice. A datagram must be refused as a whole, since a part taken from it would already
    // have changed the peer.
    const struct {
        const char* name;
        Bytes datagram;
        const NetAddress& from;
    } cases[] = {
        {"three bytes", {0xfb, 0xfc, 0xfd}, known},
        {"command 7", MARKER + Bytes{7, 0, 0, 0}, known},
        {"command with the top bit", MARKER + Bytes{0, 0, 0, 0x80}, stranger},
        {"payload past the end", sender + Bytes{1, 0x02, 0, 6, 0, 0, 0, 0, 'a'}, known},
        {"negative length", sender + Bytes{1, 0x02, 0, 0xff, 0xff, 0xff, 0xff, 0x0f, 0, 0, 0, 0}, known},
        {"six-byte number", sender + Bytes{0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 0x02, 0, 0, 0, 0, 0, 0},
         known},
        {"cut in the header", sender + Bytes{1}, known},
        {"no data command", sender + Bytes{1, 0x00, 0, 3}, known},
        {"bytes after the payload", sender + Bytes{1, 0x02, 0, 0, 0, 0, 0, 0, 'z'}, known},
        {"two data commands", sender + Bytes{1, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, known},
        {"game id of 33", longGame, stranger},
        {"player name of 17", longName, stranger},
        {"string of 1024 bytes", MARKER + Bytes{0, 0, 0, 0, 0x80, 0x08}, stranger},
    };
    // Turns a fatal error into an exception, so a datagram that caused one would fail the check
    // below and not end the test program.
    ScopedFatalErrorCatcher catcher;
    for (const auto& c : cases) {
        EXPECT_NO_THROW(deliver(server, c.datagram, c.from)) << c.name;
        // Still 0, so nothing was taken in. This also lets the cases share one peer and all use
        // sequence number 1.
        EXPECT_EQ(serverSide->sequenceIn, 0) << c.name;
        EXPECT_EQ(serverSide->inQarrived.countChildren(), 0) << c.name;
        EXPECT_EQ(server.nodes.countChildren(), 1) << c.name;
    }
    // A valid piece from the same peer still gets through.
    deliver(server, sender + Bytes{1, 0x02, 0, 0, 0, 0, 0, 0}, client.connection->address);
    // The refused datagrams have not used up number 1, so the valid piece is taken as the first.
    EXPECT_EQ(serverSide->sequenceIn, 1);

    // An accept cut short adds no peer to a client.
    RecordingHost fresh(false, newConnection(), 1);
    EXPECT_NO_THROW(deliver(fresh,
                            MARKER + Bytes{1, 0, 0, 0} + scrambled("FVL") + VERSION_1_11 + SERVER_ID_BYTES,
                            server.connection->address));
    EXPECT_EQ(fresh.nodes.countChildren(), 0);
}

TEST_F(HandshakeTest, APieceWithAWrongChecksumIsLoggedAndDropped) {
    connectPair(server, client);
    const uint32_t id = static_cast<uint32_t>(client.hostUID);
    // Well formed except for its checksum: 01 02 03 04 is not the CRC-32 of "a".
    const Bytes piece = Bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                              static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)} +
                        Bytes{1, 0x02, 0, 1, 1, 2, 3, 4, 'a'};
    deliver(server, piece, client.connection->address);
    // The piece does not count as received, so number 1 is still the next one expected.
    EXPECT_EQ(server.firstPeer()->sequenceIn, 0);
    EXPECT_NE(logText().find("WARNING: received corrupt packet contents (from=127.0.0.1:" +
                             std::to_string(client.connection->address.port) + ", sequence=1)"),
              std::string::npos);
}

// Pieces of the client's as the server receives them, each with its header.
class PeerBoundTest : public HandshakeTest {
protected:
    PeerBoundTest() { connectPair(server, client); }

    // Builds a piece with the header calls in the order a host uses. The two flag bits end up
    // together in one byte ahead of the ack, although the ack is written between them.
    void deliverPiece(int32_t sequence, bool bMore, int length) {
        // The 32 spare bytes cover the header, which needs at most 17: id 4, sequence 5, flags 1,
        // ack 1, length 2, checksum 4.
        Packet datagram(Packet::NETWORK, length + 32);
        // The header calls both read and write through a reference, so even constant values need a
        // variable.
        uint32_t id = static_cast<uint32_t>(client.hostUID);
        int32_t ack = 0;
        uint8_t more = bMore ? 1 : 0;
        uint8_t data = NetHost::DATA;
        const std::string payload(static_cast<size_t>(length), 'p');
        Packet bytes(Packet::NETWORK, length);
        bytes.writeBytes(payload.data(), length);
        // Covers the payload alone; a change in the header would not alter it.
        uint32_t checksum = bytes.crc32(0, length);
        datagram.doDWORD(id);
        datagram.doUInt(sequence);
        datagram.doBit(more, 0);
        datagram.doUInt(ack);
        datagram.doBit(data, 0);
        datagram.doUInt(length);
        datagram.doDWORD(checksum);
        datagram.writeBytes(payload.data(), length);
        deliver(server, bytesOf(datagram), client.connection->address);
    }
};

TEST_F(PeerBoundTest, APeerWithTooManyPiecesBehindAGapIsDropped) {
    // Number 1 never arrives, so each piece has to wait behind the gap. The loop sends exactly
    // MAX_ARRIVED_PIECES of them, which is still allowed.
    for (int32_t sequence = 2; sequence < Node::MAX_ARRIVED_PIECES + 2; ++sequence) {
        deliverPiece(sequence, false, 0);
    }
    ASSERT_EQ(server.nodes.countChildren(), 1);
    EXPECT_EQ(server.firstPeer()->inQarrived.countChildren(), Node::MAX_ARRIVED_PIECES);
    // One piece over the limit drops the whole peer. Discarding just the piece would leave a peer
    // that can keep the queue full.
    deliverPiece(Node::MAX_ARRIVED_PIECES + 2, false, 0);
    EXPECT_EQ(server.nodes.countChildren(), 0);
    EXPECT_NE(logText().find("it sent more than a peer may have waiting"), std::string::npos);
}

TEST_F(PeerBoundTest, AGapFarAheadIsOneRequestAway) {
    // The largest positive sequence number, which leaves a gap of over two billion pieces. Each
    // call must name one missing piece and not work through the gap.
    deliverPiece(0x7fffffff, false, 0);
    Node* peer = server.firstPeer();
    EXPECT_EQ(peer->nextMissingSequence(), 1);
    EXPECT_EQ(peer->nextMissingSequence(), 2);
    // The last missing number before the waiting piece. The search has to start again at 1 and
    // must not run past the largest value.
    peer->lastResendRequest = 0x7ffffffe;
    EXPECT_EQ(peer->nextMissingSequence(), 1);
}

TEST_F(PeerBoundTest, AMessageLongerThanAPacketDropsThePeer) {
    // The maximum length divides evenly by the piece size, so these pieces add up to exactly the
    // longest message allowed.
    const int pieces = static_cast<int>(Node::MAX_MESSAGE_LENGTH / NetHost::MAX_PIECE_PAYLOAD);
    for (int32_t sequence = 1; sequence <= pieces; ++sequence) {
        deliverPiece(sequence, true, NetHost::MAX_PIECE_PAYLOAD);
    }
    ASSERT_EQ(server.nodes.countChildren(), 1);
    // Brings the message to one byte over the maximum. It is not cut short or delivered in part:
    // the peer goes and no message is recorded.
    deliverPiece(pieces + 1, false, 1);
    EXPECT_EQ(server.nodes.countChildren(), 0);
    EXPECT_TRUE(server.messages.empty());
}

TEST_F(PeerBoundTest, AMessageOfAWholePacketIsJoined) {
    const int pieces = static_cast<int>(Node::MAX_MESSAGE_LENGTH / NetHost::MAX_PIECE_PAYLOAD);
    for (int32_t sequence = 1; sequence <= pieces; ++sequence) {
        // The flag is cleared on the last piece only, which completes the message at exactly the
        // maximum length.
        deliverPiece(sequence, sequence < pieces, NetHost::MAX_PIECE_PAYLOAD);
    }
    server.service();
    ASSERT_EQ(server.messages.size(), 1u);
    EXPECT_EQ(server.messages[0].size(), static_cast<size_t>(Node::MAX_MESSAGE_LENGTH));
}

// Messages of 0 to 1500 bytes, each holding its number, so order and content can be checked.
Bytes numberedMessage(int number) {
    // Gives 4 to 1503 bytes; number 41, for example, gives 1517 % 1500 + 4 = 21. The minimum of 4
    // leaves room for the number below and keeps these messages apart from empty ones. The longest
    // need three pieces.
    Bytes bytes(static_cast<size_t>(number * 37 % 1500 + 4));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(number * 7 + static_cast<int>(i));
    }
    // The low and high byte of the number: 300 is stored as 44 and 1. One byte would not tell all
    // 400 messages apart.
    bytes[0] = static_cast<uint8_t>(number);
    bytes[1] = static_cast<uint8_t>(number >> 8);
    return bytes;
}

TEST_F(HandshakeTest, LossLatencyAndJitterStillDeliverEveryMessageInOrder) {
    connectPair(server, client);
    for (NetConnection* connection : {server.connection, client.connection}) {
        connection->lossRate = 0.15;
        connection->latency = 0.03;
        connection->jitter = 0.05;
    }
    // A fixed seed makes the random draws repeat from run to run.
    seedRandomGenerator(99);
    constexpr int MESSAGES = 400;
    constexpr double TICK = 0.01;
    // Sent by both sides on each tick. Acks and resend requests travel on pieces, so without this
    // traffic the client would have nothing to carry its requests and the server nothing to reveal
    // a loss at the end.
    Packet empty(Packet::NETWORK, 0);
    const auto delivered = [&] {
        std::vector<Bytes> filled;
        for (const Bytes& message : client.messages) {
            if (!message.empty()) {
                filled.push_back(message);
            }
        }
        return filled;
    };
    int sent = 0;
    // The tick limit, 30 simulated seconds, ends the test with a failure if messages never get
    // through.
    for (int tick = 0; tick < 3000 && delivered().size() < static_cast<size_t>(MESSAGES); ++tick) {
        // Two messages per tick means the sending is finished after 200 ticks; the remaining ticks
        // serve recovery.
        for (int i = 0; i < 2 && sent < MESSAGES; ++i, ++sent) {
            const Bytes bytes = numberedMessage(sent);
            Packet message(Packet::NETWORK, -1);
            message.writeBytes(bytes.data(), static_cast<int>(bytes.size()));
            server.sendMessage(message, server.firstPeer());
        }
        server.sendMessage(empty, server.firstPeer());
        client.sendMessage(empty, client.firstPeer());
        advance(TICK);
        server.service();
        client.service();
        // Stops at once if the peer was dropped, because firstPeer() is used again on the next
        // tick.
        ASSERT_EQ(server.nodes.countChildren(), 1);
    }
    const std::vector<Bytes> messages = delivered();
    ASSERT_EQ(messages.size(), static_cast<size_t>(MESSAGES));
    for (int i = 0; i < MESSAGES; ++i) {
        ASSERT_EQ(messages[static_cast<size_t>(i)], numberedMessage(i)) << i;
    }
    NetStats totals(0);
    // The totals cover finished records only, so the running one has to be added.
    totals.accumulate(client.connection->totals);
    totals.accumulate(*client.connection->getCurrentStats());
    // Proves that the conditions were really bad: without loss, reordering and resends, the
    // delivery checked above would show little.
    EXPECT_GT(totals.packetsLost, 0);
    EXPECT_GT(totals.outOfOrder, 0);
    EXPECT_GT(server.connection->totals.resends + server.connection->getCurrentStats()->resends, 0);
}

}  // namespace
