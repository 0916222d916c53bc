/*
 * Feeds mouse and touch messages straight into the input system and checks the contacts it makes
 * of them: press, hold, release, tap, drag, velocity and the pointer. A message can change the
 * contact list at once, but the pressed and released flags are read after frame() has run, so the
 * order of messages and frames is part of what each test checks. Window y counts down while
 * contact y counts up in a window 480 pixels high, so a click at y 80 gives a position of 400.
 */
#include "input/TouchContact.h"
#include "support/InputTestSupport.h"

#include <vector>

namespace {

// What a contact showed in one frame.
struct ContactFrame {
    bool bPressed;
    bool bDown;
    bool bReleased;
    bool bTapped;
    bool operator==(const ContactFrame&) const = default;
};

// Starts the input system and runs one frame before the test body, so the messages of a test meet
// an input that has already been updated once.
class TouchContactTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        startInput();
        frame();
    }

    // The first contact's flags over the next frames; an ended contact reads as all false.
    std::vector<ContactFrame> watchFirstContact(int frames) {
        std::vector<ContactFrame> seen;
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the read, so the first entry shows the contact after the next
            // frame and not its state at the time of the call.
            frame();
            // Fetched anew on each turn, because an ended contact leaves the list and a kept
            // pointer could outlive it.
            const TouchContact* first = input().getContact(0);
            seen.push_back(first
                               ? ContactFrame{first->bPressed, first->bDown, first->bReleased, first->bTapped}
                               : ContactFrame{false, false, false, false});
        }
        return seen;
    }

    static constexpr ContactFrame PRESSED{true, true, false, false};
    static constexpr ContactFrame HELD{false, true, false, false};
    // The release frame of a tap carries both flags, and bDown is already false in it.
    static constexpr ContactFrame TAPPED{false, false, true, true};
    static constexpr ContactFrame NONE{false, false, false, false};
};

// Both messages arrive before any frame, yet the press gets a frame of its own and the release
// waits for the next. Code that polls once per frame would otherwise miss a fast click.
TEST_F(TouchContactTest, ClickBetweenTwoFramesIsPressedThenTappedThenGone) {
    input().onMouseButtonDown(30, 40, platform::MOUSE_BUTTON_LEFT);
    input().onMouseButtonUp(30, 40, platform::MOUSE_BUTTON_LEFT);
    std::vector<bool> buttonDown;
    std::vector<ContactFrame> seen;
    for (int i = 0; i < 3; ++i) {
        // One frame at a time, so that the button state below is sampled after the same frame as
        // the contact.
        seen.push_back(watchFirstContact(1)[0]);
        buttonDown.push_back(input().isMouseButtonDown(0));
    }
    EXPECT_EQ(seen, (std::vector<ContactFrame>{PRESSED, TAPPED, NONE}));
    EXPECT_EQ(buttonDown, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(input().contacts.countChildren(), 0);
}

TEST_F(TouchContactTest, PressedContactKnowsWhereItWentDown) {
    input().onMouseButtonDown(100, 80, platform::MOUSE_BUTTON_LEFT);
    frame();
    const TouchContact* contact = input().getContact(0);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->sourceId, TouchContact::SOURCE_MOUSE);
    EXPECT_EQ(contact->position, V3(100, 400, 0));
    EXPECT_EQ(contact->startPosition, V3(100, 400, 0));
    EXPECT_EQ(contact->delta, V3());
    EXPECT_TRUE(input().isContactPressed(0));
    EXPECT_TRUE(input().isAnyContactPressed());
    EXPECT_FALSE(input().isContactPressed(1));
    EXPECT_EQ(input().findContact(0), contact);
    EXPECT_EQ(input().findContact(5), nullptr);
    EXPECT_EQ(input().getContact(-1), nullptr);
}

// The left button opened the contact, but the release of the right one ends it. The one pixel
// between 30 and 31 does not spoil the tap.
TEST_F(TouchContactTest, AnyButtonReleaseEndsTheMouseContact) {
    input().onMouseButtonDown(30, 40, platform::MOUSE_BUTTON_LEFT);
    frame();
    input().onMouseButtonDown(30, 40, platform::MOUSE_BUTTON_RIGHT);
    input().onMouseButtonUp(31, 40, platform::MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(watchFirstContact(2), (std::vector<ContactFrame>{TAPPED, NONE}));
}

TEST_F(TouchContactTest, NewLeftPressReplacesTheMouseContact) {
    input().onMouseButtonDown(30, 40, platform::MOUSE_BUTTON_LEFT);
    frame();
    RyxBase handler;
    input().setContactHandler(&handler);
    EXPECT_EQ(input().getContactHandler(), &handler);
    input().onMouseButtonDown(50, 40, platform::MOUSE_BUTTON_LEFT);
    // No frame has run since the second press: the old contact has left the list at once, and its
    // handler was cleared with it.
    EXPECT_EQ(input().contacts.countChildren(), 1);
    EXPECT_EQ(input().getContactHandler(), nullptr);
    EXPECT_EQ(watchFirstContact(1), (std::vector<ContactFrame>{PRESSED}));
}

// Touch points arrive in hundredths of screen pixels; headless, screen and client pixels agree.
TEST_F(TouchContactTest, FingerThatWandersAndComesBackIsDraggedNotTapped) {
    input().onTouchDown(10000, 10000, 4);
    frame();
    frame();
    // 25 pixels from the start counts as a drag, while the 19 pixels in SmallWanderIsStillATap do
    // not.
    input().onTouchMove(12500, 10000, 4);
    frame();
    input().onTouchMove(10000, 10000, 4);
    frame();
    // The finger lifts exactly where it went down, so the distance at release is 0 and the drag
    // has to be remembered from the earlier frame.
    input().onTouchUp(10000, 10000, 4);
    frame();
    const TouchContact* contact = input().getContact(0);
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->bReleased);
    EXPECT_TRUE(contact->bDragged);
    EXPECT_FALSE(contact->bTapped);
}

TEST_F(TouchContactTest, SmallWanderIsStillATap) {
    input().onTouchDown(10000, 10000, 4);
    frame();
    input().onTouchMove(11900, 10000, 4);
    frame();
    input().onTouchUp(11900, 10000, 4);
    EXPECT_EQ(watchFirstContact(2), (std::vector<ContactFrame>{TAPPED, NONE}));
}

TEST_F(TouchContactTest, SecondFingerHasItsOwnContactAndThePointerFollowsTheFirst) {
    input().onTouchDown(10000, 20000, 1);
    input().onTouchDown(30000, 40000, 2);
    frame();
    ASSERT_EQ(input().contacts.countChildren(), 2);
    EXPECT_EQ(input().getContact(1)->sourceId, 2);
    // The first finger's place, with y as 480 - 200 = 280; the second finger's move below must
    // leave it alone.
    EXPECT_EQ(input().pointer, V3(100, 280, 0));
    input().onTouchMove(35000, 40000, 2);
    frame();
    EXPECT_EQ(input().pointer, V3(100, 280, 0));
    EXPECT_EQ(input().pointerDelta, V3());
    EXPECT_EQ(input().getContact(1)->position, V3(350, 80, 0));
}

TEST_F(TouchContactTest, TouchDownOfAKnownPointReleasesItsOldContact) {
    input().onTouchDown(10000, 10000, 9);
    frame();
    TouchContact* old = input().getContact(0);
    input().onTouchDown(20000, 10000, 9);
    // The old contact gives up its id at once, so a lookup of 9 finds the new contact, but it
    // stays in the list at index 0 until its release has been shown for a frame.
    EXPECT_EQ(old->sourceId, TouchContact::SOURCE_NONE);
    EXPECT_EQ(input().findContact(9), input().getContact(1));
    frame();
    EXPECT_TRUE(input().getContact(0)->bReleased);
    EXPECT_TRUE(input().getContact(1)->bPressed);
    // No contact has the id 77, so neither message may create or end one. The contact that remains
    // is the new one of point 9.
    input().onTouchUp(0, 0, 77);
    input().onTouchMove(0, 0, 77);
    frame();
    EXPECT_EQ(input().contacts.countChildren(), 1);
}

// A move of 40 window pixels 3/16 s after the touch reads 40 / (3/16) units per second; the speed
// holds for ten frames without movement, then reads 0.
TEST_F(TouchContactTest, VelocityHoldsForTenStillFramesThenReadsZero) {
    input().onTouchDown(10000, 10000, 1);
    frame();
    frame();
    // Together with the two frames above, this step makes up the 3 * FRAME_STEP in the expected
    // speed, about 213.3 units per second.
    advanceClocks(FRAME_STEP);
    input().onTouchMove(14000, 10000, 1);
    frame();
    const TouchContact* contact = input().getContact(0);
    const float speed = static_cast<float>(40.0 / (3 * FRAME_STEP));
    EXPECT_NEAR(contact->velocity.x, speed, 0.01f);
    const int moveFrame = (*engine)->frameCounter;
    // The last pass checks the frame numbered moveFrame + VELOCITY_HOLD_FRAMES, which still holds
    // the speed; the frame after the loop is the first to read 0.
    while ((*engine)->frameCounter < moveFrame + TouchContact::VELOCITY_HOLD_FRAMES) {
        frame();
        EXPECT_NEAR(contact->velocity.x, speed, 0.01f) << (*engine)->frameCounter;
    }
    frame();
    EXPECT_EQ(contact->velocity, V3());
}

// 5 pixels in a little over one second is real movement, but too slow to count, so the velocity is
// exactly 0 and not a small number.
TEST_F(TouchContactTest, SlowDragReadsStill) {
    input().onTouchDown(10000, 10000, 1);
    frame();
    advanceClocks(1.0);
    input().onTouchMove(10500, 10000, 1);
    frame();
    EXPECT_EQ(input().getContact(0)->velocity, V3());
}

TEST_F(TouchContactTest, SimulatedTapAtThePointer) {
    input().initPointer();
    input().simulateTap();
    const TouchContact* contact = input().getContact(0);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->windowPosition, V3(400, 240, 0));
    // No device stands behind this contact, so no message will release it; the frames below show
    // it going from pressed to tapped by itself.
    EXPECT_EQ(contact->sourceId, TouchContact::SOURCE_NONE);
    EXPECT_EQ(watchFirstContact(3), (std::vector<ContactFrame>{PRESSED, TAPPED, NONE}));
    EXPECT_EQ(input().pointer, V3(400, 240, 0));
}

TEST_F(TouchContactTest, SerialsCountUp) {
    input().onTouchDown(100, 100, 1);
    input().onTouchDown(100, 100, 2);
    // The contacts exist before any frame has run, and the serials are compared with each other so
    // that the starting number does not matter.
    EXPECT_EQ(input().getContact(1)->serial, input().getContact(0)->serial + 1);
}

} // namespace
