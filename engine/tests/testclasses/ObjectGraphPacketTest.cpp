/*
 * Copies object graphs by writing them into an ObjectGraphPacket and reading them back from the
 * same packet. The nodes carry a value, children and a plain pointer, so the tests can tell
 * whether shared objects and cycles keep their shape. Their notes of the replication hooks show at
 * what point a copy is registered with the current role.
 */
#include "net/ObjectGraphPacket.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/RuntimeClassManager.h"
#include "support/FakeRole.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A node with a value and a plain reference to another node; it notes its replication hooks.
class GraphNode : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // The packet copies what this list names, so a member left out would keep its default in the
    // copy. The base list comes first, as it holds what every object shares.
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyInt(u"value", 0, &value));
        list->addChild(new PropertyPointer(u"other", 0, &other, &RyxBase::classRecord));
    }
    // The UID in the note tells whether the object was registered when the hook ran; -1 means it
    // was not.
    void netPostReplicate() override { hooks.push_back("post:" + std::to_string(objectUID)); }
    void netPostReplicateGlobal() override { hooks.push_back("global:" + std::to_string(objectUID)); }

    int32_t value = 0;
    RyxBase* other = nullptr;
    std::vector<std::string> hooks;
};

// Reading makes each node through this factory, found by the class record, before filling in its
// properties.
RuntimeClass GraphNode::classRecord(u"zzGraphNode", &RyxBase::classRecord,
                                    [] { return static_cast<BasicLink*>(new GraphNode); });

constexpr int COPY_FLAGS = Packet::LOCAL_COPY | Packet::PERSISTENT;

// Writes the object into a fresh copy packet and reads the copy back.
GraphNode* copyOf(GraphNode* original) {
    // doPointer2 writes or reads according to the packet's direction, so the same call serves both
    // halves. The end check catches a read that takes fewer bytes than were written. The caller
    // owns the copy.
    ObjectGraphPacket packet(COPY_FLAGS, 0x100000);
    RyxBase* pointer = original;
    packet.doPointer2(pointer);
    packet.rewindToRead();
    RyxBase* copy = nullptr;
    packet.doPointer2(copy);
    EXPECT_TRUE(packet.isAtEnd());
    return static_cast<GraphNode*>(copy);
}

// Both children point at one object that is no child of the parent. Copied once per reference, it
// would give two objects and the copied children would differ.
TEST(ObjectGraphPacket, SharedObjectsAreCopiedOnce) {
    GraphNode parent;
    auto* left = static_cast<GraphNode*>(parent.addChild(new GraphNode));
    auto* right = static_cast<GraphNode*>(parent.addChild(new GraphNode));
    GraphNode shared;
    shared.value = 77;
    left->other = &shared;
    right->other = &shared;

    std::unique_ptr<GraphNode> copy(copyOf(&parent));
    ASSERT_EQ(copy->countChildren(), 2);
    auto* copyLeft = static_cast<GraphNode*>(copy->firstChild);
    auto* copyRight = static_cast<GraphNode*>(copy->lastChild);
    ASSERT_NE(copyLeft->other, nullptr);
    EXPECT_NE(copyLeft->other, &shared);
    EXPECT_EQ(copyLeft->other, copyRight->other);
    EXPECT_EQ(static_cast<GraphNode*>(copyLeft->other)->value, 77);
    // The shared copy is in no tree, so freeing the copied parent doesn't free it; it is deleted
    // once, through one of its two references.
    delete copyLeft->other;
}

// The child points back at its parent, whose state is still being written at that moment. Two
// markers, one for each node, show that the reference became an index; writing the parent again
// would never end.
TEST(ObjectGraphPacket, BackReferencesAreWrittenAsIndices) {
    GraphNode parent;
    auto* child = static_cast<GraphNode*>(parent.addChild(new GraphNode));
    child->other = &parent;
    ObjectGraphPacket packet(COPY_FLAGS, 256);
    RyxBase* pointer = &parent;
    packet.doPointer2(pointer);
    // One object marker per object state: the parent's state is not written again for the back-reference.
    const std::string bytes(packet.data(), packet.data() + packet.getLength());
    int markers = 0;
    for (size_t at = bytes.find("\xfb\xfc\xfd\xfe"); at != std::string::npos;
         at = bytes.find("\xfb\xfc\xfd\xfe", at + 1)) {
        ++markers;
    }
    EXPECT_EQ(markers, 2);
    packet.rewindToRead();
    RyxBase* copy = nullptr;
    packet.doPointer2(copy);
    std::unique_ptr<RyxBase> owner(copy);
    EXPECT_EQ(static_cast<GraphNode*>(copy->firstChild)->other, copy);
}

TEST(ObjectGraphPacket, NullIsOneZeroByte) {
    ObjectGraphPacket packet(COPY_FLAGS, 16);
    RyxBase* none = nullptr;
    EXPECT_FALSE(packet.doPointer2(none));
    EXPECT_EQ(packet.getLength(), 1);
    EXPECT_EQ(packet.data()[0], 0);
    packet.rewindToRead();
    // Starts as a non-null pointer, so that the null found afterwards must come from the read.
    RyxBase* readBack = &packet;
    EXPECT_FALSE(packet.doPointer2(readBack));
    EXPECT_EQ(readBack, nullptr);
}

// The hooks of the copy still see UID -1; only then does the role give it 40 from its counter. The
// original keeps UID 3, which the copy must not claim.
TEST(ObjectGraphPacket, RegisteredCopiesGetANewUidAfterTheirHooks) {
    RuntimeClassManager::getInstance().sortClasses();
    GraphNode original;
    FakeRole role;
    role.nextObjectUID = 40;
    role.registerObject(&original, 3);
    std::unique_ptr<GraphNode> copy(copyOf(&original));
    EXPECT_EQ(copy->objectUID, 40);
    EXPECT_EQ(copy->hooks, (std::vector<std::string>{"post:-1", "global:-1"}));
    role.unregisterAll();
}

// A role is current here as well, yet the copy gets neither hooks nor a UID, because the original
// had none.
TEST(ObjectGraphPacket, UnregisteredCopiesStayUnregistered) {
    GraphNode original;
    FakeRole role;
    std::unique_ptr<GraphNode> copy(copyOf(&original));
    EXPECT_EQ(copy->objectUID, -1);
    EXPECT_TRUE(copy->hooks.empty());
}

}  // namespace
