#pragma once
#include "net/NetAddress.h"
#include "net/Packet.h"
#include "object/BasicLink.h"
#include "object/RyxBase.h"

#include <cstdint>
#include <string>

class NetConnection;
class Node;

// The connection manager of a server or a client: its connection, one Node per peer, the
// out-of-band handshake, messages cut into sequenced, checksummed pieces, resends on request, peers
// dropped after a silence, and the complete incoming messages handed to processPacket.
//
// Every datagram is untrusted. One that does not parse completely (a cut or malformed number, a
// payload that does not end the datagram, an unknown command, an over-long text) is dropped whole;
// a peer that sends more than a peer can legitimately make us hold is dropped.
class NetHost : public RyxBase {
public:
    // First word of an out-of-band datagram; no host id ever takes this value.
    static constexpr uint32_t OUT_OF_BAND_MARKER = 0xfefdfcfb;
    static constexpr int MAX_PIECE_PAYLOAD = 512;
    // A host of this kind counts as exactly one peer.
    static constexpr int HOST_KIND_SINGLE_PEER = 4;
    static constexpr double DEFAULT_TIMEOUT = 5.0;
    static constexpr int MAX_GAME_ID_LENGTH = 32;
    static constexpr int MAX_PLAYER_NAME_LENGTH = 16;
    // A piece is sent again only when it went out longer ago than this many round trips.
    static constexpr double RESEND_RTT_FACTOR = 1.1;
    // The lowest version of the game a host talks to, and the tolerance of the comparison.
    static constexpr const char16_t* MIN_VERSION_TEXT = u"0.00";
    static constexpr double VERSION_TOLERANCE = 0.001;
    // A player name is made unique with "-1" to "-15".
    static constexpr int MAX_NAME_SUFFIX = 15;

    // Text-table ids of the handshake messages.
    enum HandshakeText { ERRORSERVERISFULL = 587, ERRORINCOMPATIBLEGAME = 588, ERRORMINVERSIONCLIENT = 589,
                         ERRORMINVERSIONSERVER = 590 };
    enum OutOfBandCommand : uint32_t { CONNECT_REQUEST = 0, ACCEPT = 1, REJECT = 2, DISCONNECT_NOTICE = 3 };
    enum PieceCommand : uint8_t { RESEND_REQUEST = 0, DATA = 1 };

    NetHost(int hostKind, bool bServer, std::u16string gameId, double version, std::u16string playerName);
    ~NetHost() override;

    // A peer was accepted.
    virtual void onConnect(Node* peer);
    // A peer is being dropped.
    virtual void onDisconnect(Node* peer);
    // One complete message.
    virtual void processPacket(Packet& message);
    // A text for the local user (a reject or version message).
    virtual void onNetMessage(const std::u16string& text);
    // Sends what is pending.
    virtual void flush();
    // One received datagram: out-of-band or a piece of a peer.
    virtual void serviceInPacket(Packet& datagram);

    // Sends the message's bytes to one peer in pieces of at most MAX_PIECE_PAYLOAD bytes.
    void sendMessage(Packet& message, Node* peer);
    void sendToAll(Packet& message);
    // One normal datagram with the message's bytes from offset; kept until the peer acknowledges it.
    void sendPiece(Packet& message, Node* peer, int offset, int length);
    // Receives and dispatches every waiting datagram, processes the complete messages, then drops the
    // peers silent for longer than the time-out.
    void service();
    void serviceInPacketSpecial(Packet& datagram);
    void serviceInPacketNormal(Packet& datagram, uint32_t senderId);
    void sendAccept(Node* peer);
    void sendReject(const NetAddress& to, const std::u16string& message);
    void sendDisconnect(Node* peer);
    // A new peer at the datagram's sender, with the name made unique among the peers.
    Node* addNode(Packet& datagram, std::u16string name);
    bool isFull() const;
    // The peer with the id and, when an address is given, the same IPv4 address (any port).
    Node* findNode(int32_t id, const NetAddress* address) const;
    // The peer with the same IPv4 address and port.
    Node* findNodeByAddress(const NetAddress& address) const;
    bool nameExists(const std::u16string& name) const;
    // Optionally notifies the peer, tells onDisconnect, destroys its waiting messages and deletes it.
    void disconnectNode(Node* peer, bool bNotify);
    void disconnectAll();
    // The peer count as isFull counts it.
    int peerCount() const;

    NetConnection* connection = nullptr;
    bool bOwnsConnection = false;
    int32_t hostUID = 0;
    int32_t hostKind;
    // The peers, in joining order.
    BasicLink nodes;
    int32_t maxPlayers = 0;
    double timeout = DEFAULT_TIMEOUT;
    // Complete incoming messages waiting for processPacket.
    BasicLink inQready;
    bool bServer;
    Packet headerPacket{Packet::NETWORK, -1};
    std::u16string gameId;
    double version;
    std::u16string playerName;

private:
    // A normal datagram's header and its one data command, read completely before anything is used.
    struct PieceHeader {
        int32_t sequence = 0;
        bool bMorePieces = false;
        int32_t ack = 0;
        bool bResendRequest = false;
        int32_t resendSequence = 0;
        int32_t length = 0;
        uint32_t checksum = 0;
    };

    void receiveDatagrams();
    void processReadyMessages();
    void dropSilentNodes();
    void destroyMessagesOf(const Node* peer);
    static bool readPieceHeader(Packet& datagram, PieceHeader& header);
    void answerResendRequest(Node& peer, int32_t sequence);
    // False when the peer broke a bound and was dropped.
    bool takePayload(Packet& datagram, Node& peer, const PieceHeader& header);
    void answerConnectRequest(Packet& datagram);
    void takeAccept(Packet& datagram);
    void takeDisconnectNotice(Packet& datagram);
    bool isCompatibleGame(const std::u16string& peerGameId) const;
    static double minimumVersion();
    // A handshake report for the developer console.
    void report(const std::u16string& message) const;
    void sendOutOfBand(Packet& datagram, const NetAddress& to);
    std::u16string uniqueName(const std::u16string& name) const;
};
