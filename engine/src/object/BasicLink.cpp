/*
 * Keeps each node's children in a doubly linked list whose ends are firstChild and lastChild.
 * Every link and unlink goes through renewStamps, which lets holders of copied lists or ancestor
 * chains notice the change. The add and insert methods don't detach a node from an earlier parent,
 * so it must be unlinked before it is passed in.
 */
#include "object/BasicLink.h"

#include "object/ChildIterator.h"

namespace {
BasicLink* createBasicLink() { return new BasicLink; }
}  // namespace

RuntimeClass BasicLink::classRecord(u"BasicLink", &BasicLink::classRecord, createBasicLink);

uint32_t BasicLink::lastLinkStamp = 0;
uint32_t BasicLink::subtreeMoves = 0;

void BasicLink::renewStamps(BasicLink* node) {
    // Parent and node get different stamps: with the counter at 10, the parent gets 11 and the
    // node 12.
    linkStamp = ++lastLinkStamp;
    node->linkStamp = ++lastLinkStamp;
    // Moving a leaf changes no other node's ancestors, so it isn't counted.
    if (node->firstChild) {
        ++subtreeMoves;
    }
}

BasicLink::~BasicLink() {
    if (parent) {
        parent->removeChild(this);
    }
    deleteAllChildren();
}

void BasicLink::destroy() { delete this; }

BasicLink* BasicLink::addChild(BasicLink* node) {
    renewStamps(node);
    node->parent = this;
    node->next = nullptr;
    node->prev = lastChild;
    if (lastChild) {
        lastChild->next = node;
    } else {
        firstChild = node;
    }
    lastChild = node;
    return node;
}

void BasicLink::insertAfter(BasicLink* node, BasicLink* position) {
    // Also covers a null position in an empty list, where both sides are null.
    if (position == lastChild) {
        addChild(node);
        return;
    }
    renewStamps(node);
    node->parent = this;
    node->prev = position;
    node->next = position->next;
    position->next->prev = node;
    position->next = node;
}

void BasicLink::insertBefore(BasicLink* node, BasicLink* position) {
    if (position != firstChild) {
        insertAfter(node, position->prev);
        return;
    }
    // Reached for the first child, or for null in an empty list; the latter must set lastChild
    // too.
    renewStamps(node);
    node->parent = this;
    node->prev = nullptr;
    node->next = firstChild;
    if (firstChild) {
        firstChild->prev = node;
    } else {
        lastChild = node;
    }
    firstChild = node;
}

void BasicLink::removeChild(BasicLink* node) {
    renewStamps(node);
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        firstChild = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        lastChild = node->prev;
    }
    // The node keeps its old prev and next; linking it again overwrites them.
    node->parent = nullptr;
}

void BasicLink::deleteAllChildren() {
    while (BasicLink* child = lastChild) {
        // Unlinking first moves lastChild on, and the child's destructor then finds no parent to
        // leave.
        removeChild(child);
        delete child;
    }
}

int BasicLink::countChildren() const {
    int count = 0;
    for (const BasicLink* child = firstChild; child; child = child->next) {
        ++count;
    }
    return count;
}

void BasicLink::setChildrenSkipped(bool skipped) {
    for (ChildIterator it(this, ChildIterator::INCLUDE_SKIPPED); !it.bDone; it.next()) {
        it.current->bSkip = skipped;
    }
}
