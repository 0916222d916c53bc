#pragma once
#include "object/RuntimeClass.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// The registry of every runtime class record, complete before the program's entry point runs.
class RuntimeClassManager {
public:
    static RuntimeClassManager& getInstance();

    // Builds classArray once, sorted by name, and numbers the records; equal names set bBadClasses.
    void sortClasses();
    // Selection sort by name (UTF-16 units as unsigned numbers); true when two names are equal.
    static bool sortByName(std::vector<RuntimeClass*>& records);
    RuntimeClass* findById(uint32_t id) const;
    RuntimeClass* findByIndex(int32_t index) const;
    // Records registered or destroyed after sorting keep the id lookup in step with the list.
    void onRegistered(RuntimeClass* record);
    void onDestroyed(RuntimeClass* record);

    bool bBadClasses = false;
    std::vector<RuntimeClass*> classArray;
    // The most recently registered record; each record's next leads to the one before it.
    RuntimeClass* head = nullptr;

private:
    RuntimeClassManager() = default;

    // Built with classArray: packets look classes up by id once per object they read. Like the list,
    // it finds the record registered last under an id.
    std::unordered_map<uint32_t, RuntimeClass*> classById;
};
