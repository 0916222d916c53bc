/*
 * Compares the runtime class registry with a fixed table of names, ids, parents and indices.
 * sortedRegistry sorts the one shared manager and gives a map by name, in which the tests look up
 * the table's rows. Parents are written in the table under readable names, so registeredNameOf
 * turns them into the registered ones before they are compared. Awaited classes may be absent: the
 * registry test passes over their rows, and the index test is skipped until all of them are there.
 */
#include "object/RuntimeClassManager.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace {

// One expected registry record. All its texts are views of string literals, so the table can be a
// constant and owns nothing.
struct ClassRow {
    // The place in name order, counted from 0. The order goes by character code, where the
    // underscore follows the capitals, so the hashed names come after all the plain ones, from
    // index 47 on.
    int32_t index;
    // The name exactly as registered. A hashed name is an underscore and the id as eight
    // lower-case hex digits, so 0x00015fd2 becomes _00015fd2. With the leading zeros kept, the
    // hashed rows are in order of their ids too.
    std::u16string_view name;
    // For a plain name this is the hash of the name. For a hashed one it is the number that the
    // name spells out.
    uint32_t id;
    // The class a hashed registration stands for, or the remote call it carries.
    std::u16string_view className;
    // The parent's class; empty for a root.
    std::u16string_view parent;
};

// Every registered class, in name order, so each row's first column is its index.
constexpr ClassRow kClassTable[] = {
    {0, u"BasicLink", 0x1d88b430u, u"", u""},
    {1, u"Camera", 0xa3626d09u, u"", u"RyxBase"},
    {2, u"Console", 0x307201d3u, u"", u"Context"},
    {3, u"Context", 0x30726545u, u"", u"RyxBase"},
    {4, u"ContextBlender", 0x7ebfa6c1u, u"", u"Context"},
    {5, u"ContextManager", 0xb4734c80u, u"", u"Context"},
    {6, u"ErrorManager", 0x2a617545u, u"", u""},
    {7, u"FileManager", 0x8bade65bu, u"", u""},
    {8, u"FontCache", 0x71a2052bu, u"", u"RyxBase"},
    {9, u"FontCacheEntry", 0xda19e11du, u"", u"RyxBase"},
    {10, u"FontGDI", 0x1760950bu, u"", u"RyxBase"},
    {11, u"FontQuad", 0x03798622u, u"", u"RyxBase"},
    {12, u"Logger", 0xb95aee60u, u"", u""},
    {13, u"Property", 0x27124125u, u"", u"RyxBase"},
    {14, u"PropertyArrayBase", 0x7b02bcffu, u"", u"Property"},
    {15, u"PropertyBool", 0xfb0e6391u, u"", u"Property"},
    {16, u"PropertyClass", 0x5ceb0edbu, u"", u"PropertyContainer"},
    {17, u"PropertyContainer", 0x96027d88u, u"", u"Property"},
    {18, u"PropertyDWORD", 0x5cf15265u, u"", u"Property"},
    {19, u"PropertyDouble", 0xfce30b20u, u"", u"Property"},
    {20, u"PropertyEnumBase", 0x61c9ef15u, u"", u"Property"},
    {21, u"PropertyFloat", 0x5d21919bu, u"", u"Property"},
    {22, u"PropertyInt", 0xc98c3030u, u"", u"Property"},
    {23, u"PropertyPointer", 0x342cd926u, u"", u"Property"},
    {24, u"PropertyRPCBase", 0x83095445u, u"", u"PropertyContainer"},
    {25, u"PropertyReferenceBase", 0x01ee39efu, u"", u"PropertyPointer"},
    {26, u"PropertySecureInt", 0x57fc9bf7u, u"registered only (no object of it is ever made)", u"Property"},
    {27, u"PropertySubObject", 0x755d50e6u, u"", u"Property"},
    {28, u"PropertyUColor", 0x216b6859u, u"", u"Property"},
    {29, u"PropertyUString", 0x7488a8b1u, u"", u"Property"},
    {30, u"Quad", 0x002e694bu, u"", u"Skin"},
    {31, u"RPC", 0x00016765u, u"", u""},
    {32, u"Renderable", 0xca6316f4u, u"", u"RyxBase"},
    {33, u"ResourceManager", 0xa220f4c3u, u"", u""},
    {34, u"Ryx", 0x00016ce3u, u"", u""},
    {35, u"RyxAudio", 0x2c220b35u, u"", u""},
    {36, u"RyxBase", 0xcb09033eu, u"", u"BasicLink"},
    {37, u"RyxBasePointer", 0xfd23251fu, u"", u"RyxBase"},
    {38, u"RyxGraphics", 0xf320a8f4u, u"", u""},
    {39, u"RyxInput", 0x2caf2d33u, u"", u""},
    {40, u"RyxNetwork", 0x815d7cadu, u"", u""},
    {41, u"Skin", 0x002f5895u, u"", u"RyxBase"},
    {42, u"Sound", 0x061cd029u, u"", u"RyxBase"},
    {43, u"SoundChannel", 0x014dcbe2u, u"", u"RyxBase"},
    {44, u"Texture", 0x36721011u, u"", u"RyxBase"},
    {45, u"TimeKeeper", 0xc793726bu, u"", u""},
    {46, u"VertexBuffer", 0x92258818u, u"", u"RyxBase"},
    {47, u"_00015fd2", 0x00015fd2u, u"Owl", u"ZynObject"},
    {48, u"_002961e9", 0x002961e9u, u"Home", u"ZynObject"},
    {49, u"_00297b55", 0x00297b55u, u"Hull", u"RyxBase"},
    {50, u"_002c1fad", 0x002c1fadu, u"Mole", u"ZynObject"},
    {51, u"_02468b57", 0x02468b57u, u"RPC RyxBase::rpcAddChild", u"RPC"},
    {52, u"_02613351", 0x02613351u, u"ContextStatistics", u"Overlay"},
    {53, u"_027b827a", 0x027b827au, u"PhysObject", u"ZynObject"},
    {54, u"_04790976", 0x04790976u, u"RootObject", u"RyxBase"},
    {55, u"_04a77e06", 0x04a77e06u, u"RPC EditorObject::construct", u"RPC"},
    {56, u"_04f38d2c", 0x04f38d2cu, u"Cargo", u"PhysObject"},
    {57, u"_052bf6a1", 0x052bf6a1u, u"Fence", u"BezierPath"},
    {58, u"_058a88f5", 0x058a88f5u, u"ContextPause", u"Overlay"},
    {59, u"_061505d7", 0x061505d7u, u"Santa", u"SantaBody"},
    {60, u"_0620ee08", 0x0620ee08u, u"Sweet", u"ZynObject"},
    {61, u"_08bceaae", 0x08bceaaeu, u"Reindeer", u"ZynObject"},
    {62, u"_09a252d1", 0x09a252d1u, u"Firefly", u"PathFollower"},
    {63, u"_0fb1ab34", 0x0fb1ab34u, u"BezierSegment", u"RyxBase"},
    {64, u"_1169646a", 0x1169646au, u"ZynObject", u"EditorObject"},
    {65, u"_136ce148", 0x136ce148u, u"HullSegment", u"RyxBase"},
    {66, u"_13c96f1e", 0x13c96f1eu, u"SkinDeformer", u"BezierPath"},
    {67, u"_144c541c", 0x144c541cu, u"RPC of BezierPath", u"RPC"},
    {68, u"_159b2aa2", 0x159b2aa2u, u"EditorProxy", u"RyxBase"},
    {69, u"_1820693d", 0x1820693du, u"RPC Terrain::construct", u"RPC"},
    {70, u"_1cef93a5", 0x1cef93a5u, u"ContextSky", u"ContextBlender"},
    {71, u"_1da9d98e", 0x1da9d98eu, u"BezierPath", u"ZynObject"},
    {72, u"_1e6d245e", 0x1e6d245eu, u"RPC of ContextHowToPlay", u"RPC"},
    {73, u"_1f838ac1", 0x1f838ac1u, u"Present", u"Cargo"},
    {74, u"_2006cb36", 0x2006cb36u, u"PhysPoint", u"RyxBase"},
    {75, u"_21ae2a05", 0x21ae2a05u, u"RPC RyxBase::rpcSetState", u"RPC"},
    {76, u"_25e2f3ed", 0x25e2f3edu, u"RPC of GameController", u"RPC"},
    {77, u"_287d9c35", 0x287d9c35u, u"RPC of ZynObject", u"RPC"},
    {78, u"_2956ea30", 0x2956ea30u, u"RPC of HullSegment", u"RPC"},
    {79, u"_2ad1388f", 0x2ad1388fu, u"VegetationBend", u"ZynObject"},
    {80, u"_2af28328", 0x2af28328u, u"PresentRuin", u"ZynObject"},
    {81, u"_31f2d51e", 0x31f2d51eu, u"EditorObject", u"Renderable"},
    {82, u"_36040e15", 0x36040e15u, u"Terrain", u"ZynObject"},
    {83, u"_378fed7a", 0x378fed7au, u"RPC of ContextEditor", u"RPC"},
    {84, u"_38d57d25", 0x38d57d25u, u"PathPlatform", u"PathFollower"},
    {85, u"_38d9c1cd", 0x38d9c1cdu, u"OverlayMiniMap", u"Overlay"},
    {86, u"_3a10f6fd", 0x3a10f6fdu, u"RPC OverlayHint::setHint", u"RPC"},
    {87, u"_3dccf29f", 0x3dccf29fu, u"BezierVertex", u"RyxBase"},
    {88, u"_4187dca4", 0x4187dca4u, u"RPC Sleigh::construct", u"RPC"},
    {89, u"_4229753a", 0x4229753au, u"ContextMenu", u"Context"},
    {90, u"_4472ef3a", 0x4472ef3au, u"RPC RootObject::netDelete", u"RPC"},
    {91, u"_4a48161e", 0x4a48161eu, u"SantaBody", u"PhysObject"},
    {92, u"_4f47049a", 0x4f47049au, u"SecretArea", u"Trigger"},
    {93, u"_500586f2", 0x500586f2u, u"RPC of GameController", u"RPC"},
    {94, u"_5123138d", 0x5123138du, u"Trigger", u"ZynObject"},
    {95, u"_5126c527", 0x5126c527u, u"TriggerHint", u"Trigger"},
    {96, u"_529b77f9", 0x529b77f9u, u"RPC of ContextStatistics", u"RPC"},
    {97, u"_550fdd6d", 0x550fdd6du, u"ScrollingSkinDeformer", u"SkinDeformer"},
    {98, u"_552fb633", 0x552fb633u, u"HullVertex", u"RyxBase"},
    {99, u"_58a6fe57", 0x58a6fe57u, u"RPC of MyRootObject (system message)", u"RPC"},
    {100, u"_5eb2c281", 0x5eb2c281u, u"Checkpoint", u"VegetationBend"},
    {101, u"_63db844d", 0x63db844du, u"RPC of GameController", u"RPC"},
    {102, u"_650f02f6", 0x650f02f6u, u"RPC ZynObject::createHull", u"RPC"},
    {103, u"_65271de5", 0x65271de5u, u"SleighHome", u"Home"},
    {104, u"_67719ab0", 0x67719ab0u, u"RPC RyxBase::rpcNetPostReplicate", u"RPC"},
    {105, u"_6a482018", 0x6a482018u, u"RPC TerrainDeco::construct", u"RPC"},
    {106, u"_6b924dc9", 0x6b924dc9u, u"RPC of LightCord", u"RPC"},
    {107, u"_6f069806", 0x6f069806u, u"RPC of SkinDeformer", u"RPC"},
    {108, u"_71539314", 0x71539314u, u"RPC of MyRootObject (closes the overlay)", u"RPC"},
    {109, u"_741997f6", 0x741997f6u, u"ContextHowToPlay", u"Overlay"},
    {110, u"_7b13321b", 0x7b13321bu, u"RPC RyxBase::rpcSetStateDelayed", u"RPC"},
    {111, u"_7e0bf63e", 0x7e0bf63eu, u"RPC of Vegetation (construct)", u"RPC"},
    {112, u"_7ecaa5e7", 0x7ecaa5e7u, u"Overlay", u"ContextMenu"},
    {113, u"_8f4c2c0a", 0x8f4c2c0au, u"RPC of EditorProxy (sets its owner)", u"RPC"},
    {114, u"_937119d5", 0x937119d5u, u"OverlayHint", u"Overlay"},
    {115, u"_96fe1530", 0x96fe1530u, u"TerrainDeco", u"ZynObject"},
    {116, u"_98af025c", 0x98af025cu, u"RPC RyxBase::rpcRemoveChild", u"RPC"},
    {117, u"_9a4605a1", 0x9a4605a1u, u"RPC RyxBase::rpcNetPostReplicateGlobal", u"RPC"},
    {118, u"_a0bbd901", 0xa0bbd901u, u"MyRootObject", u"RootObject"},
    {119, u"_a6bad06a", 0xa6bad06au, u"Area", u"ZynObject"},
    {120, u"_a84115c7", 0xa84115c7u, u"ContextEditor", u"Context"},
    {121, u"_ae3d0bb7", 0xae3d0bb7u, u"RPC of VegetationBend", u"RPC"},
    {122, u"_ae3f6255", 0xae3f6255u, u"RPC RyxBase::rpcDeleteChildren", u"RPC"},
    {123, u"_af993106", 0xaf993106u, u"RPC of GameController", u"RPC"},
    {124, u"_b009868a", 0xb009868au, u"Home0", u"Home"},
    {125, u"_b009868b", 0xb009868bu, u"Home1", u"Home"},
    {126, u"_b009868c", 0xb009868cu, u"Home2", u"Home"},
    {127, u"_b009868d", 0xb009868du, u"Home3", u"Home"},
    {128, u"_b009868e", 0xb009868eu, u"Home4", u"Home"},
    {129, u"_b37e5b0b", 0xb37e5b0bu, u"Rotator", u"ZynObject"},
    {130, u"_b50d302a", 0xb50d302au, u"WoodSign", u"ZynObject"},
    {131, u"_c202bd9b", 0xc202bd9bu, u"Hedgehog", u"PathFollower"},
    {132, u"_c730e76f", 0xc730e76fu, u"RPC MyRootObject::showOverlay", u"RPC"},
    {133, u"_c977b13c", 0xc977b13cu, u"Sleigh", u"Trigger"},
    {134, u"_ca411e92", 0xca411e92u, u"Switch", u"Trigger"},
    {135, u"_cfad751b", 0xcfad751bu, u"RPC RootObject::seedRandom", u"RPC"},
    {136, u"_cfb8ba75", 0xcfb8ba75u, u"RPC of OverlayMiniMap (construct)", u"RPC"},
    {137, u"_d30e441b", 0xd30e441bu, u"Springboard", u"Trigger"},
    {138, u"_d38f1056", 0xd38f1056u, u"Vegetation", u"ZynObject"},
    {139, u"_d4d5e7c9", 0xd4d5e7c9u, u"RPC of Fence (construct)", u"RPC"},
    {140, u"_dc51ec84", 0xdc51ec84u, u"Telescope", u"Trigger"},
    {141, u"_de571ec5", 0xde571ec5u, u"RPC of GameController", u"RPC"},
    {142, u"_e0ba3a03", 0xe0ba3a03u, u"Present0", u"Present"},
    {143, u"_e0ba3a04", 0xe0ba3a04u, u"Present1", u"Present"},
    {144, u"_e0ba3a05", 0xe0ba3a05u, u"Present2", u"Present"},
    {145, u"_e0ba3a06", 0xe0ba3a06u, u"Present3", u"Present"},
    {146, u"_e0ba3a07", 0xe0ba3a07u, u"Present4", u"Present"},
    {147, u"_e0ba3a08", 0xe0ba3a08u, u"Present5", u"Present"},
    {148, u"_e0ba3a09", 0xe0ba3a09u, u"Present6", u"Present"},
    {149, u"_e0ba3a0a", 0xe0ba3a0au, u"Present7", u"Present"},
    {150, u"_e0ba3a0b", 0xe0ba3a0bu, u"Present8", u"Present"},
    {151, u"_e0ba3a23", 0xe0ba3a23u, u"Present9", u"Present"},
    {152, u"_e0ba3e44", 0xe0ba3e44u, u"Present10", u"Present"},
    {153, u"_e0ba3e45", 0xe0ba3e45u, u"Present11", u"Present"},
    {154, u"_e0ba3e46", 0xe0ba3e46u, u"Present12", u"Present"},
    {155, u"_e0ba3e47", 0xe0ba3e47u, u"Present13", u"Present"},
    {156, u"_e7b91721", 0xe7b91721u, u"LightCord", u"SkinDeformer"},
    {157, u"_e9a63c55", 0xe9a63c55u, u"SweetPath", u"BezierPath"},
    {158, u"_eabb58a6", 0xeabb58a6u, u"ContextHud", u"Context"},
    {159, u"_efb170fd", 0xefb170fdu, u"RPC of Hull", u"RPC"},
    {160, u"_f80c3083", 0xf80c3083u, u"Sack", u"Present"},
    {161, u"_f9d47497", 0xf9d47497u, u"PathFollower", u"ZynObject"},
    {162, u"_ff6c9f1e", 0xff6c9f1eu, u"GameController", u"Context"},
};

// Classes whose code is still on its way; until all of them register, the indices cannot match.
constexpr std::u16string_view kAwaitedClasses[] = {
    u"Property",
    u"PropertyArrayBase",
    u"PropertyBool",
    u"PropertyClass",
    u"PropertyContainer",
    u"PropertyDWORD",
    u"PropertyDouble",
    u"PropertyEnumBase",
    u"PropertyFloat",
    u"PropertyInt",
    u"PropertyPointer",
    u"PropertyRPCBase",
    u"PropertyReferenceBase",
    u"PropertySecureInt",
    u"PropertySubObject",
    u"PropertyUColor",
    u"PropertyUString",
    u"RPC",
    u"RyxBasePointer",
};

// Test messages go to narrow streams, so names are turned into UTF-8 before they are printed.
std::string narrow(std::u16string_view text) {
    return wideToUtf8(text);
}

// The registered name of a class: its own name, or the hashed name of the row standing for it.
std::u16string_view registeredNameOf(std::u16string_view className) {
    // Goes through the table from the top and takes the first row that matches in either column.
    // RyxBase is found by its own name and stays as it is, while Present is found by the class it
    // stands for and gives _1f838ac1.
    for (const ClassRow& row : kClassTable) {
        // An empty argument would match the first row, whose class column is empty, and give
        // BasicLink. Callers therefore have to deal with roots before they ask. Texts that stand
        // in several rows, such as the remote calls of GameController, would give only the first
        // of them.
        if (row.name == className || row.className == className) {
            return row.name;
        }
    }
    // Records the failure and goes on. The empty name returned then makes the caller's comparison
    // or lookup fail as well.
    ADD_FAILURE() << "no row for class " << narrow(className);
    return {};
}

// Sorts the shared manager in place, so the order lasts beyond the call and tests that read the
// manager directly call this first. The map has its own copies of the names, but the records it
// points to still belong to the registry.
std::map<std::u16string, RuntimeClass*> sortedRegistry() {
    RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    manager.sortClasses();
    std::map<std::u16string, RuntimeClass*> byName;
    for (RuntimeClass* record : manager.classArray) {
        // A second record with the same name is not entered, which leaves the map smaller than the
        // class array. The registry test compares the two sizes to find such doubles.
        byName.emplace(record->name, record);
    }
    return byName;
}

// Joins the names of the awaited classes that are not registered, for the skip message. An empty
// result means that all of them are there, which is the condition for comparing indices.
std::string missingAwaitedClasses(const std::map<std::u16string, RuntimeClass*>& registry) {
    std::string missing;
    for (std::u16string_view name : kAwaitedClasses) {
        if (!registry.contains(std::u16string(name))) {
            // The separator goes in front of each name but the first, so the list neither begins
            // nor ends with a comma.
            missing += (missing.empty() ? "" : ", ") + narrow(name);
        }
    }
    return missing;
}

// Compares registered names. That is enough because the awaited classes all have plain names, the
// same in the table and in the registry.
bool isAwaited(std::u16string_view name) {
    for (std::u16string_view awaited : kAwaitedClasses) {
        if (awaited == name) {
            return true;
        }
    }
    return false;
}

// Needs no registered classes, since it only holds the table's own columns against the two name
// functions. A wrong digit in a row shows up here before it can confuse the registry tests.
TEST(ClassTable, IdsFollowFromNamesOrNamesFromIds) {
    for (const ClassRow& row : kClassTable) {
        // The leading underscore decides the direction: a hashed name is made from its id, and a
        // plain name gives its id. The readable class of a hashed row plays no part in this check.
        if (row.name.starts_with(u"_")) {
            EXPECT_EQ(RuntimeClass::hashedName(row.id), row.name) << row.index;
        } else {
            EXPECT_EQ(RuntimeClass::hashName(row.name), row.id) << narrow(row.name);
        }
    }
}

// Checks both directions: each row must have its record unless the class is awaited, and by the
// count at the end each record must have its row.
TEST(ClassTable, RegistryHoldsEveryRowWithItsIdAndParent) {
    const auto registry = sortedRegistry();
    const RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    // Read after sortedRegistry has sorted the classes, so a problem that the sorting marks is
    // seen too.
    EXPECT_FALSE(manager.bBadClasses);
    EXPECT_EQ(registry.size(), manager.classArray.size()) << "two records share a name";
    size_t rowsFound = 0;
    for (const ClassRow& row : kClassTable) {
        const auto found = registry.find(std::u16string(row.name));
        if (found == registry.end()) {
            // Only an awaited class may be absent. Its row is then left out of the count as well,
            // because it has no record to compare.
            EXPECT_TRUE(isAwaited(row.name)) << "not registered: " << narrow(row.name);
            continue;
        }
        ++rowsFound;
        const RuntimeClass* record = found->second;
        EXPECT_EQ(record->id, row.id) << narrow(row.name);
        // Looks the record up the other way, by id. If two records shared an id, one of their rows
        // would get the wrong record here.
        EXPECT_EQ(manager.findById(row.id), record) << narrow(row.name);
        // An empty parent column marks a root, whose record must have no parent. This case has to
        // come first, because registeredNameOf must not be asked for an empty name.
        if (row.parent.empty()) {
            EXPECT_EQ(record->parent, nullptr) << narrow(row.name);
        } else if (record->parent) {
            // The row for Owl names ZynObject as its parent, while the record's parent is
            // registered as _1169646a, so the name is translated first.
            EXPECT_EQ(record->parent->name, registeredNameOf(row.parent)) << narrow(row.name);
        } else {
            // A missing parent gets its own message, since there is no parent record whose name
            // could be read.
            ADD_FAILURE() << narrow(row.name) << " has no parent, expected " << narrow(row.parent);
        }
    }
    // Row names differ from each other, so equal counts mean that no record is without a row. With
    // all 19 awaited classes absent, 144 of the 163 rows are found, and the registry must then
    // hold exactly 144.
    EXPECT_EQ(rowsFound, registry.size()) << "the registry holds classes outside the table";
}

TEST(ClassTable, SortedIndicesMatchTheTable) {
    const auto registry = sortedRegistry();
    const std::string missing = missingAwaitedClasses(registry);
    // One absent class moves all the later ones: without Property at 13, PropertyArrayBase would
    // go from 14 to 13. Comparing would then only repeat the same gap in row after row, so the
    // test ends here.
    if (!missing.empty()) {
        GTEST_SKIP() << "indices need the complete table; not yet registered: " << missing;
    }
    const RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    // Stops the test if the sizes differ, because each row's index is used for a lookup below and
    // an extra record would shift the rest.
    ASSERT_EQ(manager.classArray.size(), std::size(kClassTable));
    for (const ClassRow& row : kClassTable) {
        const RuntimeClass* record = manager.findByIndex(row.index);
        ASSERT_NE(record, nullptr);
        // Two things have to agree: the record found at a position must be the row's class, and
        // the record must carry that same position as its own index.
        EXPECT_EQ(record->name, row.name) << row.index;
        EXPECT_EQ(record->index, row.index) << narrow(row.name);
    }
}

// Follows one long chain from Present0 up to the root BasicLink, asking for each ancestor by its
// readable name. The map's at throws for an absent name, so a class missing from the chain fails
// the test and isn't passed over.
TEST(ClassTable, KindOfFollowsTheParentChain) {
    const auto registry = sortedRegistry();
    const RuntimeClass* present0 = registry.at(u"_e0ba3a03");
    for (std::u16string_view ancestor : {u"Present", u"Cargo", u"PhysObject", u"ZynObject", u"EditorObject",
                                         u"Renderable", u"RyxBase", u"BasicLink"}) {
        EXPECT_TRUE(present0->isKindOf(registry.at(std::u16string(registeredNameOf(ancestor)))))
            << narrow(ancestor);
    }
    // The relation goes upwards only: a Context is a RyxBase, but not the other way round.
    // Present0 and Context share the ancestor RyxBase on separate branches, so neither may count
    // as the other.
    EXPECT_TRUE(registry.at(u"Context")->isKindOf(registry.at(u"RyxBase")));
    EXPECT_FALSE(registry.at(u"RyxBase")->isKindOf(registry.at(u"Context")));
    EXPECT_FALSE(present0->isKindOf(registry.at(u"Context")));
}

} // namespace
