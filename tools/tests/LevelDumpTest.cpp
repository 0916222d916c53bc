/*
 * Writes a small level with one engine and reads it back through LevelDump with another, then
 * compares the printed text. Lamp supplies one property of each kind that the dump has to print
 * and counts the replication hooks that run. writeLevel registers the objects with a role, fills
 * the lamp and returns the packet's bytes, which are then the only link between writer and reader.
 * One test checks the text and the hook count, the other cuts the bytes short and checks the
 * reported reason.
 */
#include "LevelDump.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "object/PropertyArray.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertySubObject.h"
#include "object/PropertyUString.h"
#include "object/RootObject.h"
#include "object/RuntimeClassManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// A level object with a resource, an embedded object and an array; it counts its replication hooks.
class Lamp : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // The lamp owns the array; a lamp that never got one holds null, which delete[] accepts.
    ~Lamp() override { delete[] heights; }
    void addPropertiesTo(PropertyContainer* list) override {
        // The inherited properties go in first, which is why the expected text opens with the
        // StateBase rows.
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyPointer(u"skin", Property::RESOURCE, &skin, &RyxBase::classRecord));
        list->addChild(new PropertyUString(u"name", 0, &name));
        list->addChild(new PropertySubObject(u"glow", 0, &glow));
        // The count stands ahead of the array, which holds a pointer to it; the expected dump has
        // the same order, heightCount = 2 and then array[2].
        list->addChild(new PropertyInt(u"heightCount", 0, &heightCount));
        list->addChild(new PropertyArray<float>(u"heights", 0, &heights, &heightCount));
    }
    // Both hooks add to one counter, so a single comparison with zero covers them.
    void netPostReplicate() override { ++hooks; }
    void netPostReplicateGlobal() override { ++hooks; }

    RyxBase* skin = nullptr;
    std::u16string name;
    RyxBase glow;
    int32_t heightCount = 0;
    float* heights = nullptr;
    // Static, because the test has no pointer to the lamps that are made while a dump runs.
    static inline int hooks = 0;
};

RuntimeClass Lamp::classRecord(u"Lamp", &RyxBase::classRecord,
                               [] { return static_cast<BasicLink*>(new Lamp); });

// A level whose lamp shows the resource registered as "snowflake" in the engine that wrote it.
std::vector<uint8_t> writeLevel() {
    // This engine ends with the function, so the caller's engine starts without the snowflake
    // resource and the dump has to take the name from the bytes.
    HeadlessRyx engine;
    RyxBase snowflake;
    engine->pResourceManager->addResource(&snowflake, u"snowflake");
    NetRole role(2, false, u"FVL", 1.11, u"writer", 0.05);
    role.registerObject(new RootObject, NetRole::ROOT_UID);
    auto* lamp = new Lamp;
    // The fixed UID makes the heading "COPYOBJ uid=9 Lamp" predictable.
    role.registerObject(lamp, 9);
    role.root->addChild(lamp);
    lamp->skin = &snowflake;
    lamp->name = u"porch";
    // Differs from the lamp's own state of 0, so the text shows which of the two StateBase blocks
    // is which.
    lamp->glow.state = 2;
    lamp->heightCount = 2;
    lamp->heights = new float[2]{1.5f, 3.0f};
    Packet level(Packet::NETWORK | Packet::PERSISTENT, -1);
    role.sendInitialState(&level);
    return std::vector<uint8_t>(level.data(), level.data() + level.getLength());
}

TEST(LevelDump, PrintsResourcesByTheirStoredNameAndRunsNoHooks) {
    RuntimeClassManager::getInstance().sortClasses();
    const std::vector<uint8_t> bytes = writeLevel();
    HeadlessRyx engine;
    std::ostringstream out;
    LevelDump dump(out);
    // Reset after the level is written, so that hooks run by the writer do not count against the
    // dump.
    Lamp::hooks = 0;
    ASSERT_TRUE(dump.run(bytes)) << dump.problem;
    const std::string text = out.str();
    // The search stops at "id=" because the number after it is not part of what the test fixes.
    EXPECT_NE(text.find("SPAWNNAMED Lamp id="), std::string::npos) << text;
    const std::string lamp = "COPYOBJ uid=9 Lamp\n"
                             "  StateBase\n  StateBase.state = 0\n  StateBase.timeInState = 0.0\n"
                             "  skin = \"snowflake\"\n  name = porch\n"
                             "  glow\n  glow.StateBase\n  glow.StateBase.state = 2\n  glow.StateBase.timeInState = 0.0\n"
                             "  heightCount = 2\n  heights = array[2]\n";
    EXPECT_NE(text.find(lamp), std::string::npos) << text;
    EXPECT_EQ(Lamp::hooks, 0);
}

TEST(LevelDump, ADamagedLevelStopsWithItsReason) {
    RuntimeClassManager::getInstance().sortClasses();
    std::vector<uint8_t> bytes = writeLevel();
    HeadlessRyx engine;
    // Only the tail is lost: the dump starts on good data and runs out at the end. The byte
    // position in the message is not compared.
    bytes.resize(bytes.size() - 2);
    std::ostringstream out;
    LevelDump dump(out);
    EXPECT_FALSE(dump.run(bytes));
    EXPECT_NE(dump.problem.find("the file is damaged near byte"), std::string::npos) << dump.problem;
}

}  // namespace
