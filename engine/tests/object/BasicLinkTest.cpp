/*
 * Checks the intrusive tree of BasicLink nodes, the iterator over a node's children and the
 * different ownership rule of ObjectList. Nodes write their names to a journal when destroyed, so
 * the tests can see both which nodes ended and in what order. Destruction through the iterator is
 * delayed: a child is first marked as pending and then deleted by a walk that asks for it.
 */
#include "object/BasicLink.h"
#include "object/ChildIterator.h"
#include "object/ObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node that records its name in a shared journal when it ends.
class NamedNode : public BasicLink {
public:
    NamedNode(char name, std::string* journal) : name(name), journal(journal) {}
    ~NamedNode() override { *journal += name; }
    char name;
    std::string* journal;
};

struct Family {
    // The order of members matters. The journal comes before the root so that it outlives the
    // children, which write to it as the root deletes them, and the root must exist before the
    // initialisers below add to it.
    std::string journal;
    BasicLink root;
    NamedNode* a = add('A');
    NamedNode* b = add('B');
    NamedNode* c = add('C');

    NamedNode* add(char name) { return static_cast<NamedNode*>(root.addChild(new NamedNode(name, &journal))); }

    std::string walk(int flags) {
        std::string order;
        for (ChildIterator it(&root, flags); !it.bDone; it.next()) {
            order += static_cast<NamedNode*>(it.current)->name;
        }
        return order;
    }
    // Follows the links directly, so it also shows pending and skipped children that a walk would
    // leave out.
    std::string childNames() const {
        std::string names;
        for (BasicLink* n = root.firstChild; n; n = n->next) {
            names += static_cast<NamedNode*>(n)->name;
        }
        return names;
    }
};

TEST(ChildIterator, WalksSkippingPendingAndSkippedChildren) {
    Family f;
    f.b->bPendingDelete = true;
    EXPECT_EQ(f.walk(0), "AC");
    EXPECT_EQ(f.walk(ChildIterator::BACKWARDS), "CA");
    EXPECT_EQ(f.journal, "");
    // The earlier walks only passed over B, while this one deletes it. The pointer f.b must not be
    // used afterwards.
    EXPECT_EQ(f.walk(ChildIterator::DESTROY_PENDING), "AC");
    EXPECT_EQ(f.journal, "B");
    EXPECT_EQ(f.childNames(), "AC");

    f.a->bSkip = true;
    f.a->bPendingDelete = false;
    EXPECT_EQ(f.walk(ChildIterator::DESTROY_PENDING), "C");
    EXPECT_EQ(f.walk(ChildIterator::INCLUDE_SKIPPED), "AC");
    EXPECT_EQ(f.journal, "B");
}

TEST(ChildIterator, ChildMarkedWhileCurrentIsDestroyedByNextStep) {
    Family f;
    std::string handedOut;
    for (ChildIterator it(&f.root, ChildIterator::DESTROY_PENDING); !it.bDone; it.next()) {
        auto* node = static_cast<NamedNode*>(it.current);
        handedOut += node->name;
        if (node->name == 'A') {
            // The mark does not disturb the current step. The following next() moves on to B and
            // deletes A, so a loop body may mark the node it is working on.
            node->bPendingDelete = true;
        }
    }
    EXPECT_EQ(handedOut, "ABC");
    EXPECT_EQ(f.journal, "A");
    EXPECT_EQ(f.childNames(), "BC");
}

TEST(ChildIterator, EmptyListIsDoneAtOnce) {
    BasicLink root;
    ChildIterator it(&root, 0);
    EXPECT_TRUE(it.bDone);
    EXPECT_EQ(it.current, nullptr);
}

TEST(BasicLink, SetChildrenSkippedLeavesPendingChildren) {
    Family f;
    f.b->bPendingDelete = true;
    f.root.setChildrenSkipped(true);
    EXPECT_TRUE(f.a->bSkip);
    EXPECT_FALSE(f.b->bSkip);
    EXPECT_TRUE(f.c->bSkip);
}

TEST(BasicLink, DeleteAllChildrenDeletesLastFirst) {
    Family f;
    f.root.deleteAllChildren();
    // The reverse of the order in which the children were added.
    EXPECT_EQ(f.journal, "CBA");
    EXPECT_EQ(f.root.firstChild, nullptr);
    EXPECT_EQ(f.root.lastChild, nullptr);
}

TEST(BasicLink, InsertionsAndRemoval) {
    Family f;
    auto* first = new NamedNode('0', &f.journal);
    f.root.insertBefore(first, f.a);
    auto* last = new NamedNode('9', &f.journal);
    f.root.insertAfter(last, f.c);
    auto* middle = new NamedNode('5', &f.journal);
    f.root.insertAfter(middle, f.a);
    auto* beforeC = new NamedNode('7', &f.journal);
    f.root.insertBefore(beforeC, f.c);
    EXPECT_EQ(f.childNames(), "0A5B7C9");
    EXPECT_EQ(f.root.lastChild, last);
    EXPECT_EQ(f.root.countChildren(), 7);

    // Removal only unlinks the node and clears its parent; the caller then owns it and has to
    // delete it.
    f.root.removeChild(first);
    EXPECT_EQ(first->parent, nullptr);
    delete first;
    EXPECT_EQ(f.childNames(), "A5B7C9");
    EXPECT_EQ(f.root.firstChild->prev, nullptr);

    BasicLink empty;
    auto* only = new NamedNode('X', &f.journal);
    // With no reference node, insertion into an empty list must set both ends.
    empty.insertBefore(only, nullptr);
    EXPECT_EQ(empty.firstChild, only);
    EXPECT_EQ(empty.lastChild, only);
    empty.removeChild(only);
    EXPECT_EQ(empty.firstChild, nullptr);
    EXPECT_EQ(empty.lastChild, nullptr);
    delete only;
}

TEST(BasicLink, DestroyingANodeLeavesItsParentAndEndsItsSubtree) {
    Family f;
    f.b->addChild(new NamedNode('x', &f.journal));
    delete f.b;
    // B writes its name in its own destructor body, and its child ends later in the base class
    // destructor, so the parent comes first.
    EXPECT_EQ(f.journal, "Bx");
    EXPECT_EQ(f.childNames(), "AC");
}

TEST(ObjectList, DestroyingAHeadLeavesEntriesUntouched) {
    ObjectList entry;
    {
        ObjectList head;
        // The entry is a local object, so a head that deleted its entries would free memory that
        // was never allocated with new.
        head.addChild(&entry);
    }
    EXPECT_NE(entry.parent, nullptr);
    // The parent pointer still refers to the dead head. It is cleared so that the entry's own
    // destructor does not try to unlink itself from there.
    entry.parent = nullptr;
}

}  // namespace
