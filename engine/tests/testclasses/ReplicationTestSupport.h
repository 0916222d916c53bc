#pragma once
#include "core/HeadlessRyx.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "net/Server.h"
#include "object/RootObject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The UIDs of the test objects whose netPostReplicate ran, in order.
// The flags of a level file: network-replicated and persistent properties.
constexpr int LEVEL_FLAGS = Packet::NETWORK | Packet::PERSISTENT;

inline std::vector<int32_t> postReplicateLog;

// A root with a replicated title; it notes what it sees when the level's objects are all there.
class TestRoot : public RootObject {
    RYX_DECLARE_CLASS()

  public:
    void addPropertiesTo(PropertyContainer* list) override;
    void netPostReplicate() override { postReplicateLog.push_back(objectUID); }
    void netPostReplicateGlobal() override;

    std::u16string title;
    int globalCalls = 0;
    ReplicationRole* roleAtGlobal = nullptr;
    bool bRegistrationsAllowedAtGlobal = false;
};

// A level object with one property of each common kind.
class TestItem : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    void addPropertiesTo(PropertyContainer* list) override;
    void netPostReplicate() override {
        ++postReplicateCalls;
        postReplicateLog.push_back(objectUID);
    }

    int32_t count = 0;
    float weight = 0;
    double precise = 0;
    std::u16string label;
    bool bActive = false;
    RyxBase* partner = nullptr;
    RyxBase* skin = nullptr;
    int postReplicateCalls = 0;
};

// An object whose only own property is a string, so its state can be written by hand.
class TestLabel : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    void addPropertiesTo(PropertyContainer* list) override;

    std::u16string text;
};

class TestServer : public Server {
  public:
    TestServer();
    RootObject* createRootObject() override { return new TestRoot; }
};

// A client role for the tests: the program itself never sends a connect request. It keeps every
// message it processes.
class TestClient : public NetRole {
  public:
    TestClient();
    void sendConnectRequest(const NetAddress& server);
    void processPacket(Packet& message) override;

    std::vector<std::vector<uint8_t>> messages;
};

// A headless engine on injected clocks with a fixed random seed and a log file of its own.
class ReplicationTest : public ::testing::Test {
  protected:
    static constexpr int64_t COUNTER_FREQUENCY = 1000000;
    static constexpr uint32_t RANDOM_SEED = 4242;

    ReplicationTest();
    ~ReplicationTest() override;

    // Moves both clocks on; the next frame's step is the time since the previous frame.
    void advance(double seconds);
    // Ends a frame period with the engine's frame timer, as the frame loop does.
    void endFrame(double seconds);
    std::string logText() const;
    // A server with an emulated connection on the local host, as the level flow creates it.
    std::unique_ptr<TestServer> makeServer() const;

    TemporaryFolder folder;
    int64_t counter = 1000;
    uint32_t milliseconds = 0;
    std::unique_ptr<HeadlessRyx> engine;
    RyxBase snowflake;
};

// The class, UID and property descriptions of an object and, indented, of its children.
std::string describeTree(RyxBase* object, int depth = 0);
// The bytes written so far, read back in the given mode.
std::unique_ptr<Packet> readable(const Packet& written, bool bChecked);
