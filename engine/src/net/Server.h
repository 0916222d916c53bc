#pragma once
#include "net/NetRole.h"

#include <string>

class Node;
class Packet;
class RootObject;

// The authoritative role: owns the replicated tree whose root has UID 1, builds it from a level
// packet, and brings every new peer up to date with the whole registry.
class Server : public NetRole {
  public:
    Server(int hostKind, int maxPlayers, std::u16string gameId, double version, std::u16string playerName,
           double networkTickInterval);
    ~Server() override;

    // With a level packet (flags 5, reading): replays its commands with this server as THEROLE and new
    // registrations barred, then runs netPostReplicateGlobal on every object. Without one: a fresh root
    // from createRootObject. The host must have its connection.
    void start(Packet* level);
    // A level from outside the program (a user's file): the packet is read checked, its spawn and copy
    // records taken as the level's own. A damaged packet or a tree that checkLoadedLevel refuses leaves
    // an empty registry and no post-replication; failure then says why. True when the level stands.
    bool startChecked(Packet& level, std::u16string& failure);
    // What a loaded tree lacks for the game, or empty when it is whole; run before the post-replication.
    virtual std::u16string checkLoadedLevel() { return std::u16string(); }
    // Sends the peer the whole registry as one message, then tells the root object.
    void onConnect(Node* peer) override;
    void onDisconnect(Node* peer) override;
    // A new, unregistered root object of the game's class.
    virtual RootObject* createRootObject() = 0;

  private:
    void startFromLevel(Packet& level);
    void startEmpty();
};
