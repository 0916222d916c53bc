/*
 * Steps through a child list with the following node fetched in advance, so the current child may
 * be unlinked or deleted by the loop body, but nextNode must stay alive.
 */
#include "object/ChildIterator.h"

#include "object/BasicLink.h"
#include "object/ObjectLink.h"
#include "object/ObjectList.h"

ChildIterator::ChildIterator(BasicLink* node, int flags)
    : flags(flags), node(node), nextNode((flags & BACKWARDS) ? node->lastChild : node->firstChild) {
    next();
}

void ChildIterator::next() {
    if (bDone) {
        return;
    }
    for (;;) {
        // Handles both a child the body has just marked and one found pending below, which stays
        // in current until this next pass.
        if (current && (flags & DESTROY_PENDING) && current->bPendingDelete) {
            current->destroy();
        }
        current = nextNode;
        if (!current) {
            bDone = true;
            return;
        }
        nextNode = (flags & BACKWARDS) ? current->prev : current->next;
        if (current->bPendingDelete) {
            continue;
        }
        if (current->bSkip && !(flags & INCLUDE_SKIPPED)) {
            current = nullptr;
            continue;
        }
        return;
    }
}

RyxBase* ChildIterator::currentTarget() const {
    if (auto* link = dynamic_cast<ObjectLink*>(current)) {
        return link->target;
    }
    if (auto* entry = dynamic_cast<ObjectList*>(current)) {
        return entry->owner;
    }
    return nullptr;
}
