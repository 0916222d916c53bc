#pragma once
#include "object/RuntimeClass.h"

#include <cstdint>

// A node of the intrusive object tree. A node owns its children: destroying it destroys its subtree.
class BasicLink {
    RYX_DECLARE_ROOT_CLASS()

public:
    BasicLink() = default;
    BasicLink(const BasicLink&) = delete;
    BasicLink& operator=(const BasicLink&) = delete;
    // Leaves the parent's list, then deletes every child.
    virtual ~BasicLink();
    // Ends the node; engine objects replace this with their network-aware form.
    virtual void destroy();

    // Appends at the tail of the child list.
    BasicLink* addChild(BasicLink* node);
    void insertAfter(BasicLink* node, BasicLink* position);
    void insertBefore(BasicLink* node, BasicLink* position);
    void removeChild(BasicLink* node);
    // Deletes the children last first, never through destroy.
    void deleteAllChildren();
    int countChildren() const;
    // Sets bSkip of every direct child that is not pending deletion.
    void setChildrenSkipped(bool skipped);

    BasicLink* prev = nullptr;
    BasicLink* next = nullptr;
    BasicLink* firstChild = nullptr;
    BasicLink* lastChild = nullptr;
    BasicLink* parent = nullptr;
    bool bPendingDelete = false;
    bool bSkip = false;
    // Renewed whenever the node is linked or unlinked or a child of it is; never the same twice
    // (until the counter wraps), so a copy of a list's children stays valid while the stamp holds.
    uint32_t linkStamp = 0;

    // Counts the links and unlinks of nodes that have children: every change of a node's chain of
    // ancestors other than its own link or unlink.
    static uint32_t subtreeMoves;

private:
    void renewStamps(BasicLink* node);

    static uint32_t lastLinkStamp;
};
