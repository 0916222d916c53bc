/*
 * Feeds simulated mouse and keyboard input to the event dispatcher and checks which widgets
 * receive which events, and in what order. frame() takes the input in, and processEvents() routes
 * it through the widget tree under root. Widgets append what they get to the global seen list,
 * which a test clears just before the step it wants to examine. The current role is read while the
 * handler runs, so the list also shows under which network role an event was delivered.
 */
#include "net/ReplicationRole.h"
#include "object/Event.h"
#include "support/FakeRole.h"
#include "support/InputTestSupport.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// One event as a widget saw it.
struct SeenEvent {
    std::string widget;
    int type;
    RyxBase* pOther;
    ReplicationRole* role;
    bool operator==(const SeenEvent&) const = default;
};

// GoogleTest finds this by name and argument types when a comparison fails. It prints whether
// pOther and role are set, not which objects they are.
void PrintTo(const SeenEvent& event, std::ostream* out) {
    *out << event.widget << " type " << event.type << (event.pOther ? " with other" : "")
         << (event.role ? " under a role" : "");
}

// Shared by all widgets and tests, hence the clear in SetUp. Its pointers may outlive their
// objects, so they are compared but not dereferenced.
std::vector<SeenEvent> seen;

// A rectangle of the screen that consumes every event sent to it.
class Widget : public RyxBase {
  public:
    Widget(std::string name, float left, float bottom, float right, float top)
        : name(std::move(name)), left(left), bottom(bottom), right(right), top(top) {}

    // The left and bottom edges belong to the rectangle, the right and top edges do not: the left
    // widget spans 0 to 200, so x = 0 hits it and x = 200 misses.
    bool isMouseInside() override {
        const V3& p = ryx->pRyxInput->pointer;
        return p.x >= left && p.x < right && p.y >= bottom && p.y < top;
    }
    bool handleEvent(Event& event) override {
        // Recorded before the answer is given, so an event that the widget declines still shows
        // up.
        seen.push_back({name, event.type, event.pOther, ReplicationRole::current()});
        return bConsumes;
    }

    std::string name;
    float left, bottom, right, top;
    bool bConsumes = true;
};

// A network role that is also an engine object, as the level's server is.
class RoleObject : public RyxBase, public FakeRole {};

// A screen with two widgets side by side and a third overlapping the first from above.
class EventDispatcherTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        seen.clear();
        startInput();
        root = std::make_unique<RyxBase>();
        left = static_cast<Widget*>(root->addChild(new Widget("left", 0, 0, 200, 200)));
        right = static_cast<Widget*>(root->addChild(new Widget("right", 300, 0, 500, 200)));
        input().initPointer();
        frame();
    }
    void TearDown() override {
        root.reset();
        InputTest::TearDown();
    }

    // One whole frame. Input given without a tick stays pending and is handled together with what
    // comes before the next tick.
    void tick() {
        frame();
        dispatcher().processEvents(root.get());
    }
    // Window pixels of a screen point (the window shows the fov 1:1, y downward).
    static int windowX(float x) { return static_cast<int>(x); }
    // Flips the axis: y = 100 becomes window row 380.
    static int windowY(float y) { return static_cast<int>(480 - y); }
    void press(float x, float y) {
        input().onMouseButtonDown(windowX(x), windowY(y), platform::MOUSE_BUTTON_LEFT);
        tick();
    }
    void release(float x, float y) {
        input().onMouseButtonUp(windowX(x), windowY(y), platform::MOUSE_BUTTON_LEFT);
        tick();
    }
    void move(float x, float y) {
        input().onMouseMove(windowX(x), windowY(y));
        tick();
    }

    std::unique_ptr<RyxBase> root;
    Widget* left = nullptr;
    Widget* right = nullptr;
};

TEST_F(EventDispatcherTest, PressFocusesAndReleaseOnTheSpotTaps) {
    move(100, 100);
    // Discards what the move caused, so that the press alone is examined.
    seen.clear();
    press(100, 100);
    EXPECT_EQ(dispatcher().getFocus(), left);
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::FOCUS_GAINED, nullptr, nullptr}}));
    seen.clear();
    release(100, 100);
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::TAP, nullptr, nullptr}}));
}

TEST_F(EventDispatcherTest, DragOfThreeUnitsMovesAndDragsButDoesNotTap) {
    move(100, 100);
    press(100, 100);
    seen.clear();
    // Three units between press and release are enough to make a drag: the move yields both
    // events, and the release adds no TAP.
    move(103, 100);
    release(103, 100);
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::POINTER_MOVED, nullptr, nullptr},
                                            {"left", Event::DRAG, nullptr, nullptr}}));
}

TEST_F(EventDispatcherTest, PressingAnotherWidgetMovesTheFocusInOneFrame) {
    move(100, 100);
    press(100, 100);
    release(100, 100);
    seen.clear();
    // Fed in without a tick, so the move and the press land in the same frame; 380 is the window
    // row of y = 100. The old focus is told first, with the new one as pOther, and the move and
    // drag already go to the new focus.
    input().onMouseMove(400, 380);
    press(400, 100);
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::FOCUS_LOST, right, nullptr},
                                            {"right", Event::FOCUS_GAINED, nullptr, nullptr},
                                            {"right", Event::POINTER_MOVED, nullptr, nullptr},
                                            {"right", Event::DRAG, nullptr, nullptr}}));
    EXPECT_EQ(dispatcher().hoverLink.target, right);
}

TEST_F(EventDispatcherTest, PressOnEmptySpaceClearsTheFocus) {
    move(100, 100);
    press(100, 100);
    release(100, 100);
    // x = 250 lies in the gap between the widgets, which end at 200 and begin at 300.
    move(250, 100);
    seen.clear();
    press(250, 100);
    EXPECT_EQ(dispatcher().getFocus(), nullptr);
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::FOCUS_LOST, nullptr, nullptr}}));
}

TEST_F(EventDispatcherTest, DisablingTheFocusOrItsParentClearsItNextFrame) {
    for (bool bParent : {false, true}) {
        move(100, 100);
        press(100, 100);
        release(100, 100);
        ASSERT_EQ(dispatcher().getFocus(), left);
        seen.clear();
        (bParent ? root.get() : static_cast<RyxBase*>(left))->bDisabled = true;
        tick();
        EXPECT_EQ(dispatcher().getFocus(), nullptr) << bParent;
        // Both are enabled again so that the next pass can focus left with a click.
        root->bDisabled = false;
        left->bDisabled = false;
    }
    EXPECT_TRUE(seen.empty()) << "a disabled widget handles no focus-lost event";
    // bSkip also costs the widget its focus, but unlike a disabled widget it still receives
    // FOCUS_LOST.
    left->bSkip = true;
    root->bDisabled = false;
    move(100, 100);
    dispatcher().setFocus(left);
    seen.clear();
    tick();
    EXPECT_EQ(dispatcher().getFocus(), nullptr);
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::FOCUS_LOST, nullptr, nullptr}}));
}

TEST_F(EventDispatcherTest, KeysAndCharactersGoToTheFocusOnly) {
    tick();
    platform::injectKeyboardKey(platform::DIK_RETURN, true);
    tick();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(dispatcher().dispatchEvent(Event::KEY, &dispatcher(), nullptr));

    dispatcher().setFocus(right);
    seen.clear();
    platform::injectKeyboardKey(platform::DIK_RETURN, false);
    tick();
    input().onCharacterTyped(u'x');
    tick();
    // Removes the typed x by hand so that the Escape tick cannot see it again. The Return release,
    // the x and the Escape press make two KEY events in all.
    input().typedCharacter = 0;
    platform::injectKeyboardKey(platform::DIK_ESCAPE, true);
    tick();
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"right", Event::KEY, nullptr, nullptr},
                                            {"right", Event::KEY, nullptr, nullptr}}));
}

TEST_F(EventDispatcherTest, HoldingTabReachesTheWidgetBelow) {
    // Added last, so it lies in front; it covers 50 to 150 both ways and hides left at (100, 100)
    // until Tab is held.
    Widget* over = static_cast<Widget*>(root->addChild(new Widget("over", 50, 50, 150, 150)));
    move(100, 100);
    press(100, 100);
    EXPECT_EQ(dispatcher().getFocus(), over);
    release(100, 100);
    platform::injectKeyboardKey(platform::DIK_TAB, true);
    tick();
    press(100, 100);
    EXPECT_EQ(dispatcher().getFocus(), left);
}

TEST_F(EventDispatcherTest, EventsRunUnderTheLinkedRoleWhichIsClearedAfterwards) {
    auto* role = new RoleObject;
    dispatcher().roleLink.link(role);
    // With no current role beforehand, a role seen by the handler can only have been set for the
    // dispatch.
    ReplicationRole::setCurrent(nullptr);
    move(100, 100);
    seen.clear();
    press(100, 100);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].role, role);
    EXPECT_EQ(ReplicationRole::current(), nullptr);
    delete role;
    EXPECT_EQ(dispatcher().roleLink.target, nullptr);
    release(100, 100);
    EXPECT_EQ(seen.back().role, nullptr);
}

TEST_F(EventDispatcherTest, DeletedFocusReadsNull) {
    dispatcher().setFocus(left);
    left->destroy();
    // The fixture's pointer would dangle after destroy(), whereas the dispatcher's focus reads
    // null on its own.
    left = nullptr;
    EXPECT_EQ(dispatcher().getFocus(), nullptr);
    move(100, 100);
    EXPECT_EQ(dispatcher().hoverLink.target, nullptr);
}

TEST_F(EventDispatcherTest, RoutingReportsWhetherSomeoneConsumed) {
    // The return value reflects the handler's answer, not delivery: left sees the event, declines
    // it, and the result is false.
    left->bConsumes = false;
    EXPECT_FALSE(dispatcher().dispatchEvent(Event::FIRST_APPLICATION_TYPE, &dispatcher(), left));
    EXPECT_TRUE(dispatcher().dispatchEvent(Event::FIRST_APPLICATION_TYPE, &dispatcher(), right));
    EXPECT_EQ(seen, (std::vector<SeenEvent>{{"left", Event::FIRST_APPLICATION_TYPE, nullptr, nullptr},
                                            {"right", Event::FIRST_APPLICATION_TYPE, nullptr, nullptr}}));
}

} // namespace
