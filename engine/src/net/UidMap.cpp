#include "net/UidMap.h"

#include "core/ErrorManager.h"

#include <bit>

RyxBase* UidMap::find(int32_t uid) const {
    if (slots.empty() || uid == EMPTY) {
        return nullptr;
    }
    for (size_t slot = home(uid);; slot = next(slot)) {
        if (slots[slot].first == uid) {
            return slots[slot].second;
        }
        if (slots[slot].first == EMPTY) {
            return nullptr;
        }
    }
}

bool UidMap::insert(int32_t uid, RyxBase* object) {
    RYX_ASSERT(uid != EMPTY);
    if ((count + 1) * 2 > slots.size()) {
        grow();
    }
    size_t slot = home(uid);
    for (; slots[slot].first != EMPTY; slot = next(slot)) {
        if (slots[slot].first == uid) {
            return false;
        }
    }
    slots[slot] = Entry(uid, object);
    ++count;
    return true;
}

// Linear probing without tombstones: the entries after the hole that would no longer be reached from
// their home slot move back into it.
void UidMap::erase(int32_t uid) {
    if (slots.empty() || uid == EMPTY) {
        return;
    }
    size_t hole = home(uid);
    while (slots[hole].first != uid) {
        if (slots[hole].first == EMPTY) {
            return;
        }
        hole = next(hole);
    }
    for (size_t slot = next(hole); slots[slot].first != EMPTY; slot = next(slot)) {
        const size_t wanted = home(slots[slot].first);
        // The entry may fill the hole when the hole lies cyclically between its home slot and its slot.
        const bool bMoves = hole <= slot ? wanted <= hole || wanted > slot : wanted <= hole && wanted > slot;
        if (bMoves) {
            slots[hole] = slots[slot];
            hole = slot;
        }
    }
    slots[hole] = Entry(EMPTY, nullptr);
    --count;
}

void UidMap::clear() {
    slots.clear();
    count = 0;
}

// A UID below the table's size is its own slot, so the dense UIDs of a level never collide and are
// visited in ascending order; the bits above the table's index are scattered over it, so UIDs a multiple
// of the size apart do not pile up in one slot.
size_t UidMap::home(int32_t uid) const {
    const auto key = static_cast<uint32_t>(uid);
    const uint32_t above = key >> std::countr_zero(slots.size());
    return (key + above * 0x9E3779B1u) & (slots.size() - 1);
}

void UidMap::grow() {
    std::vector<Entry> old = std::move(slots);
    slots.assign(old.empty() ? FIRST_CAPACITY : old.size() * 2, Entry(EMPTY, nullptr));
    count = 0;
    for (const Entry& entry : old) {
        if (entry.first != EMPTY) {
            insert(entry.first, entry.second);
        }
    }
}
