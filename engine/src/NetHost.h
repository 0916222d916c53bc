#pragma once
#include "BasicLink.h"
#include "Packet.h"
#include "RyxBase.h"

#include <cstdint>
#include <string>

class NetConnection;
class Node;

// The connection manager of a server or a client: its connection, one Node per peer, messages cut
// into sequenced, checksummed pieces, and the complete incoming messages handed to processPacket.
class NetHost : public RyxBase {
public:
    // First word of an out-of-band datagram; no host id ever takes this value.
    static constexpr uint32_t OUT_OF_BAND_MARKER = 0xfefdfcfb;
    static constexpr int MAX_PIECE_PAYLOAD = 512;
    // A host of this kind counts as exactly one peer.
    static constexpr int HOST_KIND_SINGLE_PEER = 4;
    static constexpr double DEFAULT_TIMEOUT = 5.0;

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
    // A text for the local user.
    virtual void onNetMessage(const std::u16string& text);
    // Sends what is pending.
    virtual void flush();

    // Sends the message's bytes to one peer in pieces of at most MAX_PIECE_PAYLOAD bytes.
    void sendMessage(Packet& message, Node* peer);
    void sendToAll(Packet& message);
    // One normal datagram with the message's bytes from offset; kept until the peer acknowledges it.
    void sendPiece(Packet& message, Node* peer, int offset, int length);
    // Processes the complete messages waiting in inQready, then drops peers silent for too long.
    void service();
    void sendDisconnect(Node* peer);
    bool isFull() const;
    // Optionally notifies the peer, tells onDisconnect, destroys its waiting messages and deletes it.
    void disconnectNode(Node* peer, bool bNotify);
    void disconnectAll();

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
    void processReadyMessages();
    void dropSilentNodes();
    void destroyMessagesOf(const Node* peer);
};
