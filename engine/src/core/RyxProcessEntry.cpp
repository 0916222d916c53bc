/*
 * Turns a flat process list into a tree and logs it with indentation. buildTree links each process
 * under its parent whatever the listing order, using findProcess for the lookup, and dump then
 * walks the result recursively.
 */
#include "core/RyxProcessEntry.h"

#include "core/Logger.h"
#include "util/StringUtils.h"

RyxProcessEntry::RyxProcessEntry(const platform::ProcessInfo& process)
    : processId(process.pid), parentProcessId(process.parentPid), exeName(utf8ToWide(process.exeName)) {}

void RyxProcessEntry::dump(const std::u16string& indent) {
    RYX_LOG(u"%s%s %s", indent, u"|_", exeName);
    // The bar continues below an entry that still has siblings to come.
    const std::u16string childIndent = indent + (next ? u"| " : u"  ");
    for (BasicLink* child = firstChild; child; child = child->next) {
        static_cast<RyxProcessEntry*>(child)->dump(childIndent);
    }
}

RyxProcessEntry* RyxProcessEntry::findProcess(int32_t id) {
    if (processId == id) {
        return this;
    }
    for (BasicLink* child = firstChild; child; child = child->next) {
        if (RyxProcessEntry* found = static_cast<RyxProcessEntry*>(child)->findProcess(id)) {
            return found;
        }
    }
    return nullptr;
}

std::unique_ptr<RyxProcessEntry> RyxProcessEntry::buildTree(const std::vector<platform::ProcessInfo>& processes) {
    auto root = std::make_unique<RyxProcessEntry>();
    for (const platform::ProcessInfo& process : processes) {
        auto* entry = new RyxProcessEntry(process);
        // Children listed before their parent move under it.
        for (BasicLink* node = root->firstChild; node;) {
            auto* orphan = static_cast<RyxProcessEntry*>(node);
            // Advanced before the move, because relinking the orphan under another parent changes
            // its next link.
            node = node->next;
            if (orphan->parentProcessId == entry->processId) {
                root->removeChild(orphan);
                entry->addChild(orphan);
            }
        }
        // The new entry is not linked in yet, so neither it nor the orphans it just took can be
        // found as its parent, and no cycle can form. Without a match it goes under the root:
        // listing 7 (parent 3) and then 3 (parent 1) gives root, 3, 7.
        RyxProcessEntry* parentEntry = root->findProcess(entry->parentProcessId);
        (parentEntry ? parentEntry : root.get())->addChild(entry);
    }
    return root;
}
