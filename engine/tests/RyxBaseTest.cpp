/*
 * Checks the object tree through a probe that writes down what it is told: timed state changes,
 * picking under the pointer, event delivery through ancestors, links to objects that die, and
 * deletion during tick(). Several probes can share one journal, whose entries read
 * name:phase:type, so a single vector shows the order of calls across objects. Flags on the probe
 * play the part of the pointer and of handlers that consume an event.
 */
#include "Event.h"
#include "ObjectLink.h"
#include "RyxBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Probe : public RyxBase {
public:
    // The journal is borrowed and may be null, in which case nothing is written. Tests declare the
    // vector before the probes on the stack, so it outlives them.
    explicit Probe(std::string name = "", std::vector<std::string>* journal = nullptr)
        : name(std::move(name)), journal(journal) {}

    void onStateChange() override { ++stateChanges; }
    bool isMouseInside() override { return bUnderPointer; }
    // record() returns true, so the call is logged first and the flag alone decides the result.
    // With the operands swapped, an event that is not consumed would leave no entry.
    bool handlePreviewEvent(Event& event) override { return record("preview", event) && bConsumePreview; }
    bool handleEvent(Event& event) override { return record("handle", event) && bConsumeEvent; }
    // The result is false whatever record() returns, so the post phase consumes nothing.
    bool handlePostEvent(Event& event) override { return record("post", event) && false; }

    bool record(const char* phase, const Event& event) {
        if (journal) {
            journal->push_back(name + ":" + phase + ":" + std::to_string(event.type));
        }
        return true;
    }

    std::string name;
    std::vector<std::string>* journal;
    int stateChanges = 0;
    bool bUnderPointer = false;
    bool bConsumePreview = false;
    bool bConsumeEvent = false;
};

TEST(StateBase, DelayedChangeHappensWhenTimerRunsOut) {
    Probe p;
    p.setStateDelayed(5, 0.5);
    // Two ticks of 0.2 leave 0.3 and then 0.1 of the half second; the third one overruns it and
    // triggers the change.
    const double expectedLeft[] = {0.3, 0.1};
    for (double left : expectedLeft) {
        p.tick(0, 0.2);
        EXPECT_EQ(p.state, 0);
        EXPECT_NEAR(p.stateLeft, left, 1e-12);
    }
    p.tick(0, 0.2);
    EXPECT_EQ(p.state, 5);
    // The 0.1 by which the last tick overshot is not credited to the new state.
    EXPECT_EQ(p.timeInState, 0);
    EXPECT_EQ(p.stateChanges, 1);
    p.tick(0, 0.2);
    EXPECT_EQ(p.stateChanges, 1);
}

TEST(StateBase, ImmediateChangeAndRepeatedRequests) {
    Probe p;
    // Asking for the state the object is already in is no change, so the hook is not called.
    p.setStateDelayed(0, 0);
    EXPECT_EQ(p.stateChanges, 0);
    p.setStateDelayed(5, 0);
    EXPECT_EQ(p.state, 5);
    EXPECT_EQ(p.stateChanges, 1);
    // The same holds with a delay: state 5 is current, so no timer is started.
    p.setStateDelayed(5, 1.0);
    EXPECT_EQ(p.stateLeft, 0);
    EXPECT_EQ(p.stateChanges, 1);
}

TEST(RyxBase, PickCountsFrontMostFirst) {
    Probe parent;
    auto* back = static_cast<Probe*>(parent.addChild(new Probe));
    auto* front = static_cast<Probe*>(parent.addChild(new Probe));
    // The index counts hits from the front: 0 is the child added last, 1 the one behind it.
    int n = 0;
    EXPECT_EQ(parent.pick(n), nullptr);
    back->bUnderPointer = front->bUnderPointer = true;
    n = 0;
    EXPECT_EQ(parent.pick(n), front);
    n = 1;
    EXPECT_EQ(parent.pick(n), back);
    // A disabled child drops out of the count, so the one behind it moves up to index 0.
    front->bDisabled = true;
    n = 0;
    EXPECT_EQ(parent.pick(n), back);
}

TEST(RyxBase, PreviewConsumedByGrandparentNeverReachesObject) {
    std::vector<std::string> journal;
    Probe grandparent("g", &journal);
    auto* parent = static_cast<Probe*>(grandparent.addChild(new Probe("p", &journal)));
    auto* object = static_cast<Probe*>(parent->addChild(new Probe("o", &journal)));
    Event event;
    event.type = Event::TAP;

    // Previews run from the root down to the parent, the object then handles the event, and the
    // post calls climb back up to the root.
    object->deliverEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:preview:4", "p:preview:4", "o:handle:4", "p:post:4",
                                                 "g:post:4"}));
    journal.clear();
    // Consuming the preview at the top ends the delivery: no further preview, no handling and no
    // post call.
    grandparent.bConsumePreview = true;
    object->deliverEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:preview:4"}));
    journal.clear();
    grandparent.bConsumePreview = false;
    // A disabled ancestor blocks the event before even the enabled grandparent gets its preview.
    parent->bDisabled = true;
    object->deliverEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{}));
}

TEST(ObjectLink, DyingTargetCutsLinksAndTellsHoldersInOrder) {
    std::vector<std::string> journal;
    Probe first("first", &journal);
    Probe second("second", &journal);
    ObjectLink firstLink(&first);
    ObjectLink secondLink(&second);
    auto* target = new Probe;
    // Linked in the reverse of the order in which the links were built, so the journal shows that
    // holders are told in order of linking.
    secondLink.link(target);
    firstLink.link(target);
    target->notifyLinks();
    EXPECT_EQ(journal, (std::vector<std::string>{"second:handle:1", "first:handle:1"}));
    journal.clear();

    // Holders now receive event type 0, where notifyLinks() sent them type 1.
    target->destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"second:handle:0", "first:handle:0"}));
    EXPECT_EQ(firstLink.target, nullptr);
    EXPECT_EQ(secondLink.target, nullptr);
}

TEST(ObjectLink, RetargetingSendsNothing) {
    std::vector<std::string> journal;
    Probe holder("holder", &journal);
    Probe a;
    Probe b;
    ObjectLink link(&holder);
    link.link(&a);
    // Moving to b takes the link out of a's list without an event; going from a target to null is
    // what sends type 0.
    link.link(&b);
    EXPECT_EQ(a.linkList.firstChild, nullptr);
    EXPECT_EQ(b.linkList.firstChild, &link);
    EXPECT_TRUE(journal.empty());
    link.link(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"holder:handle:0"}));
    journal.clear();
    link.link(nullptr);
    EXPECT_TRUE(journal.empty());
}

TEST(RyxBase, TickDestroysPendingChildrenAndTicksTheRest) {
    Probe parent;
    auto* kept = static_cast<Probe*>(parent.addChild(new Probe));
    auto* doomed = static_cast<Probe*>(parent.addChild(new Probe));
    // The flag alone removes nothing. The parent's next tick drops this child and still passes the
    // full 0.25 to its sibling.
    doomed->bPendingDelete = true;
    parent.tick(0, 0.25);
    EXPECT_EQ(parent.countChildren(), 1);
    EXPECT_EQ(parent.firstChild, kept);
    EXPECT_EQ(kept->timeInState, 0.25);
}

}  // namespace
