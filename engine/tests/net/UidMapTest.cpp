#include "net/UidMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

RyxBase* fake(int32_t uid) {
    return reinterpret_cast<RyxBase*>(static_cast<uintptr_t>(uid) * 16);
}

void expectSame(const UidMap& map, const std::map<int32_t, RyxBase*>& reference) {
    ASSERT_EQ(map.size(), reference.size());
    std::map<int32_t, RyxBase*> visited;
    for (const auto& [uid, object] : map) {
        EXPECT_TRUE(visited.emplace(uid, object).second) << "visited twice: " << uid;
    }
    EXPECT_EQ(visited, reference);
    for (const auto& [uid, object] : reference) {
        EXPECT_EQ(map.find(uid), object) << uid;
    }
}

TEST(UidMap, TakesEachUidOnceAndFindsIt) {
    UidMap map;
    EXPECT_EQ(map.find(1), nullptr);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.insert(1, fake(1)));
    EXPECT_FALSE(map.insert(1, fake(2)));
    EXPECT_EQ(map.find(1), fake(1));
    EXPECT_EQ(map.find(2), nullptr);
    EXPECT_EQ(map.find(0), nullptr);
    map.erase(7);
    EXPECT_EQ(map.size(), 1u);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(1), nullptr);
    EXPECT_EQ(map.begin(), map.end());
}

// Post-replication and the initial state walk the registry by ascending UID: a level's dense UIDs come
// out of the table already in that order.
TEST(UidMap, DenseUidsComeOutInAscendingOrder) {
    UidMap map;
    for (int32_t uid = 300; uid >= 1; --uid) {
        map.insert(uid, fake(uid));
    }
    std::vector<int32_t> visited;
    for (const auto& entry : map) {
        visited.push_back(entry.first);
    }
    ASSERT_EQ(visited.size(), 300u);
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
}

// Growth past several sizes and removals in every order keep each remaining entry reachable, whatever
// slots the probing put them in: dense UIDs as a level has them, and sparse ones as a damaged file might.
TEST(UidMap, StaysWholeThroughGrowthAndRemovals) {
    const struct {
        const char* name;
        int32_t first;
        int32_t step;
    } cases[] = {
        {"dense", 1, 1},
        {"sparse", 7, 65536},
        {"near the top", 0x7fffff00, 1},
        {"power-of-two strides", 1024, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UidMap map;
        std::map<int32_t, RyxBase*> reference;
        std::vector<int32_t> uids;
        for (int32_t i = 0; i < 200; ++i) {
            const int32_t uid = static_cast<int32_t>(static_cast<int64_t>(c.first) + int64_t(i) * c.step);
            if (uid <= 0) {
                break;
            }
            uids.push_back(uid);
            ASSERT_TRUE(map.insert(uid, fake(i + 1)));
            reference[uid] = fake(i + 1);
        }
        expectSame(map, reference);
        // Every third, then the rest from the back, checking after each round.
        for (size_t i = 0; i < uids.size(); i += 3) {
            map.erase(uids[i]);
            reference.erase(uids[i]);
        }
        expectSame(map, reference);
        for (size_t i = uids.size(); i-- > 0;) {
            map.erase(uids[i]);
            reference.erase(uids[i]);
            if (i % 17 == 0) {
                expectSame(map, reference);
            }
        }
        EXPECT_TRUE(map.empty());
    }
}

} // namespace
