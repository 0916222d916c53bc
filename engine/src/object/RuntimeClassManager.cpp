/*
 * Makes class records findable by id and by index. Records join a linked list as they are
 * constructed; sortClasses later builds the array and the id map from it. Until then findById
 * walks the list, while findByIndex returns null. When records share an id, the newest one is
 * found either way.
 */
#include "object/RuntimeClassManager.h"

RuntimeClassManager& RuntimeClassManager::getInstance() {
    // Created on first use, so records in different files can register during static
    // initialisation in any order.
    static RuntimeClassManager instance;
    return instance;
}

void RuntimeClassManager::sortClasses() {
    if (!classArray.empty()) {
        return;
    }
    for (RuntimeClass* r = head; r; r = r->next) {
        classArray.push_back(r);
    }
    // The sort stands on the left of the "or" so that a bBadClasses already set can't skip it.
    bBadClasses = sortByName(classArray) || bBadClasses;
    const size_t count = classArray.size();
    for (size_t i = 0; i < count; ++i) {
        classArray[i]->index = static_cast<int32_t>(i);
    }
    for (RuntimeClass* r = head; r; r = r->next) {
        // The list starts at the newest record and try_emplace keeps the first entry, so older
        // records don't replace it.
        classById.try_emplace(r->id, r);
    }
}

bool RuntimeClassManager::sortByName(std::vector<RuntimeClass*>& records) {
    // Any two equal names meet while the smallest of the rest is sought.
    bool bEqualNames = false;
    const size_t count = records.size();
    // Written as i + 1 < count because count - 1 would wrap around for an empty array.
    for (size_t i = 0; i + 1 < count; ++i) {
        size_t smallest = i;
        for (size_t j = i + 1; j < count; ++j) {
            const int order = records[j]->name.compare(records[smallest]->name);
            if (order == 0) {
                bEqualNames = true;
            } else if (order < 0) {
                smallest = j;
            }
        }
        std::swap(records[i], records[smallest]);
    }
    return bEqualNames;
}

RuntimeClass* RuntimeClassManager::findById(uint32_t id) const {
    if (!classById.empty()) {
        const auto found = classById.find(id);
        return found == classById.end() ? nullptr : found->second;
    }
    for (RuntimeClass* r = head; r; r = r->next) {
        if (r->id == id) {
            return r;
        }
    }
    return nullptr;
}

RuntimeClass* RuntimeClassManager::findByIndex(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < classArray.size() ? classArray[static_cast<size_t>(index)]
                                                                         : nullptr;
}

void RuntimeClassManager::onRegistered(RuntimeClass* record) {
    if (!classById.empty()) {
        classById.insert_or_assign(record->id, record);
    }
}

void RuntimeClassManager::onDestroyed(RuntimeClass* record) {
    const auto found = classById.find(record->id);
    if (found == classById.end() || found->second != record) {
        return;
    }
    classById.erase(found);
    // The destructor calls this before unlinking the record, hence the test against it; the newest
    // remaining record with the same id takes over.
    for (RuntimeClass* r = head; r; r = r->next) {
        if (r->id == record->id && r != record) {
            classById.emplace(r->id, r);
            return;
        }
    }
}
