/*
 * Drives one end of the game's datagram traffic, server or client. service() reads waiting
 * datagrams, and serviceInPacket splits them by their first word into out-of-band handshake
 * commands and sequenced pieces of a known peer. Pieces go to their Node together with the host,
 * messages waiting in inQready are passed to processPacket, and silent peers are dropped last.
 * Sending runs the other way: sendMessage cuts a message, and sendPiece adds a header, sends the
 * result and leaves a copy with the Node for resends. Dropping a peer deletes its Node, so code
 * that may have dropped one must not touch it again.
 */
#include "net/NetHost.h"

#include "core/Console.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/Node.h"
#include "text/TextMarkup.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <memory>

namespace {

// Room for the marker, the command and the longest text.
constexpr int OUT_OF_BAND_CAPACITY = 2 * Packet::BUFFERSIZE;

// Handshake lines are reported under this one name, whichever helper writes them.
const char16_t* const SPECIAL_FUNCTION = u"NetHost::serviceInPacketSpecial";

// The handshake texts of the current language; the built-in English ones without text tables.
std::u16string handshakeText(int id) {
    // Texts from the table are used as format strings too, so the two version texts must keep the
    // built-in order of placeholders: a string first, then a double.
    if (ryx->pLanguage) {
        return ryx->pLanguage->getText(id);
    }
    switch (id) {
    case NetHost::ERRORSERVERISFULL:
        return u"Server is full.";
    case NetHost::ERRORINCOMPATIBLEGAME:
        return u"Incompatible game.";
    case NetHost::ERRORMINVERSIONCLIENT:
        return u"You need at least version %s of the game (you have %.2lf).";
    default:
        return u"Server must be at least version %s of the game (it's %.2lf).";
    }
}

// A peer id drawn as two random halves, never the out-of-band marker.
int32_t drawNodeUID() {
    // The value travels as an unsigned word but is stored and compared as int32_t; the casts keep
    // the bits, so an id above 0x7fffffff simply shows as negative.
    uint32_t uid = random32();
    while (uid == NetHost::OUT_OF_BAND_MARKER) {
        uid = random32();
    }
    return static_cast<int32_t>(uid);
}

void writeOutOfBandHeader(Packet& datagram, uint32_t command) {
    // doDWORD takes its argument by reference because the same call also reads, so the constant
    // needs a local copy.
    uint32_t marker = NetHost::OUT_OF_BAND_MARKER;
    datagram.doDWORD(marker);
    datagram.doDWORD(command);
}

} // namespace

// connection stays null and maxPlayers stays 0 here. Until maxPlayers is raised, isFull() is true
// even without peers, and a server answers new connect requests with the "full" text.
NetHost::NetHost(int hostKind, bool bServer, std::u16string gameId, double version, std::u16string playerName)
    : hostKind(hostKind), bServer(bServer), gameId(std::move(gameId)), version(version),
      playerName(std::move(playerName)) {
    RYX_LOG(u"Creating %s host...", bServer ? u"SERVER" : u"CLIENT");
}

// Peers are disconnected while the connection still exists, because each gets a notice through it.
// In a base destructor the virtual onDisconnect resolves to the empty version above, so a derived
// class that must react has to disconnect its peers in its own destructor.
NetHost::~NetHost() {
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
    // Spreads the bytes evenly instead of leaving a tiny last piece. 1000 bytes give 1000 / 2 + 1
    // = 501, so pieces of 501 and 499; 512 bytes give 257 and 255. The result cannot exceed
    // MAX_PIECE_PAYLOAD.
    const int pieceSize = length / (length / MAX_PIECE_PAYLOAD + 1) + 1;
    int offset = 0;
    // The body runs once even for an empty message, which sends a piece with no payload that still
    // carries an acknowledgement.
    do {
        sendPiece(message, peer, offset, pieceSize);
        offset += pieceSize;
    } while (offset < length);
}

void NetHost::sendToAll(Packet& message) {
    // The message is cut anew for each peer, since sequence numbers, acknowledgements and resend
    // copies belong to the individual Node.
    for (BasicLink* node = nodes.firstChild; node; node = node->next) {
        sendMessage(message, static_cast<Node*>(node));
    }
}

// Writes the fields in exactly the order readPieceHeader reads them: sender id, sequence,
// more-pieces bit, acknowledgement, an optional resend request, then the data command with length
// and checksum. A change to one side needs the same change to the other.
void NetHost::sendPiece(Packet& message, Node* peer, int offset, int length) {
    const bool bMore = offset + length < message.getLength();
    // The last piece is shortened to what is left. For 1000 bytes, offset 501 and length 501 reach
    // 1002, so the length becomes 499.
    if (!bMore) {
        length = message.getLength() - offset;
    }
    headerPacket.reset();
    uint32_t senderId = static_cast<uint32_t>(hostUID);
    headerPacket.doDWORD(senderId);
    int32_t sequence = ++peer->sequenceOut;
    headerPacket.doUInt(sequence);
    uint8_t morePieces = bMore ? 1 : 0;
    headerPacket.doBit(morePieces, 0);
    int32_t ack = peer->sequenceIn;
    headerPacket.doUInt(ack);
    // A gap in the incoming sequence is asked for once per message, in its first piece, rather
    // than in each piece.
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
    // Ownership moves to the peer, so this has to follow the send, which still reads the piece.
    peer->addOutgoing(std::move(piece));
}

void NetHost::service() {
    receiveDatagrams();
    processReadyMessages();
    dropSilentNodes();
}

void NetHost::receiveDatagrams() {
    if (!connection) {
        return;
    }
    while (Packet* datagram = connection->receive()) {
        serviceInPacket(*datagram);
        // The connection may hand out its own reusable receive packet, which must survive; a
        // packet it does not claim belongs to this loop.
        if (!connection->isReceivePacket(datagram)) {
            delete datagram;
        }
    }
}

void NetHost::processReadyMessages() {
    // The head is read afresh on each pass because processPacket may drop a peer and delete its
    // queued messages. The current message is unlinked first, so such a drop cannot delete it a
    // second time.
    while (BasicLink* first = inQready.firstChild) {
        inQready.removeChild(first);
        std::unique_ptr<Packet> message(static_cast<Packet*>(first));
        processPacket(*message);
    }
}

void NetHost::dropSilentNodes() {
    const double time = netNow();
    for (BasicLink *node = nodes.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        auto* peer = static_cast<Node*>(node);
        if (time - peer->lastReceiveTime > timeout) {
            disconnectNode(peer, false);
            // onDisconnect may have removed further peers, which would leave the saved next
            // pointer dangling, so the scan restarts at the head.
            next = nodes.firstChild;
        }
    }
}

void NetHost::serviceInPacket(Packet& datagram) {
    // Marked before the first read, so that the parsing below already works on a checked packet.
    datagram.setChecked(true);
    if (datagram.getLength() < 4) {
        return;
    }
    uint32_t first = 0;
    datagram.doDWORD(first);
    if (first == OUT_OF_BAND_MARKER) {
        serviceInPacketSpecial(datagram);
    } else {
        serviceInPacketNormal(datagram, first);
    }
}

void NetHost::serviceInPacketNormal(Packet& datagram, uint32_t senderId) {
    // The peer must match by id and host address, but the port may differ. Once the header has
    // parsed, replies follow the port the datagram came from, which keeps a peer reachable when
    // its port changes.
    Node* peer = findNode(static_cast<int32_t>(senderId), &datagram.peerAddress);
    PieceHeader header;
    if (!peer || !readPieceHeader(datagram, header)) {
        return;
    }
    datagram.pNode = peer;
    peer->address.port = datagram.peerAddress.port;
    // Sequences up to sequenceIn are already taken in. Such a duplicate is ignored as a whole,
    // including its acknowledgement and any resend request.
    if (header.sequence <= peer->sequenceIn) {
        return;
    }
    // processAck has no parameter and works from the peer's own state, so lastAck is stored first.
    peer->lastAck = header.ack;
    peer->processAck();
    if (header.bResendRequest) {
        answerResendRequest(*peer, header.resendSequence);
    }
    // The order of the two conditions matters: after a false result from takePayload the peer is
    // deleted, and the short circuit keeps holdsTooManyUnacked from touching it.
    if (takePayload(datagram, *peer, header) && peer->holdsTooManyUnacked()) {
        RYX_LOG(u"Dropping %s: too many pieces unacknowledged", peer->address.toString());
        disconnectNode(peer, true);
    }
}

// Fills the header without changing any peer. One resend request may precede the data command; a
// second one fails the test for DATA. The corruption flag is tested at the end and covers the
// reads before it.
bool NetHost::readPieceHeader(Packet& datagram, PieceHeader& header) {
    datagram.doUInt(header.sequence);
    uint8_t bits = 0;
    datagram.doBit(bits, 0);
    header.bMorePieces = bits & 1;
    datagram.doUInt(header.ack);
    uint8_t command = 0;
    datagram.doBit(command, 0);
    if (command == RESEND_REQUEST) {
        header.bResendRequest = true;
        datagram.doUInt(header.resendSequence);
        datagram.doBit(command, 0);
    }
    // Exactly one data command, whose payload ends the datagram.
    if (!RYX_PACKET_CHECK(datagram, command == DATA)) {
        return false;
    }
    datagram.doUInt(header.length);
    datagram.doDWORD(header.checksum);
    // Equality with the remaining bytes also rules out a negative length, so takePayload can
    // extract the payload without another range test.
    return RYX_PACKET_CHECK(datagram, header.length == datagram.getRemaining()) && !datagram.isCorrupt();
}

void NetHost::answerResendRequest(Node& peer, int32_t sequence) {
    ++connection->getCurrentStats()->resendRequests;
    Packet* piece = peer.findOutgoing(sequence);
    // A recent copy may still be on its way, so the request is counted but not served yet. With an
    // rtt of 0.100, the piece must be more than 0.110 old. A sequence the peer no longer holds is
    // not served either.
    if (piece && netNow() - piece->time > RESEND_RTT_FACTOR * peer.rtt) {
        connection->sendRaw(*piece, peer.address);
        ++connection->getCurrentStats()->resends;
    }
}

// True means that the peer still exists, not that the payload was accepted: a checksum mismatch
// discards the piece and returns true as well.
bool NetHost::takePayload(Packet& datagram, Node& peer, const PieceHeader& header) {
    std::unique_ptr<Packet> piece = datagram.extractPacket(header.length);
    piece->sequence = header.sequence;
    piece->bMorePieces = header.bMorePieces;
    // destroyMessagesOf recognises a peer's queued packets by this pointer.
    piece->pNode = &peer;
    if (piece->crc32(0, header.length) != header.checksum) {
        RYX_LOG(u"WARNING: received corrupt packet contents (from=%s, sequence=%d)",
                datagram.peerAddress.toString(), header.sequence);
        return true;
    }
    if (!peer.newIncoming(std::move(piece), *this)) {
        RYX_LOG(u"Dropping %s: it sent more than a peer may have waiting", peer.address.toString());
        disconnectNode(&peer, true);
        return false;
    }
    return true;
}

void NetHost::serviceInPacketSpecial(Packet& datagram) {
    uint32_t command = 0;
    datagram.doDWORD(command);
    if (datagram.isCorrupt()) {
        return;
    }
    // Requests matter only to a server and accepts only to a client; rejects and disconnect
    // notices are handled on both sides. Unknown commands are ignored.
    switch (command) {
    case CONNECT_REQUEST:
        if (bServer) {
            answerConnectRequest(datagram);
        }
        break;
    case ACCEPT:
        if (!bServer) {
            takeAccept(datagram);
        }
        break;
    case REJECT: {
        std::u16string message;
        datagram.doUString(message);
        if (!datagram.isCorrupt()) {
            onNetMessage(message);
        }
        break;
    }
    case DISCONNECT_NOTICE:
        takeDisconnectNotice(datagram);
        break;
    default:
        break;
    }
}

// Reads game id, version and name in that order, with a test after each step, so a peer is added
// only once the whole request has been read and found acceptable. A request from an endpoint that
// already has a Node is reported and goes no further.
void NetHost::answerConnectRequest(Packet& datagram) {
    const NetAddress& sender = datagram.peerAddress;
    report(formatString(u"New Connect attempt from %s", sender.toString()));
    if (findNodeByAddress(sender)) {
        report(formatString(u"%s already exists", sender.toString()));
        return;
    }
    if (isFull()) {
        report(formatString(u"Sending FULL to %s", sender.toString()));
        sendReject(sender, handshakeText(ERRORSERVERISFULL));
        return;
    }
    std::u16string peerGameId;
    datagram.doUString(peerGameId, MAX_GAME_ID_LENGTH);
    if (datagram.isCorrupt()) {
        return;
    }
    if (!isCompatibleGame(peerGameId)) {
        sendReject(sender, handshakeText(ERRORINCOMPATIBLEGAME));
        return;
    }
    double peerVersion = 0;
    datagram.doFloat(peerVersion);
    if (datagram.isCorrupt()) {
        return;
    }
    // The tolerance absorbs rounding of the transmitted number. With a minimum of 0, a version is
    // refused only when it lies below -0.001.
    if (minimumVersion() > peerVersion + VERSION_TOLERANCE) {
        sendReject(sender, formatString(handshakeText(ERRORMINVERSIONCLIENT), MIN_VERSION_TEXT, peerVersion));
        return;
    }
    std::u16string name;
    datagram.doUString(name, MAX_PLAYER_NAME_LENGTH);
    if (datagram.isCorrupt()) {
        return;
    }
    report(u"Accepting connection...");
    Node* peer = addNode(datagram, name);
    // The accept goes out before onConnect, because the client can match pieces to this server
    // only after learning the server's id from it.
    sendAccept(peer);
    report(u"Done.");
    onConnect(peer);
}

// The client's half of the handshake, reading what sendAccept wrote. An incompatible game is
// answered with a reject to the server, while a version that is too low is only shown to the local
// user.
void NetHost::takeAccept(Packet& datagram) {
    const NetAddress& sender = datagram.peerAddress;
    report(formatString(u"Connection acccepted by %s", sender.toString()));
    if (isFull()) {
        return;
    }
    if (findNodeByAddress(sender)) {
        RYX_LOG_AS(SPECIAL_FUNCTION, u"%s already exists", sender.toString());
        return;
    }
    std::u16string serverGameId;
    datagram.doUString(serverGameId, MAX_GAME_ID_LENGTH);
    if (datagram.isCorrupt()) {
        return;
    }
    if (!isCompatibleGame(serverGameId)) {
        sendReject(sender, handshakeText(ERRORINCOMPATIBLEGAME));
        return;
    }
    double serverVersion = 0;
    datagram.doFloat(serverVersion);
    uint32_t serverId = 0;
    uint32_t ownId = 0;
    datagram.doDWORD(serverId);
    datagram.doDWORD(ownId);
    // The marker opens out-of-band datagrams and is never a sender id.
    if (datagram.isCorrupt() || serverId == OUT_OF_BAND_MARKER || ownId == OUT_OF_BAND_MARKER) {
        return;
    }
    if (minimumVersion() > serverVersion + VERSION_TOLERANCE) {
        onNetMessage(formatString(handshakeText(ERRORMINVERSIONSERVER), MIN_VERSION_TEXT, serverVersion));
        return;
    }
    Node* server = addNode(datagram, u"ServerPlayer");
    server->nodeUID = static_cast<int32_t>(serverId);
    // From now on this client signs its pieces with the id the server drew for it. It is set
    // before onConnect so that anything sent there already carries it.
    hostUID = static_cast<int32_t>(ownId);
    onConnect(server);
}

void NetHost::takeDisconnectNotice(Packet& datagram) {
    const NetAddress& sender = datagram.peerAddress;
    RYX_LOG_AS(SPECIAL_FUNCTION, u"%s: New DISCONNECT notify from %s", bServer ? u"SERVER" : u"CLIENT",
               sender.toString());
    if (datagram.getRemaining() < 4) {
        return;
    }
    uint32_t id = 0;
    datagram.doDWORD(id);
    // The id has to fit the sender's host address. No notice is sent back, since the other side
    // has already left.
    if (Node* peer = findNode(static_cast<int32_t>(id), &sender)) {
        disconnectNode(peer, false);
    }
}

// Demo and full versions do not mix: an own id with "demo" refuses a peer id without it, and the
// reverse. Upper and lower case count.
bool NetHost::isCompatibleGame(const std::u16string& peerGameId) const {
    const bool bPeerDemo = peerGameId.find(u"demo") != std::u16string::npos;
    const bool bOwnDemo = gameId.find(u"demo") != std::u16string::npos;
    return peerGameId.find(u"FVL") != std::u16string::npos && bPeerDemo == bOwnDemo;
}

double NetHost::minimumVersion() {
    return parseDouble(MIN_VERSION_TEXT);
}

// On the console when there is one (it logs the line too), else in the log.
void NetHost::report(const std::u16string& message) const {
    const std::u16string line =
        formatString(u"%s %s |   %s", bServer ? u"S      " : u"     C ", SPECIAL_FUNCTION, message);
    if (ryx && ryx->pConsole) {
        ryx->pConsole->printLine(line);
    } else {
        RYX_LOG_AS(SPECIAL_FUNCTION, u"%s", line);
    }
}

// Out-of-band datagrams get no sequence number and no resend copy, so a lost one is not repeated
// from here.
void NetHost::sendOutOfBand(Packet& datagram, const NetAddress& to) {
    connection->sendRaw(datagram, to);
}

void NetHost::sendAccept(Node* peer) {
    Packet datagram(Packet::NETWORK, OUT_OF_BAND_CAPACITY);
    writeOutOfBandHeader(datagram, ACCEPT);
    datagram.doUString(gameId);
    datagram.doFloat(version);
    uint32_t serverId = static_cast<uint32_t>(hostUID);
    uint32_t peerId = static_cast<uint32_t>(peer->nodeUID);
    datagram.doDWORD(serverId);
    datagram.doDWORD(peerId);
    sendOutOfBand(datagram, peer->address);
}

void NetHost::sendReject(const NetAddress& to, const std::u16string& message) {
    Packet datagram(Packet::NETWORK, OUT_OF_BAND_CAPACITY);
    writeOutOfBandHeader(datagram, REJECT);
    // doUString needs a modifiable string, hence the copy.
    std::u16string text = message;
    datagram.doUString(text);
    sendOutOfBand(datagram, to);
}

void NetHost::sendDisconnect(Node* peer) {
    Packet datagram(Packet::NETWORK, OUT_OF_BAND_CAPACITY);
    writeOutOfBandHeader(datagram, DISCONNECT_NOTICE);
    uint32_t senderId = static_cast<uint32_t>(hostUID);
    datagram.doDWORD(senderId);
    sendOutOfBand(datagram, peer->address);
}

Node* NetHost::addNode(Packet& datagram, std::u16string name) {
    // Pending output goes to the existing peers first, so the newcomer does not receive data
    // written before it joined.
    flush();
    // A peer's name is outside text: it carries no colour markup into our texts.
    name = TextMarkup::withoutSeparators(name);
    auto* peer = static_cast<Node*>(nodes.addChild(new Node));
    peer->address = datagram.peerAddress;
    // A client leaves the id alone here; takeAccept fills in the one the server sent.
    if (bServer) {
        peer->nodeUID = drawNodeUID();
    }
    // The name is tested after the markup is removed, so one that consisted of nothing else also
    // becomes "Anonymous".
    peer->playerName = uniqueName(name.empty() ? u"Anonymous" : name);
    return peer;
}

// Tries the plain name first, then numbered ones: with "Bob" and "Bob-1" present, a third "Bob"
// becomes "Bob-2". The number never goes past MAX_NAME_SUFFIX.
std::u16string NetHost::uniqueName(const std::u16string& name) const {
    std::u16string candidate = name;
    for (int suffix = 1; suffix <= MAX_NAME_SUFFIX && nameExists(candidate); ++suffix) {
        candidate = formatString(u"%s-%d", name, suffix);
    }
    return candidate;
}

int NetHost::peerCount() const {
    return hostKind == HOST_KIND_SINGLE_PEER ? 1 : nodes.countChildren();
}

bool NetHost::isFull() const {
    return peerCount() >= maxPlayers;
}

Node* NetHost::findNode(int32_t id, const NetAddress* address) const {
    for (BasicLink* node = nodes.firstChild; node; node = node->next) {
        auto* peer = static_cast<Node*>(node);
        if (peer->nodeUID == id && (!address || peer->address.sameHost(*address))) {
            return peer;
        }
    }
    return nullptr;
}

// The port counts here, unlike in findNode, so two clients behind one address can both join.
Node* NetHost::findNodeByAddress(const NetAddress& address) const {
    for (BasicLink* node = nodes.firstChild; node; node = node->next) {
        auto* peer = static_cast<Node*>(node);
        if (peer->address.sameEndpoint(address)) {
            return peer;
        }
    }
    return nullptr;
}

bool NetHost::nameExists(const std::u16string& name) const {
    for (BasicLink* node = nodes.firstChild; node; node = node->next) {
        if (static_cast<Node*>(node)->playerName == name) {
            return true;
        }
    }
    return false;
}

// The order is fixed: the notice needs the peer's address, onDisconnect needs a live Node, and
// queued messages must go before the Node their pNode refers to. The pointer is invalid for the
// caller afterwards.
void NetHost::disconnectNode(Node* peer, bool bNotify) {
    if (bNotify && connection) {
        sendDisconnect(peer);
    }
    onDisconnect(peer);
    destroyMessagesOf(peer);
    delete peer;
}

void NetHost::disconnectAll() {
    // Ends because deleting a Node also takes it out of the list; the head is read again each
    // time, as onDisconnect may change the list.
    while (BasicLink* first = nodes.firstChild) {
        disconnectNode(static_cast<Node*>(first), true);
    }
}

void NetHost::destroyMessagesOf(const Node* peer) {
    for (BasicLink *node = inQready.firstChild, *next = nullptr; node; node = next) {
        // Taken before the delete, which would invalidate node->next.
        next = node->next;
        if (static_cast<Packet*>(node)->pNode == peer) {
            delete node;
        }
    }
}
