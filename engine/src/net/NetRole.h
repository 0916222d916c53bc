#pragma once
#include "net/NetHost.h"
#include "net/NetStats.h"
#include "net/Packet.h"
#include "net/ReplicationRole.h"
#include "net/UidMap.h"
#include "text/PlacedText.h"
#include "util/MersenneTwister.h"
#include "util/V3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class DemoPlayback;
class FontQuad;
class DemoRecorder;
class RootObject;
class RuntimeClass;

// The first two bits of every record of a replication message.
enum class PacketCommand : uint8_t { SPAWNOBJ = 0, SPAWNNAMED = 1, COPYOBJ = 2, RPC = 3 };

// The replication layer between the transport and the server: the registry of replicated objects by
// UID, the four replication commands written into one outgoing packet and carried out on arrival, and
// the replicated tree run on the role's own clock with a fixed network tick.
//
// Messages from a peer arrive in checked packets: a record that names no class, an object that cannot
// be created, an unknown or already taken UID or a malformed value drops the rest of the message with a
// log line. The same faults in the program's own level packets are fatal. The server owns the tree: a
// spawn or copy record from a peer drops the rest of the message too.
class NetRole : public NetHost, public ReplicationRole {
  public:
    // Remote-call classes are counted per class index; the registry must hold fewer classes.
    static constexpr int RPCCOUNT = 1536;
    static constexpr int FRAME_STATISTICS = 7;
    // A clock further behind its due tick than this many intervals skips ahead instead of catching up.
    static constexpr int MAX_INTERVALS_BEHIND = 100;
    static constexpr int32_t ROOT_UID = 1;
    static constexpr int COMMAND_BITS = 2;
    // The engine's debugLevel bit that shows the overlay.
    static constexpr int DEBUG_LEVEL_OVERLAY = 0x200;
    static constexpr float OVERLAY_TEXT_OFFSET = 150.0f;
    static constexpr float OVERLAY_GROUP_STEP = 20.0f;
    static constexpr float OVERLAY_LINE_STEP = 10.0f;

    NetRole(int hostKind, bool bServer, std::u16string gameId, double version, std::u16string playerName,
            double networkTickInterval);
    // Unregisters every object, ends the replicated tree and the registered objects outside it.
    ~NetRole() override;

    // THEROLE as a network role; fatal when no role is current.
    static NetRole* current();

    bool isServer() const override { return bServer; }
    NetRole* asNetRole() override { return this; }
    RyxBase* lookupObject(int32_t uid) const override;
    RyxBase* findObject(int32_t uid) override;
    bool isReadingLevel() const override { return bReadingLevel; }
    bool acceptsLevelAdoption(RyxBase* adopter, RyxBase* child) override;
    void registerObject(RyxBase* object, int32_t uid) override;
    void sendRPC(RPC& call) override;
    // Deletes a registered object on every side through the root object.
    void netDelete(RyxBase* object) override;

    // A null object is ignored. The root object stops being the root when it is unregistered.
    void unregisterObject(RyxBase* object);
    void sendSpawn(RyxBase* object);
    // Every object as SPAWNNAMED in ascending UID order, then every object's state as COPYOBJ in the
    // same order, into the packet or, when null, into outPacket.
    void sendInitialState(Packet* packet);
    // netPostReplicateGlobal once on every object registered now, in ascending UID order.
    void postReplicateGlobalAll();
    // Empties the registry: every object is unregistered first, then the replicated tree and the
    // registered objects outside it are deleted.
    void endRegisteredObjects();

    // Advances the role clock by the frame step, takes in what arrived on a network tick, ticks the
    // tree and sends the commands of the interval; THEROLE is this role meanwhile and null afterwards.
    void tick(double time, double dt) override;
    void render() override;
    // Hands the packet to the demo recorder, then reads and performs commands until the packet ends or
    // turns out corrupt.
    void processPacket(Packet& packet) override;
    void flush() override;
    // Performs one command.
    virtual void processCommand(Packet& packet, int command);
    // With the overlay's debugLevel bit: the role's statistics as text lines from the position down and
    // three graphs of the connection's traffic near the bottom of the view.
    virtual void drawDebugOverlay(V3 position, FontQuad* font);
    // The overlay's text lines, each with its place.
    std::vector<PlacedText> debugOverlayLines(V3 position);

    RootObject* root = nullptr;
    // MT19937 state, seeded by a received RootObject::seedRandom call.
    MersenneTwister random;
    int32_t nextObjectUID;
    int32_t resultCode = 0;
    bool bAllowNewObjectRegistations = true;
    // A checked level packet is being read: its spawn and copy records are the level's own, and the
    // objects' post-replication waits (in copy order) until the whole tree has been checked.
    bool bReadingLevel = false;
    std::vector<int32_t> copiedLevelUIDs;
    // During a level read: the object being copied and the holder of each embedded object that took
    // children.
    RyxBase* levelCopyTarget = nullptr;
    std::unordered_map<const RyxBase*, RyxBase*> levelHolders;
    // The level editor edits the running level: level objects stop their game logic.
    bool bEditing = false;
    // Change of the engine's frame statistics during the last tick and the last render.
    std::array<int32_t, FRAME_STATISTICS> tickStatistics{};
    std::array<int32_t, FRAME_STATISTICS> renderStatistics{};
    UidMap objectMap;
    // Optional: every processed message is recorded; a player replaces the host's service.
    std::unique_ptr<DemoRecorder> pDemoRecorder;
    std::unique_ptr<DemoPlayback> pDemoPlayback;
    Packet outPacket{Packet::NETWORK, -1};
    bool bNetworkTick = false;
    int32_t networkTickCount = 0;
    double roleTime = 0;
    double frameStep = 0;
    double nextNetworkTick = 0;
    double networkTickInterval;
    std::array<int32_t, RPCCOUNT> rpcCountNow{};
    std::array<int32_t, RPCCOUNT> rpcCountLast{};

  protected:
    // Adds the commands written during a level read to the connection's current interval: a level read
    // counts them here instead of reading the clock for each one.
    void countLevelCommands();

  private:
    void writeCommand(Packet& packet, PacketCommand command);
    void advanceClock();
    // The network tick's intake: one due demo record, or what the host received.
    void takeInMessages();
    // Whether a record of this command may come from where the packet came from.
    bool acceptsCommandFrom(Packet& packet, int command);
    void spawnObject(Packet& packet, bool bNamed);
    bool canSpawn(Packet& packet, const RuntimeClass* objectClass, int32_t uid) const;
    void copyObject(Packet& packet);
    void executeCall(Packet& packet);

    std::array<int32_t, NetStats::COMMAND_COUNTS> levelCommandCounts{};
};
