#include "FuzzSupport.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "object/ObjectLink.h"
#include "object/PropertyArray.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReference.h"
#include "object/PropertySubObject.h"
#include "object/PropertyUString.h"
#include "object/RootObject.h"
#include "object/RuntimeClassManager.h"

#include <cstddef>
#include <cstdint>

// A role receives one replication message from a peer: byte 0 chooses a client or a server role, the
// rest is the message. Whatever the bytes, processing never takes the fatal path, never touches memory
// outside what it owns, and the role frees everything the message built when it ends.

namespace {

// A level object with one property of each kind a message can reach.
class RoleFuzzNode : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    RoleFuzzNode() : link(this) {}
    ~RoleFuzzNode() override { delete[] samples; }

    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyBool(u"flag", 0, &flag));
        list->addChild(new PropertyInt(u"number", 0, &number));
        list->addChild(new PropertyFloat(u"x", Property::QUANTIZED, &x));
        list->addChild(new PropertyUString(u"label", 0, &label));
        list->addChild(new PropertyInt(u"sampleCount", 0, &sampleCount));
        list->addChild(new PropertyArray<float>(u"samples", 0, &samples, &sampleCount));
        list->addChild(new PropertyPointer(u"other", 0, &other, &RyxBase::classRecord));
        list->addChild(new PropertyReference<RyxBase>(u"target", 0, &link));
        list->addChild(new PropertyPointer(u"skin", Property::RESOURCE, &skin, &RyxBase::classRecord));
        list->addChild(new PropertySubObject(u"part", 0, &part));
    }

    bool flag = false;
    int32_t number = 0;
    float x = 0;
    std::u16string label;
    int32_t sampleCount = 0;
    float* samples = nullptr;
    RyxBase* other = nullptr;
    ObjectLink link;
    RyxBase* skin = nullptr;
    RyxBase part;
};

RuntimeClass RoleFuzzNode::classRecord(u"zzRoleFuzzNode", &RyxBase::classRecord,
                                       [] { return static_cast<BasicLink*>(new RoleFuzzNode); });

struct Setup {
    Setup() {
        installThrowingFatalErrorSink();
        engine->pResourceManager->addResource(&snow, u"snow");
        RuntimeClassManager::getInstance().sortClasses();
    }
    HeadlessRyx engine;
    RyxBase snow;
};

constexpr int32_t FIRST_UID = 100;

// A root (UID 1) with two nodes below it (UIDs 2 and 3), and a free node (UID 4).
void spawnObjects(NetRole& role) {
    role.registerObject(new RootObject, NetRole::ROOT_UID);
    for (int32_t uid = 2; uid <= 4; ++uid) {
        auto* node = new RoleFuzzNode;
        role.registerObject(node, uid);
        if (uid < 4) {
            role.root->addChild(node);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    // One client and one server role, emptied and set up afresh for every input.
    static NetRole roles[] = {{2, false, u"FVL", 1.11, u"Fuzz", 0.05},
                              {2, true, u"FVL", 1.11, u"Fuzz", 0.05}};
    if (size < 1 || size > 0x10000) {
        return 0;
    }
    NetRole& role = roles[data[0] & 1];
    role.nextObjectUID = FIRST_UID;
    role.random = MersenneTwister();
    role.outPacket.reset();
    spawnObjects(role);
    const int count = static_cast<int>(size - 1);
    Packet message(Packet::NETWORK, count);
    message.loadReceived(data + 1, count, true);
    try {
        RoleScope scope(&role, nullptr);
        role.processPacket(message);
    } catch (const FatalError&) {
        // A message from a peer must never take the fatal path.
        __builtin_trap();
    }
    role.endRegisteredObjects();
    return 0;
}
