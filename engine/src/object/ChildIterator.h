#pragma once

class BasicLink;
class RyxBase;

// Walks a node's children; the loop body may mark, remove or destroy the child it was handed.
class ChildIterator {
public:
    static constexpr int BACKWARDS = 1;
    static constexpr int DESTROY_PENDING = 2;
    static constexpr int INCLUDE_SKIPPED = 4;

    ChildIterator(BasicLink* node, int flags);
    void next();
    // The object an entry refers to: the target of a weak link, the owner of a list node.
    RyxBase* currentTarget() const;

    bool bDone = false;
    BasicLink* current = nullptr;
    int flags;
    BasicLink* node;
    BasicLink* nextNode;
};
