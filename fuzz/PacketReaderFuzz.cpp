/*
 * Takes byte 0 of the input as the choice of packet flags and reads the rest as a run of records,
 * until the packet ends or turns corrupt. Each record opens with a 3-bit command that selects what
 * is read: numbers, text, a class, pointers, one object's properties, a call or a nested packet. A
 * fresh role holds four spawned objects for each input, so a later record can meet what an earlier
 * one changed. The role ends the objects still alive after the last record, while the engine and
 * the class table are set up once and shared by all inputs.
 */
#include "FuzzSupport.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "net/Packet.h"
#include "net/ReplicationRole.h"
#include "object/ObjectLink.h"
#include "object/PropertyArray.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReference.h"
#include "object/PropertySubObject.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "object/RPC.h"
#include "object/RuntimeClassManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

// Reads bytes from a peer the way replication messages are read, in the packet's checked mode:
// whatever the bytes, reading may mark the packet corrupt but never ends the program, touches memory
// outside the buffer, leaks, or breaks the object tree.

namespace {

// An object with one property of every kind.
class FuzzNode : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    FuzzNode() : link(this) {}
    // The node owns samples. It stays null until something fills it, and delete[] on null does
    // nothing.
    ~FuzzNode() override { delete[] samples; }

    void addPropertiesTo(PropertyContainer* list) override {
        static const std::u16string names[] = {u"off", u"on", u"auto"};
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyBool(u"flag", 0, &flag));
        list->addChild(new PropertyInt(u"number", 0, &number));
        list->addChild(new PropertyInt(u"counter", Property::UNSIGNED, &counter));
        list->addChild(new PropertyDWORD(u"word", 0, &word));
        list->addChild(new PropertyUColor(u"colour", 0, &colour));
        list->addChild(new PropertyFloat(u"x", 0, &x));
        list->addChild(new PropertyFloat(u"y", Property::QUANTIZED, &y));
        list->addChild(new PropertyDouble(u"z", 0, &z));
        list->addChild(new PropertyUString(u"label", 0, &label));
        list->addChild(new PropertyEnum<int32_t>(u"mode", 0, &mode, 3, names));
        list->addChild(new PropertyInt(u"sampleCount", 0, &sampleCount));
        // The array finds its length through the address of sampleCount, so the two fields belong
        // together; the count is listed first.
        list->addChild(new PropertyArray<float>(u"samples", 0, &samples, &sampleCount));
        list->addChild(new PropertyPointer(u"other", 0, &other, &FuzzNode::classRecord));
        list->addChild(new PropertyReference<RyxBase>(u"target", 0, &link));
        list->addChild(new PropertyPointer(u"path", Property::RAW_POINTER, &path, &RyxBase::classRecord));
        list->addChild(new PropertyPointer(u"skin", Property::RESOURCE, &skin, &RyxBase::classRecord));
        list->addChild(new PropertySubObject(u"part", 0, &part));
    }

    bool flag = false;
    int32_t number = 0;
    int32_t counter = 0;
    uint32_t word = 0;
    uint32_t colour = 0;
    float x = 0;
    float y = 0;
    double z = 0;
    std::u16string label;
    int32_t mode = 0;
    int32_t sampleCount = 0;
    float* samples = nullptr;
    RyxBase* other = nullptr;
    ObjectLink link;
    RyxBase* path = nullptr;
    RyxBase* skin = nullptr;
    RyxBase part;
};

// The cast gives the lambda the return type BasicLink*; without it the type would be deduced as
// FuzzNode*.
RuntimeClass FuzzNode::classRecord(u"zzFuzzNode", &RyxBase::classRecord,
                                   [] { return static_cast<BasicLink*>(new FuzzNode); });

// A client role over a plain registry that owns nothing and deletes what the network deletes.
class FuzzRole : public ReplicationRole {
public:
    // The role makes itself current on construction, so it must exist before anything is read.
    // endAll takes it back, or the current role would point at a dead stack object after the
    // input.
    FuzzRole() { setCurrent(this); }

    bool isServer() const override { return false; }
    RyxBase* lookupObject(int32_t uid) const override {
        const auto it = objects.find(uid);
        return it == objects.end() ? nullptr : it->second;
    }
    // Reading a packet is expected to use lookupObject, which answers null for an unknown UID. A
    // call that arrives here ends the run at once, as does one to sendRPC.
    RyxBase* findObject(int32_t) override { __builtin_trap(); }
    // A UID registered twice maps to the newer object, but the older one stays in alive, so endAll
    // can still reach it.
    void registerObject(RyxBase* object, int32_t uid) override {
        object->objectUID = uid;
        objects[uid] = object;
        alive.insert(object);
    }
    void sendRPC(RPC&) override { __builtin_trap(); }
    // The UID is the key into objects, so the entry is erased before the UID is reset to -1, and
    // both happen before the object is gone.
    void netDelete(RyxBase* object) override {
        objects.erase(object->objectUID);
        alive.erase(object);
        object->objectUID = -1;
        delete object;
    }

    // Ends every object still alive, each tree from its root.
    void endAll() {
        // UIDs are cleared while all the objects still exist; the deletions below come last.
        for (auto& [uid, object] : objects) {
            object->objectUID = -1;
        }
        objects.clear();
        setCurrent(nullptr);
        std::vector<RyxBase*> roots;
        // Roots are collected before anything is deleted, because deleting a root also ends its
        // children and their parent pointers could no longer be read. With the spawned tree
        // unchanged, the roots are UIDs 1, 3 and 4, and UID 2 ends with its parent.
        for (RyxBase* object : alive) {
            if (!object->parent) {
                roots.push_back(object);
            }
        }
        for (RyxBase* root : roots) {
            delete root;
        }
    }

    std::unordered_map<int32_t, RyxBase*> objects;
    std::set<RyxBase*> alive;
};

// The members are built before the constructor body runs, so the engine and snow both exist when
// snow is added as a resource.
struct Setup {
    Setup() {
        installThrowingFatalErrorSink();
        engine->pResourceManager->addResource(&snow, u"snow");
        RuntimeClassManager::getInstance().sortClasses();
    }
    HeadlessRyx engine;
    RyxBase snow;
};

// UIDs 1 to 4: a root with one child, and two free objects.
void spawnObjects(FuzzRole& role) {
    RyxBase* objects[4];
    for (int i = 0; i < 4; ++i) {
        objects[i] = new FuzzNode;
        role.registerObject(objects[i], i + 1);
    }
    objects[0]->addChild(objects[1]);
}

// Reads a class and, if it is a call's class, creates the call, reads its arguments and runs it. A
// class of another kind ends the record after the class ID, and the next record starts there. A
// call whose arguments left the packet corrupt is freed without running.
void readCall(Packet& packet) {
    RuntimeClass* callClass = nullptr;
    packet.doClassID(callClass);
    const RpcClass* rpcClass = packet.isCorrupt() ? nullptr : RpcClass::fromRecord(callClass);
    if (!rpcClass) {
        return;
    }
    std::unique_ptr<RPC> call(rpcClass->createCall());
    call->netSerialize(packet);
    if (!packet.isCorrupt()) {
        call->executeLocally();
    }
}

void readRecord(Packet& packet, FuzzRole& role) {
    uint8_t command = 0;
    packet.doBits(command, 3);
    // Three bits give 0 to 7, so the default branch handles 7 alone.
    switch (command & 7) {
    case 0: {
        uint32_t u = 0;
        int32_t i = 0;
        packet.doUInt(u);
        packet.doInt(i);
        break;
    }
    case 1: {
        float half = 0;
        double single = 0;
        packet.doFloat16(half);
        packet.doFloat(single);
        break;
    }
    case 2: {
        std::u16string text;
        packet.doUString(text, 64);
        break;
    }
    case 3: {
        RuntimeClass* cls = nullptr;
        packet.doClassID(cls);
        break;
    }
    case 4: {
        RyxBase* object = nullptr;
        packet.doPointer2(object);
        packet.doResourcePointer2(object);
        packet.doRawPointer(object);
        break;
    }
    // An unknown UID ends the record with only the UID consumed. A known object reads its
    // properties over whatever earlier records left in them.
    case 5: {
        int32_t uid = 0;
        packet.doUInt(uid);
        if (RyxBase* object = packet.isCorrupt() ? nullptr : role.lookupObject(uid)) {
            object->netSerialize(packet);
        }
        break;
    }
    case 6:
        readCall(packet);
        break;
    default: {
        int32_t n = 0;
        packet.doUInt(n);
        // The length n comes from the input; when no part can be extracted the result is null and
        // the record ends.
        if (std::unique_ptr<Packet> part = packet.extractPacket(n)) {
            int32_t value = 0;
            part->doInt(value);
        }
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    // The limit is 65536 bytes including byte 0, so the packet holds 0 to 65535 bytes.
    if (size < 1 || size > 0x10000) {
        return 0;
    }
    const int flagChoices[] = {Packet::NETWORK, Packet::NETWORK | Packet::PERSISTENT, Packet::LOCAL_COPY,
                               Packet::LOCAL_COPY | Packet::PERSISTENT};
    const int count = static_cast<int>(size - 1);
    // Only the low two bits count: a first byte of 6 gives 6 & 3 = 2, which is LOCAL_COPY.
    Packet packet(flagChoices[data[0] & 3], count);
    packet.loadReceived(data + 1, count, true);
    FuzzRole role;
    spawnObjects(role);
    try {
        // Each pass reads at least a command, so the loop moves towards the end of the packet or a
        // corrupt mark.
        while (!packet.isAtEnd() && !packet.isCorrupt()) {
            readRecord(packet, role);
        }
    } catch (const FatalError&) {
        // Checked reading must never take the fatal path.
        __builtin_trap();
    }
    // The role has no destructor that deletes objects, so this call must run before it goes out of
    // scope.
    role.endAll();
    return 0;
}
