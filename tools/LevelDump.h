#pragma once
#include "LevelRecordWalker.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class Packet;
class PropertyContainer;
class RyxBase;

// Walks the replication records of a level file and prints them: each spawned object's class, id and
// UID, and each copied object's properties by name with their text forms. The spawned objects are
// registered in a role of their own so that references resolve; no level start and no replication
// hooks run. The bytes are read as untrusted: a damaged file stops the walk with a reason.
class LevelDump : public LevelRecordWalker {
  public:
    explicit LevelDump(std::ostream& out);

    // True when every record was printed; otherwise problem says why the walk stopped.
    bool run(const std::vector<uint8_t>& bytes);

  private:
    void spawning(const RuntimeClass& objectClass, int32_t uid, bool bNamed) override;
    void copyState(Packet& level, int32_t uid, RyxBase& object) override;
    void called(const RuntimeClass& callClass, const RPC& rpc) override;
    void printState(Packet& level, RyxBase& object, const std::string& prefix);
    void printProperties(Packet& level, PropertyContainer& list, const std::string& prefix);
    void printChildren(Packet& level, const std::string& prefix);
    std::string describeObject(const RyxBase* object) const;

    std::ostream& out;
};
