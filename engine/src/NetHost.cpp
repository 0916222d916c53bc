/*
 * Runs the sending side of a host's message protocol and the care of its peers. A message is cut
 * into pieces, each sent behind a header with its sequence, an acknowledgement and a checksum,
 * then kept in the peer's unacknowledged queue. The service call hands complete messages to
 * processPacket before it drops silent peers, so messages already waiting are still handled. Every
 * drop goes through disconnectNode.
 */
#include "NetHost.h"

#include "Logger.h"
#include "NetConnection.h"
#include "Node.h"
#include "Ryx.h"
#include "TimeKeeper.h"

namespace {
// Room for the marker, the command and one id.
constexpr int OUT_OF_BAND_CAPACITY = 16;
}  // namespace

NetHost::NetHost(int hostKind, bool bServer, std::u16string gameId, double version, std::u16string playerName)
    : hostKind(hostKind), bServer(bServer), gameId(std::move(gameId)), version(version),
      playerName(std::move(playerName)) {
    RYX_LOG(u"Creating %s host...", bServer ? u"SERVER" : u"CLIENT");
}

NetHost::~NetHost() {
    // Peers go first because their notices need the connection. Overrides of onDisconnect in a
    // derived class are no longer reached from here, so a class that relies on them must call
    // disconnectAll in its own destructor.
    disconnectAll();
    if (bOwnsConnection) {
        delete connection;
    }
}

void NetHost::onConnect(Node*) {}

void NetHost::onDisconnect(Node*) {}

void NetHost::processPacket(Packet&) {}

void NetHost::onNetMessage(const std::u16string&) {}

void NetHost::flush() {}

void NetHost::sendMessage(Packet& message, Node* peer) {
    const int length = message.getLength();
    // Splits evenly instead of leaving a small last piece: 1000 bytes give 1000 / 2 + 1 = 501, so
    // pieces of 501 and 499. The quotient before adding one is at most 511, which keeps pieces
    // within 512. An empty message still sends one empty piece.
    const int pieceSize = length / (length / MAX_PIECE_PAYLOAD + 1) + 1;
    int offset = 0;
    do {
        sendPiece(message, peer, offset, pieceSize);
        offset += pieceSize;
    } while (offset < length);
}

void NetHost::sendToAll(Packet& message) {
    for (BasicLink* node = nodes.firstChild; node; node = node->next) {
        sendMessage(message, static_cast<Node*>(node));
    }
}

void NetHost::sendPiece(Packet& message, Node* peer, int offset, int length) {
    // The last piece is shortened to the bytes that remain, and its cleared flag tells the
    // receiver that the message is complete.
    const bool bMore = offset + length < message.getLength();
    if (!bMore) {
        length = message.getLength() - offset;
    }
    headerPacket.reset();
    uint32_t senderId = static_cast<uint32_t>(hostUID);
    headerPacket.doDWORD(senderId);
    // Numbering starts at 1, which leaves 0 free to mean that nothing is missing.
    int32_t sequence = ++peer->sequenceOut;
    headerPacket.doUInt(sequence);
    uint8_t morePieces = bMore ? 1 : 0;
    headerPacket.doBit(morePieces, 0);
    int32_t ack = peer->sequenceIn;
    headerPacket.doUInt(ack);
    // Only a message's first piece carries a resend request, because each call to
    // nextMissingSequence moves on to another gap.
    if (offset == 0) {
        if (int32_t missing = peer->nextMissingSequence(); missing > 0) {
            uint8_t command = RESEND_REQUEST;
            headerPacket.doBit(command, 0);
            headerPacket.doUInt(missing);
        }
    }
    uint8_t command = DATA;
    headerPacket.doBit(command, 0);
    headerPacket.doUInt(length);
    uint32_t checksum = message.crc32(offset, length);
    headerPacket.doDWORD(checksum);
    std::unique_ptr<Packet> piece = headerPacket.joinedWith(message, offset, length);
    piece->sequence = sequence;
    piece->bMorePieces = bMore;
    connection->sendRaw(*piece, peer->address);
    // The peer's queue takes ownership of the piece, so the caller may reuse its message
    // afterwards.
    peer->outQunacked.addChild(piece.release());
}

void NetHost::service() {
    processReadyMessages();
    dropSilentNodes();
}

void NetHost::processReadyMessages() {
    while (BasicLink* first = inQready.firstChild) {
        // Unlinking comes before processing, so a handler that disconnects the sender cannot have
        // this message deleted under it by destroyMessagesOf.
        inQready.removeChild(first);
        std::unique_ptr<Packet> message(static_cast<Packet*>(first));
        processPacket(*message);
    }
}

void NetHost::dropSilentNodes() {
    const double now = ryx->pTimeKeeper->getTime();
    for (BasicLink *node = nodes.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        auto* peer = static_cast<Node*>(node);
        if (now - peer->lastReceiveTime > timeout) {
            disconnectNode(peer, false);
            // The saved successor may be gone after onDisconnect has run, so the walk starts again
            // from the head.
            next = nodes.firstChild;
        }
    }
}

void NetHost::sendDisconnect(Node* peer) {
    Packet notice(Packet::NETWORK, OUT_OF_BAND_CAPACITY);
    uint32_t marker = OUT_OF_BAND_MARKER;
    uint32_t command = DISCONNECT_NOTICE;
    uint32_t senderId = static_cast<uint32_t>(hostUID);
    notice.doDWORD(marker);
    notice.doDWORD(command);
    notice.doDWORD(senderId);
    connection->sendRaw(notice, peer->address);
}

bool NetHost::isFull() const {
    // A single-peer host counts as one even with no nodes, so it is full whenever maxPlayers is 1
    // or less.
    const int peerCount = hostKind == HOST_KIND_SINGLE_PEER ? 1 : nodes.countChildren();
    return peerCount >= maxPlayers;
}

void NetHost::disconnectNode(Node* peer, bool bNotify) {
    if (bNotify && connection) {
        sendDisconnect(peer);
    }
    onDisconnect(peer);
    // Waiting messages point to the peer through pNode, so they must go before it does.
    destroyMessagesOf(peer);
    delete peer;
}

void NetHost::disconnectAll() {
    while (BasicLink* first = nodes.firstChild) {
        disconnectNode(static_cast<Node*>(first), true);
    }
}

void NetHost::destroyMessagesOf(const Node* peer) {
    for (BasicLink *node = inQready.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        if (static_cast<Packet*>(node)->pNode == peer) {
            delete node;
        }
    }
}
