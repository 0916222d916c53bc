/*
 * Checks the class records that give engine classes an id, a parent and a factory, and the manager
 * that sorts and numbers them. An id is the hash of the class name, unless a record is registered
 * by hash, when the name is made from the id instead. Sorting by name gives a record its index,
 * which findByIndex() then takes as its key.
 */
#include "object/BasicLink.h"
#include "object/RuntimeClassManager.h"
#include "object/RyxBase.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeClass, IdsAreNameHashes) {
    EXPECT_EQ(RuntimeClass::hashName(u"RPC"), 0x00016765u);
    EXPECT_EQ(RuntimeClass::hashName(u"BasicLink"), 0x1d88b430u);
    EXPECT_EQ(RuntimeClass::hashName(u""), 0u);
    EXPECT_EQ(BasicLink::classRecord.id, 0x1d88b430u);
    EXPECT_EQ(RyxBase::classRecord.id, 0xcb09033eu);
}

TEST(RuntimeClass, HashedRegistrationIsNamedByItsId) {
    // The name is an underscore and eight hex digits, padded with zeros. index stays -1 until the
    // manager numbers the record.
    RuntimeClass hashed(0x04790976u, &RyxBase::classRecord, nullptr);
    EXPECT_EQ(hashed.name, u"_04790976");
    EXPECT_EQ(hashed.id, 0x04790976u);
    EXPECT_EQ(hashed.index, -1);
}

TEST(RuntimeClass, RootNamesItselfAsParentAndKindOfFollowsParents) {
    // BasicLink has a null parent, so the walk up from RyxBase ends there. A class counts as its
    // own kind.
    EXPECT_EQ(BasicLink::classRecord.parent, nullptr);
    EXPECT_TRUE(RyxBase::classRecord.isKindOf(&RyxBase::classRecord));
    EXPECT_TRUE(RyxBase::classRecord.isKindOf(&BasicLink::classRecord));
    EXPECT_FALSE(BasicLink::classRecord.isKindOf(&RyxBase::classRecord));
}

TEST(RuntimeClass, FactoryCreatesObjectOfTheClass) {
    BasicLink* object = RyxBase::classRecord.factory();
    EXPECT_EQ(object->getClass(), &RyxBase::classRecord);
    delete object;
}

TEST(RuntimeClassManager, SortsByUnsignedUnitsWithPrefixesFirst) {
    RuntimeClass contextBlender(u"ContextBlender", nullptr, nullptr);
    RuntimeClass context(u"Context", nullptr, nullptr);
    RuntimeClass hashed(0x1169646au, nullptr, nullptr);
    RuntimeClass renderable(u"Renderable", nullptr, nullptr);
    RuntimeClass rpc(u"RPC", nullptr, nullptr);
    std::vector<RuntimeClass*> records{&hashed, &renderable, &contextBlender, &rpc, &context};
    // False means no duplicates. Units compare by value: P (0x50) comes before e (0x65), so RPC
    // precedes Renderable, and the underscore (0x5f) follows the capitals.
    EXPECT_FALSE(RuntimeClassManager::sortByName(records));
    std::vector<std::u16string> names;
    for (RuntimeClass* r : records) {
        names.push_back(r->name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Context", u"ContextBlender", u"RPC", u"Renderable",
                                                  u"_1169646a"}));
}

TEST(RuntimeClassManager, EqualNamesAreBad) {
    RuntimeClass first(u"Twice", nullptr, nullptr);
    RuntimeClass other(u"Other", nullptr, nullptr);
    RuntimeClass second(u"Twice", nullptr, nullptr);
    // The equal names are apart in the input, so comparing neighbours can find them only after
    // sorting.
    std::vector<RuntimeClass*> records{&first, &other, &second};
    EXPECT_TRUE(RuntimeClassManager::sortByName(records));
}

TEST(RuntimeClassManager, SortingNumbersRecordsOnce) {
    RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    manager.sortClasses();
    const std::vector<RuntimeClass*> first = manager.classArray;
    // A second call must leave the order and the numbers alone.
    manager.sortClasses();
    EXPECT_EQ(manager.classArray, first);
    EXPECT_FALSE(manager.bBadClasses);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->index, static_cast<int32_t>(i));
        EXPECT_EQ(manager.findByIndex(first[i]->index), first[i]);
        EXPECT_EQ(manager.findById(first[i]->id), first[i]);
    }
}

}  // namespace
