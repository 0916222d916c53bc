#pragma once
#include "object/RyxBase.h"

#include <ryx/platform/System.h>

#include <memory>
#include <string>
#include <vector>

// One process of the system information dump's process tree; its children are its child processes.
class RyxProcessEntry : public RyxBase {
public:
    RyxProcessEntry() = default;
    explicit RyxProcessEntry(const platform::ProcessInfo& process);

    // Logs "|_" and the executable name after the indent, then the children one level deeper.
    void dump(const std::u16string& indent);
    // The entry with the process id in this subtree, depth first; null when there is none.
    RyxProcessEntry* findProcess(int32_t processId);

    // Builds the tree under a root entry (process id -1, empty name) from processes in listing order.
    static std::unique_ptr<RyxProcessEntry> buildTree(const std::vector<platform::ProcessInfo>& processes);

    int32_t processId = -1;
    int32_t parentProcessId = 0;
    std::u16string exeName;
};
