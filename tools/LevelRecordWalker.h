#pragma once
#include <cstdint>
#include <string>
#include <vector>

class NetRole;
class Packet;
class Property;
class RPC;
class RuntimeClass;
class RyxBase;

// Walks the replication records of a level file as a peer reads them, without starting the level or
// running replication hooks: spawned objects are created and registered in the given role, copied
// objects and calls are handed to the subclass. The bytes are untrusted: a damaged record stops the walk
// and problem says why.
class LevelRecordWalker {
  public:
    // True when every record was read.
    bool walk(const std::vector<uint8_t>& bytes, NetRole& role);

    std::string problem;

  protected:
    // The role a level is read in: a client, so that registering announces nothing.
    static constexpr int READER_HOST_KIND = 2;
    static constexpr double READER_TICK_INTERVAL = 0.05;

    virtual ~LevelRecordWalker() = default;

    // Whether a packet being read carries the property (the container's rule).
    static bool isRead(const Property& property);

    // A spawn record, before its class is checked.
    virtual void spawning(const RuntimeClass& objectClass, int32_t uid, bool bNamed);
    // Reads the state of a copy record into the object.
    virtual void copyState(Packet& level, int32_t uid, RyxBase& object) = 0;
    // A call record that was read whole.
    virtual void called(const RuntimeClass& callClass, const RPC& rpc);

  private:
    bool spawn(Packet& level, NetRole& role, bool bNamed);
    bool copy(Packet& level, NetRole& role);
    bool call(Packet& level);
};
