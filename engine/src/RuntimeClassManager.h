#pragma once
#include "RuntimeClass.h"

#include <cstdint>
#include <vector>

// The registry of every runtime class record, complete before the program's entry point runs.
class RuntimeClassManager {
public:
    static RuntimeClassManager& getInstance();

    // Builds classArray once, sorted by name, and numbers the records; equal names set bBadClasses.
    void sortClasses();
    RuntimeClass* findById(uint32_t id) const;
    RuntimeClass* findByIndex(int32_t index) const;

    bool bBadClasses = false;
    std::vector<RuntimeClass*> classArray;
    // The most recently registered record; each record's next leads to the one before it.
    RuntimeClass* head = nullptr;

private:
    RuntimeClassManager() = default;
};
