#pragma once
#include "net/Server.h"

#include <string>

// The game's server role of a level: its root is a MyRootObject, pointer events inside the level run
// with it as the current role, and a level is accepted only with the tree the game needs.
class GameServer : public Server {
  public:
    static constexpr double NETWORK_TICK_INTERVAL = 0.05;

    GameServer(int hostKind, int maxPlayers, std::u16string gameId, double version,
               std::u16string playerName);
    ~GameServer() override;

    // The tree, then the network debug overlay when there is a root.
    void render() override;
    RootObject* createRootObject() override;
    // Notes the digest of the state a joining peer is sent, then sends it.
    void onConnect(Node* peer) override;
    // UID 1 a MyRootObject with its player list and a GameController with its three layers and 17
    // lists, a Santa first in santaList and a Sleigh first in sleighList; otherwise what is missing.
    std::u16string checkLoadedLevel() override;

    // The MD5 of the initial state the last joining peer was sent, as hexadecimal digits.
    std::string joinedStateDigest;
};
